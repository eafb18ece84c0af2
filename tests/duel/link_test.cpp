// The duel link over real loopback TCP: connect events, sending, refusing a second peer,
// errors, and whole duels between two headless copies in one process.

#include "duel/codec.h"
#include "duel/dispatch.h"
#include "duel/headlesspeer.h"
#include "duel/peerlink.h"
#include "duel/pollloop.h"
#include "testing/headlessduel.h"
#include "testing/loopback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace zel {
namespace {

// Upper bound for each wait on a signal. A wait ends early as soon as the signal fires.
constexpr int kWaitMs = 5000;

// A host listening on a port the system picks (0) and a joiner aimed at that port. Connect must
// run before any send.
class LinkPair : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<PeerLink>(hostState, 0);
        ASSERT_TRUE(host->HostDuel());
        // The joiner can be made only after HostDuel, because the real port is known only once the
        // host is listening.
        joiner = std::make_unique<PeerLink>(joinState, host->ListeningPort());
    }

    void Connect() {
        QSignalSpy hostUp(host.get(), &PeerLink::hostConnected);
        QSignalSpy joinUp(joiner.get(), &PeerLink::joinConnected);
        // The joiner's MyTurn is set to true first, so the next test shows that connecting clears
        // it.
        joinState.MyTurn = true;
        ASSERT_TRUE(joiner->JoinDuel(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(joinUp.wait(kWaitMs));
        // The host's signal may already have fired during the joiner's wait, so it is awaited only
        // if not yet recorded.
        if (hostUp.count() == 0) {
            ASSERT_TRUE(hostUp.wait(kWaitMs));
        }
    }

    // Returns queued text at once; otherwise it waits up to kWaitMs for textReceived. It takes
    // whatever is there even after a timeout, so a missing text shows up as a mismatch instead of
    // a hang.
    static std::string Receive(PeerLink& link) {
        QSignalSpy spy(&link, &PeerLink::textReceived);
        if (!link.HasReceived()) {
            spy.wait(kWaitMs);
        }
        return link.TakeReceived();
    }

    GameState hostState;
    GameState joinState;
    std::unique_ptr<PeerLink> host;
    std::unique_ptr<PeerLink> joiner;
};

TEST_F(LinkPair, ConnectSetsTheTurnFlagsAndTextsTravelBothWays) {
    Connect();
    // The hosting side becomes the server and moves first, while the joiner waits.
    EXPECT_TRUE(hostState.IsServer);
    EXPECT_TRUE(hostState.MyTurn);
    EXPECT_FALSE(joinState.IsServer);
    EXPECT_FALSE(joinState.MyTurn);

    host->SendToPeer("c:from host");
    EXPECT_EQ(Receive(*joiner), "c:from host");
    joiner->SendToPeer("c:from joiner");
    EXPECT_EQ(Receive(*host), "c:from joiner");
}

TEST_F(LinkPair, AChatAndATurnInOneWriteAreTwoEntriesAndTheTurnIsKept) {
    Connect();
    const std::string turn = ComposeTurnMessage(PlaceholderOpponentStats(), PlaceholderOpponentStats());
    host->SendToPeer("c:hi" + turn); // one write, as two quick sends may arrive
    // The receiver splits that single read, handing out the chat first and the turn as a separate
    // entry.
    EXPECT_EQ(Receive(*joiner), "c:hi");
    EXPECT_EQ(Receive(*joiner), turn);
}

TEST_F(LinkPair, ATurnMessageSplitAcrossTwoReadsArrivesWhole) {
    Connect();
    const std::string turn = ComposeTurnMessage(PlaceholderOpponentStats(), PlaceholderOpponentStats());
    const std::string start = ComposeStartMessage(PlaceholderOpponentStats());
    // A cut right after the first letter ("m" or "f") as well as later ones.
    for (const std::string* whole : {&turn, &start}) {
        for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{40}}) {
            SCOPED_TRACE(whole->substr(0, 2) + " cut after " + std::to_string(cut));
            // The first piece alone must stay buffered. 30 ms gives it time to arrive without
            // being handed out.
            host->SendToPeer(whole->substr(0, cut));
            QTest::qWait(30);
            EXPECT_FALSE(joiner->HasReceived());
            host->SendToPeer(whole->substr(cut));
            EXPECT_EQ(Receive(*joiner), *whole);
            // Nothing may remain after the whole message, so the next round starts clean.
            EXPECT_FALSE(joiner->HasReceived());
        }
    }
}

TEST_F(LinkPair, AChatFloodArrivesAsBoundedTextsAndTheNextTurnStillCounts) {
    Connect();
    std::string flood;
    // 32768 "c:" pairs go in one send. Every piece that arrives must be non-empty and within
    // kMaxPeerTextBytes, and the loop ends only when the turn sent afterwards arrives intact.
    while (flood.size() < 64 * 1024) {
        flood += "c:";
    }
    const std::string turn = ComposeTurnMessage(PlaceholderOpponentStats(), PlaceholderOpponentStats());
    host->SendToPeer(flood);
    host->SendToPeer(turn);
    std::vector<std::string> texts;
    while (texts.empty() || texts.back() != turn) {
        const std::string text = Receive(*joiner);
        ASSERT_FALSE(text.empty());
        EXPECT_LE(text.size(), kMaxPeerTextBytes);
        texts.push_back(text);
    }
}

TEST_F(LinkPair, ASecondPeerIsRefusedAndTheDuelGoesOn) {
    Connect();
    QSignalSpy hostUp(host.get(), &PeerLink::hostConnected);
    QTcpSocket intruder;
    intruder.connectToHost(QHostAddress::LocalHost, host->ListeningPort());
    ASSERT_TRUE(intruder.waitForConnected(kWaitMs));
    // The intruder may already have been dropped, so its disconnect is awaited only while it is
    // still connected.
    if (intruder.state() == QAbstractSocket::ConnectedState) {
        QSignalSpy gone(&intruder, &QTcpSocket::disconnected);
        EXPECT_TRUE(gone.wait(kWaitMs));
    }
    // No new hostConnected shows that the second connection did not take the first one's place.
    EXPECT_EQ(hostUp.count(), 0);
    host->SendToPeer("c:still here");
    EXPECT_EQ(Receive(*joiner), "c:still here");
}

TEST_F(LinkPair, TheLastMessageBeforeClosingArrivesEvenWhenClosedTwice) {
    Connect();
    // Zeros of turn length, with "m:" in place of their first two characters.
    const std::string last(kTurnMessageLength, '0');
    joiner->SendToPeer("m:" + last.substr(2));
    joiner->CloseDuelLink(); // the outcome closes the link...
    joiner->CloseDuelLink(); // ...and the program closes it again on its way out
    // The queued bytes must still be delivered, although the link was closed right after the send.
    EXPECT_EQ(Receive(*host), "m:" + last.substr(2));
}

TEST_F(LinkPair, PeerLeavingRunsTheDisconnectEventsOnly) {
    Connect();
    QSignalSpy hostDown(host.get(), &PeerLink::hostDisconnected);
    const TFighterStats before = hostState.PlayerStats;
    joiner->CloseDuelLink();
    ASSERT_TRUE(hostDown.wait(kWaitMs));
    EXPECT_FALSE(hostState.IsServer);
    // Losing the peer clears IsServer but leaves the player's stats and the turn flag as they
    // were.
    EXPECT_EQ(hostState.PlayerStats, before);
    EXPECT_TRUE(hostState.MyTurn);
    host->SendToPeer("c:nobody"); // discarded quietly
}

TEST(LinkErrors, EmptyBadAndUnreachableAddressesAreReported) {
    GameState g;
    test::RefusingPort nobody;
    PeerLink link(g, nobody.Port());
    QSignalSpy errors(&link, &PeerLink::socketError);

    // An empty address or a host name is refused at once, each with its own message through
    // socketError.
    EXPECT_FALSE(link.JoinDuel(QString()));
    EXPECT_FALSE(link.JoinDuel(QStringLiteral("example.org")));
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("No address specified"));
    EXPECT_EQ(errors.at(1).at(0).toString(),
              QStringLiteral("«example.org» не адрес IPv4: введите четыре числа через точку"));

    // A well-formed IPv4 address is accepted. The connection failure comes later, through
    // socketError, and its text is compared verbatim.
    EXPECT_TRUE(link.JoinDuel(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_EQ(errors.last().at(0).toString(), QStringLiteral("Asynchronous socket error 111"));
}

TEST(LinkErrors, APortThatCannotBeBoundNamesThePortAndTheFix) {
    QTcpServer taken;
    // Another server already holds this port, so HostDuel on it must fail.
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    GameState g;
    PeerLink link(g, taken.serverPort());
    QSignalSpy errors(&link, &PeerLink::socketError);
    EXPECT_FALSE(link.HostDuel());
    ASSERT_EQ(errors.count(), 1);
    const QString text = errors.at(0).at(0).toString();
    // The message must include the port number and the DuelPort key.
    EXPECT_TRUE(text.contains(QString::number(taken.serverPort()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DuelPort"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удаётся открыть порт дуэли"))) << text.toStdString();
}

TEST(PollLoopTick, HandlesReceivedTextBeforeSendingWhatWaits) {
    GameState a;
    GameState b;
    PeerLink hostLink(a, 0);
    ASSERT_TRUE(hostLink.HostDuel());
    PeerLink joinLink(b, hostLink.ListeningPort());
    QSignalSpy up(&joinLink, &PeerLink::joinConnected);
    joinLink.JoinDuel(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(up.wait(kWaitMs));

    std::vector<std::string> order;
    PollLoop::Hooks hooks;
    hooks.refreshCasino = [&] { order.push_back("casino"); };
    hooks.showAddress = [&](const QString& label) {
        EXPECT_TRUE(label.startsWith(QStringLiteral("Ваш IP :")));
        order.push_back("address");
    };
    hooks.dispatch = [&](const std::string& text) { order.push_back("dispatch " + text); };
    hooks.redraw = [&] { order.push_back("redraw"); };
    // PollLoop is driven by hand through TimerTimer, so one tick's hook order can be checked
    // directly.
    PollLoop loop(a, hostLink, hooks);

    QSignalSpy received(&hostLink, &PeerLink::textReceived);
    joinLink.SendToPeer("c:x");
    // The host must have queued the chat before the tick, or dispatch would see nothing.
    ASSERT_TRUE(received.wait(kWaitMs));
    a.OutBuffer = "c:reply";
    loop.TimerTimer();
    // One tick refreshes the casino, shows the address, dispatches each received text, redraws,
    // and then sends what waits in OutBuffer. Both buffers end empty, and the reply reaches the
    // joiner.
    EXPECT_EQ(order, (std::vector<std::string>{"casino", "address", "dispatch c:x", "redraw"}));
    EXPECT_TRUE(a.InBuffer.empty());
    EXPECT_TRUE(a.OutBuffer.empty());
    QSignalSpy back(&joinLink, &PeerLink::textReceived);
    ASSERT_TRUE(back.wait(kWaitMs));
    EXPECT_EQ(joinLink.TakeReceived(), "c:reply");
}

// Two headless copies duel over loopback to the end.
TEST(HeadlessPeers, DuelOverLoopbackToASettledOutcome) {
    // Three rounds. seed++ gives host and joiner different random streams in each round.
    for (unsigned seed : {3u, 11u, 42u}) {
        HeadlessPeer::AccountHooks account;
        int saves = 0;
        // Both peers share these hooks, so saves counts profile saves from both sides, and one
        // save each is expected.
        account.saveProfile = [&saves](GameState&) { ++saves; };
        HeadlessPeer hostPeer(0, account);
        HeadlessPeer joinPeer(0, account);
        for (HeadlessPeer* p : {&hostPeer, &joinPeer}) {
            GameState& g = p->State();
            test::FillFixtureCatalogue(g.CardCatalogue);
            // The deck cycles through the first nine catalogue cards.
            for (int i = 0; i < kDeckSize; ++i) {
                g.Deck[static_cast<std::size_t>(i)] = g.CardCatalogue[static_cast<std::size_t>(i % 9)].Name;
            }
            g.Profile.BaseStats = PlaceholderOpponentStats();
            g.Profile.Money = 30;
            g.Rng.seed(seed++);
        }
        ASSERT_TRUE(hostPeer.Host());
        // The joiner's port is set after Host, once the host's real listening port is known.
        joinPeer.Link().SetPort(hostPeer.Link().ListeningPort());
        QSignalSpy hostDone(&hostPeer, &HeadlessPeer::finished);
        QSignalSpy joinDone(&joinPeer, &HeadlessPeer::finished);
        ASSERT_TRUE(joinPeer.Join(QStringLiteral("127.0.0.1")));
        // finished may fire before the spy is checked, so a recorded count is accepted in place of
        // a wait.
        ASSERT_TRUE(hostDone.count() > 0 || hostDone.wait(20000));
        ASSERT_TRUE(joinDone.count() > 0 || joinDone.wait(20000));

        const auto h = hostPeer.Outcome();
        const auto j = joinPeer.Outcome();
        ASSERT_NE(h, HeadlessPeer::Result::LinkFailed) << hostPeer.LastError().toStdString();
        ASSERT_NE(j, HeadlessPeer::Result::LinkFailed) << joinPeer.LastError().toStdString();
        EXPECT_NE(h, j);
        EXPECT_EQ(saves, 2);
        const GameState& winner = h == HeadlessPeer::Result::Victory ? hostPeer.State() : joinPeer.State();
        const GameState& loser = h == HeadlessPeer::Result::Victory ? joinPeer.State() : hostPeer.State();
        // Both start with 30 money. The winner gains 7 and the loser 3.
        EXPECT_EQ(winner.Profile.Money, 37);
        EXPECT_EQ(winner.Profile.Wins, 1);
        EXPECT_EQ(loser.Profile.Money, 33);
        EXPECT_EQ(loser.Profile.Losses, 1);
        EXPECT_EQ(hostPeer.Link().LinkState(), PeerLink::State::Idle);
        // The joiner's link may still be closing after the host settles, so a short wait comes
        // before its check.
        QTest::qWait(50);
        EXPECT_EQ(joinPeer.Link().LinkState(), PeerLink::State::Idle);
    }
}

// A headless host waits for its opponent's opening before its first move: a joiner whose start
// message comes late still finds its own towers in the host's first turn message. One that
// never sends it is waited for a little while only.
TEST(HeadlessPeers, TheHostsFirstMoveWaitsForTheOpponentsOpening) {
    struct Case {
        const char* name;
        int openingAfterMs; // -1: never
    };
    for (const Case c : {Case{"late opening", 400}, Case{"no opening", -1}}) {
        SCOPED_TRACE(c.name);
        HeadlessPeer hostPeer(0, HeadlessPeer::AccountHooks{});
        GameState& g = hostPeer.State();
        test::FillFixtureCatalogue(g.CardCatalogue);
        for (int i = 0; i < kDeckSize; ++i) {
            g.Deck[static_cast<std::size_t>(i)] = g.CardCatalogue[static_cast<std::size_t>(i % 9)].Name;
        }
        g.Profile.BaseStats = PlaceholderOpponentStats();
        g.Rng.seed(5);
        ASSERT_TRUE(hostPeer.Host());

        QTcpSocket joiner;
        joiner.connectToHost(QHostAddress::LocalHost, hostPeer.Link().ListeningPort());
        ASSERT_TRUE(joiner.waitForConnected(kWaitMs));
        QElapsedTimer sinceConnect;
        sinceConnect.start();
        // A raw socket plays the joiner. It sends its start message after a delay, or never.
        if (c.openingAfterMs >= 0) {
            QTest::qWait(c.openingAfterMs);
            TFighterStats ours = PlaceholderOpponentStats();
            // Life 99 marks the joiner's own stats, so the host's first turn shows whether it
            // received them.
            ours.Life = 99;
            joiner.write(QByteArray::fromStdString(ComposeStartMessage(ours)));
        }
        std::string received;
        std::size_t at = std::string::npos;
        // Reads until a full turn message has arrived after its prefix, since the host's writes
        // may be split or preceded by other texts.
        while ((at = received.find(kTurnPrefix)) == std::string::npos || received.size() < at + kTurnMessageLength) {
            // The host runs in this thread: wait with the event loop turning.
            ASSERT_TRUE(QTest::qWaitFor([&] { return joiner.bytesAvailable() > 0; }, kWaitMs)) << "no first turn";
            received += joiner.readAll().toStdString();
        }
        const auto turn = DecodeTurnMessage(received.substr(at, kTurnMessageLength));
        ASSERT_TRUE(turn);
        // Index kCount is the first field of the receiver block, which holds the host's view of
        // this joiner's tower.
        const std::int32_t ourLifeSeenByHost = (*turn)[TFighterStats::kCount]; // the receiver block's tower
        if (c.openingAfterMs >= 0) {
            // A value above 40 can only come from the stats sent with Life 99.
            EXPECT_GT(ourLifeSeenByHost, 40) << "the host played against the stand-in stats";
        } else {
            EXPECT_LE(ourLifeSeenByHost, 20);
            // Without an opening, the first turn comes only after roughly kOpeningWaitMs, with 100
            // ms of slack.
            EXPECT_GE(sinceConnect.elapsed(), HeadlessPeer::kOpeningWaitMs - 100);
        }
    }
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    // Qt sockets and the QSignalSpy waits need a QCoreApplication, which is created before any
    // test runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
