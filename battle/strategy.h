#pragma once
// A simple card-choosing strategy for sides without a player: the duel simulator and the
// headless peer share it, so a practice duel plays like the balance figures say.
// It looks one card ahead: each affordable card is tried on copies of the two stat blocks and
// scored by how much nearer it brings either tower to its end, plus what its growth is worth.

#include "battle/gamestate.h"

#include <functional>
#include <string>

namespace zel {

// The most plays one turn of the strategy makes; cards that cost nothing could otherwise be
// played for ever.
inline constexpr int kStrategyMaxPlaysPerTurn = 4;

// Hand slot (1..6) of the card the strategy would play next, or 0 to end the turn.
int ChooseCardSlot(const GameState& g, int playsThisTurn);

// Plays this side's whole turn with the strategy, then ends it (unless a card ended it).
void PlayStrategyTurn(GameState& g);

// The same turn, reporting the name of every card that was applied (for play statistics).
void PlayStrategyTurn(GameState& g, const std::function<void(const std::string&)>& onPlayed);

// What `card` would leave of the two blocks if this side played it now, worked out by card
// resolution on a scratch duel; the real duel is not touched. False when it is not affordable.
bool PreviewCard(const TFighterStats& player, const TFighterStats& opponent, const TSvoystvaKart& card,
                 TFighterStats& playerAfter, TFighterStats& opponentAfter);

// The strategy's judgement of a position from the side that holds `player`; a settled duel
// scores far beyond any open one.
double EvaluatePosition(const TFighterStats& player, const TFighterStats& opponent);

} // namespace zel
