/*
 * Runs twenty seeded duels between two headless sides and checks that each ends on both sides.
 * Each side must save exactly once, record one win or one loss opposite to the other, and add its
 * reward to the 30 starting money. Both sides must also agree on both towers' life.
 */
#include "testing/headlessduel.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(HeadlessDuel, BothSidesSettleOnceWithOppositeVerdictsAndRewards) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        HeadlessSide a;
        HeadlessSide b;
        test::PrepareSides(a, b, seed);
        // Equal starting money lets the reward be read off: the winner's 37 is 30 + 7, the loser's
        // 33 is 30 + 3.
        a.g.Profile.Money = b.g.Profile.Money = 30;

        const int turns = RunHeadlessDuel(a, b);

        // Stops this seed's checks if the duel never ended, since picking the winner below needs a
        // verdict.
        ASSERT_TRUE(a.g.BattleOver && b.g.BattleOver) << "seed " << seed << " after " << turns << " turns";
        EXPECT_EQ(a.host.saves, 1);
        EXPECT_EQ(b.host.saves, 1);
        EXPECT_EQ(a.g.Profile.Wins + a.g.Profile.Losses, 1);
        EXPECT_EQ(b.g.Profile.Wins + b.g.Profile.Losses, 1);
        EXPECT_EQ(a.g.Profile.Wins, b.g.Profile.Losses) << "seed " << seed;
        // With one result per side and a's wins equal to b's losses, a's win count alone decides
        // which side won.
        HeadlessSide& winner = a.g.Profile.Wins == 1 ? a : b;
        HeadlessSide& loser = a.g.Profile.Wins == 1 ? b : a;
        EXPECT_EQ(winner.g.Profile.Money, 37);
        EXPECT_EQ(loser.g.Profile.Money, 33);
        // Both sides hold the same two towers, seen from opposite ends.
        EXPECT_EQ(a.g.PlayerStats.Life, b.g.OpponentStats.Life);
        EXPECT_EQ(a.g.OpponentStats.Life, b.g.PlayerStats.Life);
    }
}

} // namespace
} // namespace zel
