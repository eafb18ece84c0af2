#include "core/random.h"

#include <chrono>

namespace zel {

// The clock's tick count, converted to the generator's seed type.
void SeedFromClock(Random& rng) {
    rng.seed(static_cast<Random::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
}

} // namespace zel
