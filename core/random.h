#pragma once
// The one pseudo-random generator type of the program and its two uses: a uniform integer in a
// range, and the clock seed that main gives the client's generator once. Tests seed their own.

#include <random>

namespace zel {

using Random = std::mt19937;

// A uniform integer in [low, high]. Inline: every card drawn in a duel asks for one.
inline int RandomInt(Random& rng, int low, int high) {
    std::uniform_int_distribution<int> pick(low, high);
    return pick(rng);
}

// Seeds from the system clock, so that every run of the client deals differently.
void SeedFromClock(Random& rng);

} // namespace zel
