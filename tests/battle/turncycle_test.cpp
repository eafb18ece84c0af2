/*
 * Tests the battle turn cycle on one GameState whose host records each call by name, so a test can
 * check both the state left behind and the exact order of host calls. The fixture seeds the
 * generator, fills the deck with four repeating card names and gives the profile a tower, mana and
 * money. The tests follow a duel from start to finish: StartBattle, drawing, PlayCard's refusals
 * and effects, EndTurn's single message, CheckOutcome's verdict and reward paid once, and the
 * peer's start and turn messages.
 */
#include "battle/turncycle.h"
#include "core/error.h"
#include "duel/codec.h"
#include "testing/recorderhost.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::RecorderHost;

class TurnCycle : public ::testing::Test {
  protected:
    void SetUp() override {
        g.SetHost(&host);
        // A fixed seed makes the drawn hands the same on every run.
        g.Rng.seed(7);
        for (int i = 0; i < kDeckSize; ++i) {
            // i % 4 cycles the names Card0 to Card3, so every deck entry names a catalogue entry;
            // for example, entry 5 gets Card1.
            g.Deck[static_cast<std::size_t>(i)] = "Card" + std::to_string(i % 4);
        }
        for (int i = 0; i < 4; ++i) {
            auto& card = g.CardCatalogue[static_cast<std::size_t>(i)];
            card.Name = "Card" + std::to_string(i);
            // Each entry costs one mana and takes two from the opponent's tower: with two Card1
            // entries, mana 5 becomes 3 and a tower of 20 becomes 16.
            card.Deltas.Mana = -1;
            card.Attack = -2;
        }
        g.Profile.BaseStats.Life = 25;
        g.Profile.BaseStats.Mana = 10;
        g.Profile.Money = 30;
    }

    void FillHand(const std::string& name) {
        for (int i = 0; i < kHandSize; ++i) {
            g.Hand[static_cast<std::size_t>(i)] = name;
        }
    }

    GameState g;
    // Declared after g, so g is built before the host that holds a reference to it.
    RecorderHost host{g};
};

TEST_F(TurnCycle, StartBattleLoadsAccountDrawsSixAndComposesTheStartMessage) {
    g.BattleOver = true;
    g.CardPlayed = true;
    g.MyTurn = true;
    StartBattle(g);

    // The deck and profile are loaded before the hide, redraw and show calls.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"LoadDeck", "LoadProfile", "HideLeave", "RedrawBattle", "ShowBattleScreen"}));
    EXPECT_EQ(g.PlayerStats, g.Profile.BaseStats);
    // The opponent block starts from fixed figures until the peer's start message replaces them.
    EXPECT_EQ(g.OpponentStats, TFighterStats::FromArray({20, 5, 5, 5, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < kHandSize; ++i) {
        EXPECT_EQ(g.Hand[static_cast<std::size_t>(i)].substr(0, 4), "Card");
    }
    EXPECT_EQ(g.OutBuffer, ComposeStartMessage(g.Profile.BaseStats));
    EXPECT_FALSE(g.BattleOver);
    EXPECT_FALSE(g.CardPlayed);
    EXPECT_TRUE(g.MyTurn); // the link decides whose turn it is, not the start
}

TEST_F(TurnCycle, StartBattleClampsANegativeTowerAndStopsWhenTheAccountCannotBeRead) {
    // A tower of -4 is clamped to 0 before the start message is composed, so its tower field reads
    // 000.
    g.Profile.BaseStats.Life = -4;
    StartBattle(g);
    EXPECT_EQ(g.PlayerStats.Life, 0);
    EXPECT_EQ(g.OutBuffer.substr(0, 5), "f:000");

    GameState fresh;
    RecorderHost failing{fresh};
    fresh.SetHost(&failing);
    // A throw from LoadProfile stops the start there: no message is composed and the opponent
    // block stays default.
    failing.onLoadProfile = [] { throw GameError("account not found"); };
    EXPECT_THROW(StartBattle(fresh), GameError);
    EXPECT_EQ(failing.calls, (std::vector<std::string>{"LoadDeck", "LoadProfile"}));
    EXPECT_TRUE(fresh.OutBuffer.empty());
    EXPECT_EQ(fresh.OpponentStats, TFighterStats{});
}

TEST_F(TurnCycle, SixDrawsFromTwentyIdenticalNamesFillTheHandWithIt) {
    g.Deck.fill("Miners");
    for (int slot = 1; slot <= kHandSize; ++slot) {
        DrawCard(g, slot);
    }
    for (int i = 0; i < kHandSize; ++i) {
        EXPECT_EQ(g.Hand[static_cast<std::size_t>(i)], "Miners");
    }
    // Only the slots passed to DrawCard are filled; slot numbers start at 1, so the next index
    // stays empty.
    EXPECT_TRUE(g.Hand[6].empty());
}

TEST_F(TurnCycle, PlayCardDoesNothingOutOfTurnOrAfterTheOutcome) {
    FillHand("Card1");
    g.PlayerStats.Mana = 5;
    // Both guards are checked: a play out of turn and a play after the verdict.
    for (auto [myTurn, over] : {std::pair{false, false}, std::pair{true, true}}) {
        g.MyTurn = myTurn;
        g.BattleOver = over;
        PlayCard(g, 1);
        EXPECT_EQ(g.PlayerStats.Mana, 5);
        EXPECT_TRUE(host.calls.empty());
    }
}

TEST_F(TurnCycle, RefusedAndUnknownCardsKeepTheSlotAndRedrawNothing) {
    g.MyTurn = true;
    g.PlayerStats.Mana = 0;
    FillHand("Card1");
    g.Hand[1] = "NoSuchCard";
    g.CardPlayed = true; // left over from an earlier play
    // Slot 1 holds Card1, which is refused at zero mana, and slot 2 holds an unknown name; each
    // clears the leftover CardPlayed flag.
    for (int slot : {1, 2}) {
        PlayCard(g, slot);
        EXPECT_FALSE(g.CardPlayed);
    }
    EXPECT_EQ(g.Hand[0], "Card1");
    EXPECT_EQ(g.Hand[1], "NoSuchCard");
    EXPECT_TRUE(g.MyTurn);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TurnCycle, AppliedCardIsResolvedForEveryMatchingEntryThenRedrawn) {
    g.MyTurn = true;
    g.PlayerStats.Mana = 5;
    g.OpponentStats.Life = 20;
    // Every catalogue entry with the played name applies, so this copy doubles the effect.
    g.CardCatalogue[10] = g.CardCatalogue[1]; // a second entry with the same name acts too
    FillHand("Card1");
    // Slots are 1-based; the play costs 1 + 1 mana and takes 2 + 2 from the tower, then only a
    // redraw is asked of the host.
    PlayCard(g, 3);
    EXPECT_TRUE(g.CardPlayed);
    EXPECT_EQ(g.PlayerStats.Mana, 3);
    EXPECT_EQ(g.OpponentStats.Life, 16);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"RedrawBattle"}));
}

TEST_F(TurnCycle, EndTurnSendsBothBlocksAtOnceWithTowersClampedAndDropsAWaitingChat) {
    g.MyTurn = true;
    g.PlayerStats.Life = -3;
    g.OpponentStats.Life = 40;
    // A chat text still waiting in OutBuffer is dropped, not sent with the turn.
    g.OutBuffer = "c:hello";
    EndTurn(g);
    EXPECT_EQ(g.PlayerStats.Life, 0);
    EXPECT_FALSE(g.MyTurn);
    EXPECT_TRUE(g.OutBuffer.empty());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], ComposeTurnMessage(g.PlayerStats, g.OpponentStats));
    EXPECT_EQ(host.sent[0].substr(0, 5), "m:000");
    // The own tower at 0 is a defeat, settled right after sending.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SendToPeer", "HideEndTurn", "ShowLeave", "CloseDuelLink",
                                                    "ArenaDuelSettled", "SaveProfile", "ShowCity"}));
    EXPECT_TRUE(g.BattleOver);

    host.calls.clear();
    // After the verdict, both EndTurn and PlayCard leave the host untouched.
    EndTurn(g); // after the outcome nothing happens
    PlayCard(g, 1);
    EXPECT_TRUE(host.calls.empty());
}

struct OutcomeCase {
    int playerLife;
    int opponentLife;
    Outcome outcome;
};

// Lets gtest name each case by its two towers.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.playerLife << " vs " << c.opponentLife;
}

class OutcomeTable : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTable, SettlesOnceWithTheRewardOfTheFirstConditionThatHolds) {
    const OutcomeCase& c = GetParam();
    GameState g;
    RecorderHost host{g};
    g.SetHost(&host);
    g.Profile.Money = 30;
    std::int32_t savedMoney = -1;
    // Records the money at save time, which shows the reward is added before the profile is saved.
    host.onSaveProfile = [&] { savedMoney = g.Profile.Money; };
    g.PlayerStats.Life = c.playerLife;
    g.OpponentStats.Life = c.opponentLife;

    CheckOutcome(g);
    CheckOutcome(g); // a second check never pays again

    EXPECT_EQ(JudgeTowers(g.PlayerStats, g.OpponentStats), c.outcome);
    switch (c.outcome) {
    case Outcome::None:
        EXPECT_FALSE(g.BattleOver);
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(g.Profile.Money, 30);
        break;
    case Outcome::Victory:
    case Outcome::Defeat: {
        const bool won = c.outcome == Outcome::Victory;
        EXPECT_TRUE(g.BattleOver);
        // From 30, a win pays 7 and a loss pays 3.
        EXPECT_EQ(g.Profile.Money, won ? 37 : 33);
        EXPECT_EQ(savedMoney, g.Profile.Money);
        EXPECT_EQ(g.Profile.Wins, won ? 1 : 0);
        EXPECT_EQ(g.Profile.Losses, won ? 0 : 1);
        EXPECT_EQ(host.Count("SaveProfile"), 1);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowLeave", "CloseDuelLink", "ArenaDuelSettled", "SaveProfile",
                                                        "ShowCity"}));
        break;
    }
    }
}

// Own tower at 0 is a defeat even when the opponent's tower is also 0; an opponent tower at or
// below 0, or an own tower of 100, is a victory; 1 against 99 settles nothing.
INSTANTIATE_TEST_SUITE_P(Towers, OutcomeTable,
                         ::testing::Values(OutcomeCase{0, 20, Outcome::Defeat}, OutcomeCase{100, 20, Outcome::Victory},
                                           OutcomeCase{20, 0, Outcome::Victory}, OutcomeCase{20, 100, Outcome::Defeat},
                                           OutcomeCase{1, 99, Outcome::None}, OutcomeCase{99, 1, Outcome::None},
                                           OutcomeCase{0, 0, Outcome::Defeat}, OutcomeCase{100, 0, Outcome::Victory},
                                           OutcomeCase{20, -3, Outcome::Victory}, OutcomeCase{50, 50, Outcome::None}));

TEST_F(TurnCycle, FailedSaveStillSettlesTheDuelOnceAndReportsTheError) {
    // The save throws, yet BattleOver is set and ShowCity still runs; a second check after it pays
    // nothing more.
    host.onSaveProfile = [] { throw GameError("Не удается установить связь"); };
    g.OpponentStats.Life = 0;
    g.PlayerStats.Life = 10;
    EXPECT_THROW(CheckOutcome(g), GameError);
    EXPECT_TRUE(g.BattleOver);
    EXPECT_EQ(host.calls.back(), "ShowCity");
    CheckOutcome(g);
    EXPECT_EQ(g.Profile.Wins, 1);
    EXPECT_EQ(g.Profile.Money, 37);
}

TEST_F(TurnCycle, TurnMessageSwapsBlocksChecksThenGrowsAndGivesTheTurn) {
    TFighterStats mover;
    mover.Life = 30;
    TFighterStats us;
    us.Life = 12;
    us.Mana = 2;
    us.ManaGrowth = 3;
    us.LifeGrowth = 1;
    // The mover's block is the first and ours the second, so the message is composed from the
    // sender's side.
    const auto fields = DecodeTurnMessage(ComposeTurnMessage(mover, us));
    ASSERT_TRUE(fields);
    ApplyTurnMessage(g, *fields);
    EXPECT_EQ(g.OpponentStats, mover);
    // Growth follows the swap: mana 2 + 3 = 5 and life 12 + 1 = 13, then the turn passes to us.
    EXPECT_EQ(g.PlayerStats.Mana, 5);
    EXPECT_EQ(g.PlayerStats.Life, 13);
    EXPECT_TRUE(g.MyTurn);
    EXPECT_FALSE(g.BattleOver);

    // Own tower at 0 on receipt: a defeat, and the growth and the turn still follow.
    us.Life = 0;
    // The defeat is judged on the received tower of 0 before growth raises it to 2.
    us.LifeGrowth = 2;
    ApplyTurnMessage(g, *DecodeTurnMessage(ComposeTurnMessage(mover, us)));
    EXPECT_TRUE(g.BattleOver);
    EXPECT_EQ(g.Profile.Losses, 1);
    EXPECT_EQ(g.PlayerStats.Life, 2);
    EXPECT_TRUE(g.MyTurn);
}

TEST_F(TurnCycle, StartMessageChangesOnlyTheOpponentBlock) {
    g.MyTurn = false;
    g.PlayerStats.Life = 9;
    // Only the opponent block is taken from the message; our tower and the turn flag stay as they
    // were.
    const auto stats = DecodeStartMessage("f:020006006006000000000002002002000000001000000000000000");
    ASSERT_TRUE(stats);
    ApplyStartMessage(g, *stats);
    EXPECT_EQ(g.OpponentStats.Life, 20);
    EXPECT_EQ(g.OpponentStats.AntiAttackGrowth, 1);
    EXPECT_EQ(g.PlayerStats.Life, 9);
    EXPECT_FALSE(g.MyTurn);

    // Arriving after the verdict, it changes nothing: the towers stay as they were judged.
    g.OpponentStats.Life = 0;
    CheckOutcome(g);
    ASSERT_TRUE(g.BattleOver);
    ApplyStartMessage(g, *stats);
    EXPECT_EQ(g.OpponentStats.Life, 0);
    EXPECT_EQ(g.Profile.Wins, 1);
}

TEST_F(TurnCycle, LeaveAndCityOnlyMoveScreens) {
    g.BattleOver = true;
    // Leaving and going to the city only move screens and leave BattleOver as it was.
    LeaveBattle(g);
    GoToCity(g);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ParkBattleScreen", "BringCityToFront"}));
    EXPECT_TRUE(g.BattleOver);
}

} // namespace
} // namespace zel
