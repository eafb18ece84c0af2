#pragma once
// Card resolution: how a played card changes the two stat blocks, and the per-turn growth.
// Whose turn it is and whether the duel is over are the turn cycle's business, not ours.

#include "battle/gamestate.h"

namespace zel {

// Applies `card` as played by this side: affordability, deltas, attack with both defences,
// counter-attack and both vampirisms; a "t" card then ends the turn. Sets CardPlayed.
void ResolveCard(GameState& g, const TSvoystvaKart& card);

// Steps 1 to 3 of ResolveCard on two bare stat blocks, `player` playing: affordability, deltas
// and the attack. True when the card was applied. ResolveCard is this plus the end of the turn
// for a "t" card; the strategies try cards with it on copies, sending nothing.
bool ApplyCardToStats(TFighterStats& player, TFighterStats& opponent, const TSvoystvaKart& card);

// Adds the growth stats of PlayerStats to their base stats.
void ApplyGrowth(TFighterStats& stats);
inline void ApplyGrowth(GameState& g) {
    ApplyGrowth(g.PlayerStats);
}

// The integer nearest to x, a half going to the even neighbour.
double NearestEven(double x);

// True when PlayerStats can pay the card's three resource costs.
bool CanAfford(const TFighterStats& player, const TSvoystvaKart& card);

} // namespace zel
