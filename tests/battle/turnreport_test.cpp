// What a turn changed, read from turn messages of a duel played by the battle core.

#include "battle/turncycle.h"
#include "battle/turnreport.h"
#include "duel/codec.h"
#include "testing/headlessduel.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(TurnReport, ListsEachChangedFigureOfBothSidesInStatOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> ownAfter; // stat, value
        std::vector<std::pair<int, int>> opponentAfter;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a blow to the own tower", {{0, 13}}, {}},
        {"the opponent built and paid", {}, {{0, 25}, {2, 1}, {8, 2}}},
        {"both sides", {{0, 20 - 7}, {4, 10}}, {{1, 0}}},
    };
    TFighterStats ownBefore = PlaceholderOpponentStats();
    TFighterStats opponentBefore = PlaceholderOpponentStats();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TFighterStats own = ownBefore;
        TFighterStats opponent = opponentBefore;
        std::vector<StatChange> wantOwn, wantOpponent;
        for (auto [stat, value] : k.ownAfter) {
            own[stat] = value;
            wantOwn.push_back({stat, ownBefore[stat], value});
        }
        for (auto [stat, value] : k.opponentAfter) {
            opponent[stat] = value;
            wantOpponent.push_back({stat, opponentBefore[stat], value});
        }
        const TurnChanges changes = CompareTurn(ownBefore, opponentBefore, own, opponent);
        EXPECT_EQ(changes.own, wantOwn);
        EXPECT_EQ(changes.opponent, wantOpponent);
        EXPECT_EQ(changes.Empty(), wantOwn.empty() && wantOpponent.empty());
        for (auto [stat, value] : k.ownAfter) {
            EXPECT_EQ(changes.OwnDelta(stat), value - ownBefore[stat]);
        }
        EXPECT_EQ(changes.OpponentDelta(5), 0);
    }
}

// The first turn message of a duel the strategy plays, as the receiving side sees it: its
// sender's block is the opponent's, the second block the receiver's own.
TEST(TurnReport, ReadsATurnMessageFromTheSideThatReceivesIt) {
    HeadlessSide a;
    HeadlessSide b;
    test::PrepareSides(a, b, 11);
    a.g.MyTurn = true;
    StartBattle(a.g);
    StartBattle(b.g);
    ApplyStartMessage(a.g, *DecodeStartMessage(b.g.OutBuffer));
    ApplyStartMessage(b.g, *DecodeStartMessage(a.g.OutBuffer));
    PlayStrategyTurn(a.g, StrategyStrength::Strong);
    ASSERT_FALSE(a.host.outbox.empty());
    const std::string message = a.host.outbox.back();
    ASSERT_TRUE(message.starts_with(kTurnPrefix));

    const TFighterStats ownBefore = b.g.PlayerStats;
    const TFighterStats opponentBefore = b.g.OpponentStats;
    const auto fields = DecodeTurnMessage(message);
    ASSERT_TRUE(fields);
    const TurnChanges changes = CompareTurnMessage(ownBefore, opponentBefore, *fields);
    EXPECT_FALSE(changes.Empty()); // the strong side plays at least one card on its first turn

    // Every figure the message changed is listed with its old and new value, and no other.
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        const std::int32_t senderNow = (*fields)[static_cast<std::size_t>(i)];
        const std::int32_t receiverNow = (*fields)[static_cast<std::size_t>(i + TFighterStats::kCount)];
        EXPECT_EQ(changes.OpponentDelta(i), senderNow - opponentBefore[i]) << kStatNames[static_cast<std::size_t>(i)];
        EXPECT_EQ(changes.OwnDelta(i), receiverNow - ownBefore[i]) << kStatNames[static_cast<std::size_t>(i)];
    }
    // And it agrees with what the receiver holds once the message is applied, before growth.
    ApplyTurnMessage(b.g, *fields);
    EXPECT_EQ(opponentBefore.Life + changes.OpponentDelta(0), b.g.OpponentStats.Life);
}

} // namespace
} // namespace zel
