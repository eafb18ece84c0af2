// The card-choosing strategy that the simulator and the headless peer share: it takes a win
// when one is in the hand, refuses a suicidal attack, keeps a turn-ending card for last, never
// picks an unaffordable card and stops after its play limit; the strong strength plans a whole
// turn where the others see one card.

#include "battle/strategy.h"
#include "battle/turncycle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace zel {
namespace {

TSvoystvaKart Card(const std::string& name, std::initializer_list<std::pair<int, int>> deltas, int attack,
                   bool endsTurn = false) {
    TSvoystvaKart c;
    c.Name = name;
    for (auto [k, v] : deltas) {
        c.Deltas[k] = v;
    }
    c.Attack = -attack;
    c.TurnMark = endsTurn ? "t" : " ";
    return c;
}

class Strategy : public testing::Test {
  protected:
    void SetUp() override {
        g.SetHost(&host);
        const TSvoystvaKart cards[] = {
            Card("Mine", {{1, -3}, {8, 1}}, 0),          // stone growth
            Card("Bolt", {{1, -4}}, 6),                  // attack 6
            Card("Wall", {{2, -3}, {0, 3}}, 0),          // tower +3
            Card("BigWall", {{2, -3}, {0, 4}}, 0, true), // tower +4, ends the turn
            Card("Dear", {{3, -50}}, 30),                // costs more than anyone holds
            Card("Spark", {{1, 4}}, 0),                  // mana +4 for nothing
            Card("Blast", {{1, -6}}, 12),                // attack 12 for 6 mana
            Card("Feast", {{0, 8}}, 0, true),            // tower +8, ends the turn
        };
        for (std::size_t i = 0; i < std::size(cards); ++i) {
            g.CardCatalogue[i] = cards[i];
        }
        g.PlayerStats = PlaceholderOpponentStats();
        g.PlayerStats.Mana = g.PlayerStats.Stone = g.PlayerStats.Creatures = 10;
        g.OpponentStats = PlaceholderOpponentStats();
        g.MyTurn = true;
    }
    void Hand(std::initializer_list<const char*> names) {
        std::size_t i = 0;
        for (const char* n : names) {
            g.Hand[i++] = n;
        }
        for (; i < kHandSize; ++i) {
            g.Hand[i] = "Dear";
        }
    }
    NullBattleHost host;
    GameState g;
};

TEST_F(Strategy, TakesTheWinningAttackOverAnyGrowth) {
    Hand({"Mine", "Wall", "Bolt"});
    g.OpponentStats.Life = 6;
    EXPECT_EQ(ChooseCardSlot(g, 0), 3);
}

TEST_F(Strategy, RefusesAnAttackWhoseCounterBlowWouldFellItsOwnTower) {
    Hand({"Bolt"});
    g.PlayerStats.Life = 10;
    g.OpponentStats.AntiAttack = 200; // 6 x 200% = 12 back
    EXPECT_EQ(ChooseCardSlot(g, 0), 0);
    g.OpponentStats.AntiAttack = 0;
    EXPECT_EQ(ChooseCardSlot(g, 0), 1);
}

TEST_F(Strategy, KeepsTheTurnEndingCardUntilTheOrdinaryOnesArePlayed) {
    Hand({"BigWall", "Wall"});
    EXPECT_EQ(ChooseCardSlot(g, 0), 2);
    Hand({"BigWall"});
    EXPECT_EQ(ChooseCardSlot(g, 0), 1);
}

TEST_F(Strategy, NeverPicksAnUnaffordableCardAndStopsAtItsPlayLimit) {
    Hand({});
    EXPECT_EQ(ChooseCardSlot(g, 0), 0);
    Hand({"Wall"});
    EXPECT_EQ(ChooseCardSlot(g, kStrategyMaxPlaysPerTurn), 0);
}

TEST_F(Strategy, AWholeTurnPlaysReportsAndEndsTheTurn) {
    for (std::size_t i = 0; i < kDeckSize; ++i) {
        g.Deck[i] = "Wall";
    }
    Hand({"Wall", "Wall"});
    int plays = 0;
    PlayStrategyTurn(g, [&plays](const std::string& name) {
        EXPECT_EQ(name, "Wall");
        ++plays;
    });
    EXPECT_EQ(plays, 3); // ten stone pays for three walls
    EXPECT_EQ(g.PlayerStats.Stone, 1);
    EXPECT_FALSE(g.MyTurn);
}

TEST_F(Strategy, StrengthsAreReadFromOneTwoOrThreeOnly) {
    EXPECT_EQ(ParseStrategyStrength("1"), StrategyStrength::Weak);
    EXPECT_EQ(ParseStrategyStrength("2"), StrategyStrength::Middle);
    EXPECT_EQ(ParseStrategyStrength("3"), StrategyStrength::Strong);
    for (const char* bad : {"", "0", "4", "-1", "2.0", " 2", "02", "two", "Strong"}) {
        EXPECT_EQ(ParseStrategyStrength(bad), std::nullopt) << "'" << bad << "'";
    }
}

TEST_F(Strategy, OnlyTheStrongStrengthPlansTheCardThatPaysForTheWinningBlow) {
    // Ten points of tower for the turn-ending Feast look best one card at a time; the strong
    // strength sees that Spark's mana pays for a Blast that fells the tower.
    Hand({"Feast", "Spark", "Blast"});
    g.PlayerStats.Mana = 3;
    g.OpponentStats.Life = 10;
    EXPECT_EQ(ChooseCardSlot(g, 0, StrategyStrength::Middle), 1);
    EXPECT_EQ(ChooseCardSlot(g, 0, StrategyStrength::Strong), 2);
    // Spark played and replaced: the blow follows.
    Hand({"Feast", "Wall", "Blast"});
    g.PlayerStats.Mana = 7;
    EXPECT_EQ(ChooseCardSlot(g, 1, StrategyStrength::Strong), 3);
}

TEST_F(Strategy, TheWeakStrengthStopsAfterTwoCardsAndTheStrongGoesOnPastFour) {
    Hand({"Wall", "Wall", "Wall"});
    EXPECT_NE(ChooseCardSlot(g, 1, StrategyStrength::Weak), 0);
    EXPECT_EQ(ChooseCardSlot(g, 2, StrategyStrength::Weak), 0);
    EXPECT_NE(ChooseCardSlot(g, 2, StrategyStrength::Middle), 0);
    EXPECT_EQ(ChooseCardSlot(g, kStrategyMaxPlaysPerTurn, StrategyStrength::Middle), 0);
    EXPECT_NE(ChooseCardSlot(g, kStrategyMaxPlaysPerTurn, StrategyStrength::Strong), 0);
}

TEST_F(Strategy, EveryStrengthTakesTheWinAndNeverPaysWhatItLacks) {
    for (const StrategyStrength s : {StrategyStrength::Weak, StrategyStrength::Middle, StrategyStrength::Strong}) {
        Hand({"Mine", "Wall", "Bolt"});
        g.OpponentStats.Life = 6;
        EXPECT_EQ(ChooseCardSlot(g, 0, s), 3) << static_cast<int>(s);
        Hand({});
        EXPECT_EQ(ChooseCardSlot(g, 0, s), 0) << static_cast<int>(s);
    }
}

} // namespace
} // namespace zel
