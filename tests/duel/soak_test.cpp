// A soak of the duel link: 100 duels in a row between two headless copies over loopback, each
// host listening on a port the system picks (port 0), with a fresh pair every time. Every duel
// must end settled, with opposite verdicts and one reward on each side; none may stall.

#include "duel/headlesspeer.h"
#include "testing/headlessduel.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zel {
namespace {

constexpr int kDuels = 100;
constexpr int kDuelWaitMs = 20000;

TEST(DuelSoak, AHundredDuelsOnSystemPickedPortsAllSettle) {
    int settled = 0;
    for (int duel = 0; duel < kDuels; ++duel) {
        SCOPED_TRACE("duel " + std::to_string(duel));
        HeadlessPeer::AccountHooks account;
        int saves = 0;
        account.saveProfile = [&saves](GameState&) { ++saves; };
        HeadlessPeer hostPeer(0, account);
        HeadlessPeer joinPeer(0, account);
        unsigned seed = 1000u + static_cast<unsigned>(duel) * 2u;
        for (HeadlessPeer* p : {&hostPeer, &joinPeer}) {
            GameState& g = p->State();
            test::FillFixtureCatalogue(g.CardCatalogue);
            for (int i = 0; i < kDeckSize; ++i) {
                g.Deck[static_cast<std::size_t>(i)] = g.CardCatalogue[static_cast<std::size_t>((i + duel) % 9)].Name;
            }
            g.Profile.BaseStats = PlaceholderOpponentStats();
            g.Profile.Money = 30;
            g.Rng.seed(seed++);
        }
        ASSERT_TRUE(hostPeer.Host());
        ASSERT_NE(hostPeer.Link().ListeningPort(), 0);
        joinPeer.Link().SetPort(hostPeer.Link().ListeningPort());
        QSignalSpy hostDone(&hostPeer, &HeadlessPeer::finished);
        QSignalSpy joinDone(&joinPeer, &HeadlessPeer::finished);
        ASSERT_TRUE(joinPeer.Join(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(hostDone.count() > 0 || hostDone.wait(kDuelWaitMs));
        ASSERT_TRUE(joinDone.count() > 0 || joinDone.wait(kDuelWaitMs));

        const auto h = hostPeer.Outcome();
        const auto j = joinPeer.Outcome();
        ASSERT_NE(h, HeadlessPeer::Result::LinkFailed) << hostPeer.LastError().toStdString();
        ASSERT_NE(j, HeadlessPeer::Result::LinkFailed) << joinPeer.LastError().toStdString();
        ASSERT_NE(h, j);
        EXPECT_EQ(saves, 2);
        EXPECT_EQ(hostPeer.State().Profile.Money + joinPeer.State().Profile.Money, 30 + 30 + 7 + 3);
        EXPECT_EQ(hostPeer.State().Profile.Wins + joinPeer.State().Profile.Wins, 1);
        EXPECT_EQ(hostPeer.State().Profile.Losses + joinPeer.State().Profile.Losses, 1);
        ++settled;
    }
    EXPECT_EQ(settled, kDuels);
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
