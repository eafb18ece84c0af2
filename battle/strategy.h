#pragma once
// A simple card-choosing strategy for sides without a player: the duel simulator and the
// headless peer share it, so a practice duel plays like the balance figures say.

#include "battle/gamestate.h"

namespace zel {

// The most plays one turn of the strategy makes; cards that cost nothing could otherwise be
// played for ever.
inline constexpr int kStrategyMaxPlaysPerTurn = 4;

// Hand slot (1..6) of the card the strategy would play next, or 0 to end the turn.
int ChooseCardSlot(const GameState& g, int playsThisTurn);

// Plays this side's whole turn with the strategy, then ends it (unless a card ended it).
void PlayStrategyTurn(GameState& g);

} // namespace zel
