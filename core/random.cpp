#include "core/random.h"

#include <chrono>

namespace zel {

int RandomInt(Random& rng, int low, int high) {
    std::uniform_int_distribution<int> pick(low, high);
    return pick(rng);
}

void SeedFromClock(Random& rng) {
    rng.seed(static_cast<Random::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
}

} // namespace zel
