#include "battle/turncycle.h"

#include "battle/kartprocedure.h"

#include <algorithm>
#include <exception>

namespace zel {

TFighterStats PlaceholderOpponentStats() {
    TFighterStats s;
    s.Life = 20;
    s.Mana = s.Stone = s.Creatures = 5;
    s.ManaGrowth = s.StoneGrowth = s.CreatureGrowth = 1;
    return s;
}

void StartBattle(GameState& g) {
    // A failed fetch ends the start here: no stats, hand or message from a stale account.
    g.Host->LoadDeck();
    g.Host->LoadProfile();

    g.PlayerStats = g.Profile.BaseStats;
    g.OpponentStats = PlaceholderOpponentStats();
    for (int slot = 1; slot <= kHandSize; ++slot) {
        DrawCard(g, slot);
    }
    if (g.PlayerStats.Life < 0) {
        g.PlayerStats.Life = 0;
    }
    g.Host->QueueStartMessage(g.PlayerStats);

    g.Host->SetLeaveButtonVisible(false);
    g.BattleOver = false;
    g.CardPlayed = false;

    g.Host->RedrawBattle();
    g.Host->ShowBattleScreen();
}

void DrawCard(GameState& g, int slot) {
    const int r = RandomInt(g, 1, kDeckSize);
    g.Hand[static_cast<std::size_t>(slot - 1)] = g.Deck[static_cast<std::size_t>(r - 1)];
}

void PlayCard(GameState& g, int slot) {
    if (!g.MyTurn || g.BattleOver || slot < 1 || slot > kHandSize) {
        return;
    }
    // A name no entry carries is refused like an unaffordable card, not judged by whatever
    // the previous play left in CardPlayed.
    g.CardPlayed = false;
    // The name is read once, before any entry resolves: the hand slot may be redrawn after.
    const std::string& name = g.Hand[static_cast<std::size_t>(slot - 1)];
    ForEachCardNamed(g.CardCatalogue, name, [&g](const TSvoystvaKart& entry) { ResolveCard(g, entry); });
    if (g.CardPlayed) {
        DrawCard(g, slot);
        g.Host->RedrawBattle();
    }
}

void EndTurn(GameState& g) {
    if (g.BattleOver) {
        return;
    }
    if (g.PlayerStats.Life < 0) {
        g.PlayerStats.Life = 0;
    }
    if (g.OpponentStats.Life < 0) {
        g.OpponentStats.Life = 0;
    }
    g.MyTurn = false;
    // The turn message takes the send slot and goes out at once: a chat line still waiting
    // there is dropped.
    g.OutBuffer.clear();
    g.Host->SendTurnMessage(g.PlayerStats, g.OpponentStats);
    g.Host->SetEndTurnButtonVisible(false);
    CheckOutcome(g);
}

void ApplyTurnMessage(GameState& g, const std::array<std::int32_t, 36>& fields) {
    std::array<std::int32_t, TFighterStats::kCount> sender{};
    std::array<std::int32_t, TFighterStats::kCount> receiver{};
    std::copy_n(fields.begin(), TFighterStats::kCount, sender.begin());
    std::copy_n(fields.begin() + TFighterStats::kCount, TFighterStats::kCount, receiver.begin());
    g.OpponentStats = TFighterStats::FromArray(sender);
    g.PlayerStats = TFighterStats::FromArray(receiver);
    CheckOutcome(g);
    ApplyGrowth(g);
    g.MyTurn = true;
}

void ApplyStartMessage(GameState& g, const TFighterStats& senderStats) {
    // A start message late enough to find the duel settled (the host won on its first turn
    // before the opponent's opening arrived) would put back towers the verdict was given on.
    if (g.BattleOver) {
        return;
    }
    g.OpponentStats = senderStats;
}

void CheckOutcome(GameState& g) {
    // One duel, one verdict: the first condition that holds decides, and a settled duel is
    // never rewarded again.
    if (g.BattleOver) {
        return;
    }
    const Outcome outcome = JudgeTowers(g.PlayerStats, g.OpponentStats);
    if (outcome == Outcome::None) {
        return;
    }
    const bool victory = outcome == Outcome::Victory;
    g.Profile.Money += victory ? kVictoryMoney : kDefeatMoney;
    g.Host->SetLeaveButtonVisible(true);
    g.Host->CloseDuelLink();
    g.Host->ArenaDuelSettled();
    if (victory) {
        ++g.Profile.Wins;
    } else {
        ++g.Profile.Losses;
    }
    // A failed save must not leave the duel open to a second verdict: finish settling, then
    // let the error reach the player.
    std::exception_ptr saveError;
    try {
        g.Host->SaveProfile();
    } catch (...) {
        saveError = std::current_exception();
    }
    g.Host->ShowCity();
    g.BattleOver = true;
    if (saveError) {
        std::rethrow_exception(saveError);
    }
}

void LeaveBattle(GameState& g) {
    g.Host->ParkBattleScreen();
}

void GoToCity(GameState& g) {
    g.Host->BringCityToFront();
}

} // namespace zel
