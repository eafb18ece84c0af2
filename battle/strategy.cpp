#include "battle/strategy.h"

#include "battle/kartprocedure.h"
#include "battle/turncycle.h"

namespace zel {

int ChooseCardSlot(const GameState& g, int playsThisTurn) {
    if (playsThisTurn >= kStrategyMaxPlaysPerTurn) {
        return 0;
    }
    int best = 0;
    int bestScore = 0;
    for (int slot = 1; slot <= kHandSize; ++slot) {
        const TSvoystvaKart* card = FindCard(g.CardCatalogue, g.Hand[static_cast<std::size_t>(slot - 1)]);
        if (card == nullptr || !CanAfford(g.PlayerStats, *card)) {
            continue;
        }
        int score = 1 - card->Attack * 2;
        for (int k = 0; k < TFighterStats::kCount; ++k) {
            score += card->Deltas[k];
        }
        if (score > bestScore) {
            bestScore = score;
            best = slot;
        }
    }
    return best;
}

void PlayStrategyTurn(GameState& g) {
    for (int plays = 0; g.MyTurn && !g.BattleOver; ++plays) {
        const int slot = ChooseCardSlot(g, plays);
        if (slot == 0) {
            break;
        }
        PlayCard(g, slot);
    }
    if (g.MyTurn && !g.BattleOver) {
        EndTurn(g);
    }
}

} // namespace zel
