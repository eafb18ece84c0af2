/*
 * Resolves a card played by this side against both stat blocks, ending the turn for a "t" card,
 * and adds per-turn growth to a block.
 */
#include "battle/kartprocedure.h"

#include "battle/turncycle.h"

namespace zel {

void ResolveCard(GameState& g, const TSvoystvaKart& card) {
    if (!ApplyCardToStats(g.PlayerStats, g.OpponentStats, card)) {
        g.CardPlayed = false;
        return;
    }
    if (EndsTurn(card)) {
        EndTurn(g);
    }
    // Set only after any EndTurn call has returned.
    g.CardPlayed = true;
}

// Each growth stat is added to its base stat and is itself left unchanged.
void ApplyGrowth(TFighterStats& s) {
    s.Mana += s.ManaGrowth;
    s.Stone += s.StoneGrowth;
    s.Creatures += s.CreatureGrowth;
    s.Defense1 += s.Defense1Growth;
    s.Defense2 += s.Defense2Growth;
    s.AntiAttack += s.AntiAttackGrowth;
    s.Life += s.LifeGrowth;
    s.Vampirism1 += s.Vampirism1Growth;
    s.Vampirism2 += s.Vampirism2Growth;
}

} // namespace zel
