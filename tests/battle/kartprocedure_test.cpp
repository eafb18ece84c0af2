/*
 * Table-driven tests of ResolveCard: affordability per resource, damage through both defences,
 * counter-attack, both kinds of vampirism, and cards without an attack. Separate tests cover the
 * turn mark on a refused and an accepted card, NearestEven rounding halves to even, and
 * ApplyGrowth adding each growth to its stat.
 */
#include "battle/kartprocedure.h"
#include "testing/recorderhost.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// One row: both sides' stats before the card, the card's deltas and attack, and the expected
// outcome. Life is listed separately because attack and vampirism change it on top of the deltas.
struct ResolveCase {
    const char* name;
    TFighterStats player;
    TFighterStats opponent;
    TFighterStats deltas;
    int attack;
    bool played;
    int playerLife; // expected
    int opponentLife;
};

// Baseline fighter: life 20, mana, stone and creatures 5, everything else 0, then overrides given
// by stat index.
TFighterStats Stats(std::initializer_list<std::pair<int, int>> values) {
    TFighterStats s;
    s.Life = 20;
    s.Mana = s.Stone = s.Creatures = 5;
    for (auto [index, value] : values) {
        s[index] = value;
    }
    return s;
}

// Card deltas: zero unless given.
TFighterStats D(std::initializer_list<std::pair<int, int>> values) {
    TFighterStats s;
    for (auto [index, value] : values) {
        s[index] = value;
    }
    return s;
}

// Positions in TFighterStats. The ApplyGrowth test treats 7 to 13, 15 and 17 as fields it leaves
// alone.
enum : int {
    kLife = 0,
    kMana = 1,
    kStone = 2,
    kCreatures = 3,
    kDef1 = 4,
    kDef2 = 5,
    kAnti = 6,
    kVamp1 = 14,
    kVamp2 = 16
};

// Keeps the test's listed name short: the case's own name, not its bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << c.name;
}

class ResolveCardTable : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveCardTable, ChangesBothSidesAsTheRulesSay) {
    const ResolveCase& c = GetParam();
    GameState g;
    g.PlayerStats = c.player;
    g.OpponentStats = c.opponent;
    TSvoystvaKart card;
    card.Deltas = c.deltas;
    card.Attack = c.attack;
    // Starts with the opposite of the expected value, so the check proves ResolveCard set it.
    g.CardPlayed = !c.played;

    ResolveCard(g, card);

    EXPECT_EQ(g.CardPlayed, c.played);
    EXPECT_EQ(g.PlayerStats.Life, c.playerLife);
    EXPECT_EQ(g.OpponentStats.Life, c.opponentLife);
    // A refused card leaves both sides exactly as they were. An applied card adds every delta from
    // index 1 up to the player, and leaves the opponent unchanged apart from life.
    if (!c.played) {
        EXPECT_EQ(g.PlayerStats, c.player);
        EXPECT_EQ(g.OpponentStats, c.opponent);
    } else {
        for (int k = 1; k < TFighterStats::kCount; ++k) {
            EXPECT_EQ(g.PlayerStats[k], c.player[k] + c.deltas[k]) << kStatNames[static_cast<std::size_t>(k)];
            EXPECT_EQ(g.OpponentStats[k], c.opponent[k]) << kStatNames[static_cast<std::size_t>(k)];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveCardTable,
    ::testing::Values(
        // Affordability: signed, strict, per resource.
        ResolveCase{"mana_4_cost_5_refused", Stats({{kMana, 4}}), Stats({}), D({{kMana, -5}}), -5, false, 20, 20},
        ResolveCase{"mana_5_cost_5_applied", Stats({{kMana, 5}}), Stats({}), D({{kMana, -5}}), 0, true, 20, 20},
        ResolveCase{"mana_0_gain_3_applied", Stats({{kMana, 0}}), Stats({}), D({{kMana, 3}}), 0, true, 20, 20},
        ResolveCase{"mana_minus3_free_card_refused", Stats({{kMana, -3}}), Stats({}), D({}), 0, false, 20, 20},
        ResolveCase{"mana_minus3_gain_3_applied", Stats({{kMana, -3}}), Stats({}), D({{kMana, 3}}), 0, true, 20, 20},
        ResolveCase{"stone_cost_refused", Stats({{kStone, 2}}), Stats({}), D({{kStone, -3}}), -5, false, 20, 20},
        ResolveCase{"creature_cost_refused", Stats({{kCreatures, 0}}), Stats({}), D({{kCreatures, -1}}), -5, false, 20,
                    20},
        // Damage through both defences, halves to even.
        ResolveCase{"a5_def1_10_falls_4", Stats({}), Stats({{kDef1, 10}}), D({}), -5, true, 20, 16},
        ResolveCase{"a3_def1_50_falls_2", Stats({}), Stats({{kDef1, 50}}), D({}), -3, true, 20, 18},
        ResolveCase{"a7_def1_10_def2_2_falls_4", Stats({}), Stats({{kDef1, 10}, {kDef2, 2}}), D({}), -7, true, 20, 16},
        ResolveCase{"a10_def2_10_no_damage", Stats({}), Stats({{kDef2, 10}}), D({}), -10, true, 20, 20},
        ResolveCase{"a10_def1_150_never_heals", Stats({}), Stats({{kDef1, 150}, {kAnti, 10}}), D({}), -10, true, 19,
                    20},
        // Counter-attack: 19.5 -> 20, 20.5 -> 20.
        ResolveCase{"counter_life20_stays_20", Stats({}), Stats({{kAnti, 10}}), D({}), -5, true, 20, 15},
        ResolveCase{"counter_life21_gives_20", Stats({{kLife, 21}}), Stats({{kAnti, 10}}), D({}), -5, true, 20, 15},
        // Percent vampirism: 20.5 -> 20, 21.5 -> 22.
        ResolveCase{"vamp1_life20_stays_20", Stats({{kVamp1, 10}}), Stats({}), D({}), -5, true, 20, 15},
        ResolveCase{"vamp1_life21_gives_22", Stats({{kLife, 21}, {kVamp1, 10}}), Stats({}), D({}), -5, true, 22, 15},
        ResolveCase{"vamp1_raised_by_the_card_itself", Stats({{kLife, 21}}), Stats({}), D({{kVamp1, 10}}), -5, true, 22,
                    15},
        // Whole vampirism: only when the attack is greater.
        ResolveCase{"vamp2_equal_adds_nothing", Stats({{kVamp2, 5}}), Stats({}), D({}), -5, true, 20, 15},
        ResolveCase{"vamp2_smaller_adds_it", Stats({{kVamp2, 4}}), Stats({}), D({}), -5, true, 24, 15},
        // No attack: deltas only.
        ResolveCase{"attack_0_deltas_only", Stats({{kVamp2, 1}}), Stats({{kAnti, 50}}), D({{kLife, 3}}), 0, true, 23,
                    20},
        ResolveCase{"positive_attack_deltas_only", Stats({{kVamp2, 1}}), Stats({{kAnti, 50}}), D({{kLife, 3}}), 7, true,
                    23, 20}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// A refused card with a turn mark keeps the turn and sends nothing. Once affordable, the same card
// ends the turn and sends exactly one message starting "m:".
TEST(ResolveCard, RefusedTurnMarkCardDoesNotEndTheTurn) {
    GameState g;
    test::RecorderHost host{g};
    g.SetHost(&host);
    g.MyTurn = true;
    g.PlayerStats.Mana = 4;
    TSvoystvaKart card;
    card.Deltas.Mana = -5;
    card.TurnMark = "t";
    ResolveCard(g, card);
    EXPECT_FALSE(g.CardPlayed);
    EXPECT_TRUE(g.MyTurn);
    EXPECT_TRUE(host.sent.empty());

    g.PlayerStats.Mana = 5;
    ResolveCard(g, card);
    EXPECT_TRUE(g.CardPlayed);
    EXPECT_FALSE(g.MyTurn);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].substr(0, 2), "m:");
    EXPECT_EQ(host.sent[0].substr(5, 3), "000"); // the message carries the stats after the card
}

TEST(ResolveCard, NearestGoesHalvesToEven) {
    const std::pair<double, double> cases[] = {{4.5, 4},  {5.5, 6},   {19.5, 20}, {20.5, 20}, {4.3, 4},
                                               {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.51, 1}};
    for (auto [x, expected] : cases) {
        EXPECT_EQ(NearestEven(x), expected) << x;
    }
}

// Each field starts at 10 times its index, so every value is distinct and a growth added to the
// wrong stat would show.
TEST(ApplyGrowth, AddsEveryGrowthToItsStatAndLeavesGrowthsAlone) {
    TFighterStats s;
    for (int k = 0; k < TFighterStats::kCount; ++k) {
        s[k] = 10 * k;
    }
    // Mana 0 with growth -1 shows growth is not clamped at zero.
    s.ManaGrowth = -1;
    s.Mana = 0;
    TFighterStats before = s;
    ApplyGrowth(s);
    EXPECT_EQ(s.Mana, -1); // a negative growth goes below zero
    EXPECT_EQ(s.Stone, before.Stone + before.StoneGrowth);
    EXPECT_EQ(s.Creatures, before.Creatures + before.CreatureGrowth);
    EXPECT_EQ(s.Defense1, before.Defense1 + before.Defense1Growth);
    EXPECT_EQ(s.Defense2, before.Defense2 + before.Defense2Growth);
    EXPECT_EQ(s.AntiAttack, before.AntiAttack + before.AntiAttackGrowth);
    EXPECT_EQ(s.Life, before.Life + before.LifeGrowth);
    EXPECT_EQ(s.Vampirism1, before.Vampirism1 + before.Vampirism1Growth);
    EXPECT_EQ(s.Vampirism2, before.Vampirism2 + before.Vampirism2Growth);
    // These indices must keep their values.
    for (int k : {7, 8, 9, 10, 11, 12, 13, 15, 17}) {
        EXPECT_EQ(s[k], before[k]) << kStatNames[static_cast<std::size_t>(k)];
    }
}

} // namespace
} // namespace zel
