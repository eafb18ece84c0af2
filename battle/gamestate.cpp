#include "battle/gamestate.h"

namespace zel {

int RandomInt(GameState& g, int low, int high) {
    std::uniform_int_distribution<int> pick(low, high);
    return pick(g.Rng);
}

} // namespace zel
