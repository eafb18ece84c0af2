/*
 * Gives the RandomInt overload for a GameState, drawing from its one Rng.
 */
#include "battle/gamestate.h"

namespace zel {

int RandomInt(GameState& g, int low, int high) {
    return RandomInt(g.Rng, low, high);
}

} // namespace zel
