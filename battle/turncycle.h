#pragma once
// The turn cycle of a duel: its start, drawing and playing cards, ending a turn, taking over
// the other side's turn message, and the outcome with its rewards. Screens and the duel link
// call these; what they need back goes through GameState::Host.

#include "battle/gamestate.h"

#include <array>
#include <cstdint>

namespace zel {

// Placeholder opponent block that holds until the other side's start message arrives.
TFighterStats PlaceholderOpponentStats();

void StartBattle(GameState& g);
void DrawCard(GameState& g, int slot); // slot 1..6
void PlayCard(GameState& g, int slot); // slot 1..6
void EndTurn(GameState& g);
void ApplyTurnMessage(GameState& g, const std::array<std::int32_t, 36>& fields);
void ApplyStartMessage(GameState& g, const TFighterStats& senderStats);
void CheckOutcome(GameState& g);
void LeaveBattle(GameState& g);
void GoToCity(GameState& g);

enum class Outcome { None, Victory, Defeat };

// The first of the four tower checks that holds, in their order. Inline: the strategies judge
// every position they look at.
inline Outcome JudgeTowers(const TFighterStats& player, const TFighterStats& opponent) {
    if (player.Life < 1) {
        return Outcome::Defeat;
    }
    if (player.Life > 99) {
        return Outcome::Victory;
    }
    if (opponent.Life < 1) {
        return Outcome::Victory;
    }
    if (opponent.Life > 99) {
        return Outcome::Defeat;
    }
    return Outcome::None;
}

inline constexpr int kVictoryMoney = 7;
inline constexpr int kDefeatMoney = 3;

} // namespace zel
