// Card resolution and whole headless duels: the rules must never be what slows a duel down.

#include "account/profilefiles.h"
#include "account/registration.h"
#include "battle/kartprocedure.h"
#include "testing/headlessduel.h"

#include <benchmark/benchmark.h>

namespace zel {
namespace {

void BM_ResolveCard(benchmark::State& state) {
    GameState g;
    TSvoystvaKart card;
    card.Deltas.Mana = -1;
    card.Deltas.Vampirism1 = 1;
    card.Attack = -7;
    g.OpponentStats.Defense1 = 10;
    g.OpponentStats.Defense2 = 1;
    g.OpponentStats.AntiAttack = 5;
    for (auto _ : state) {
        g.PlayerStats.Mana = 100;
        g.PlayerStats.Life = 50;
        g.OpponentStats.Life = 50;
        ResolveCard(g, card);
        benchmark::DoNotOptimize(g.PlayerStats);
        benchmark::DoNotOptimize(g.OpponentStats);
    }
}
BENCHMARK(BM_ResolveCard);

void BM_WholeHeadlessDuel(benchmark::State& state) {
    unsigned seed = 1;
    std::int64_t turns = 0;
    HeadlessSide a;
    HeadlessSide b;
    for (auto _ : state) {
        test::PrepareSides(a, b, seed++);
        turns += RunHeadlessDuel(a, b);
        benchmark::DoNotOptimize(a.g.Profile);
    }
    state.counters["duels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/duel"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeHeadlessDuel);

// The shipped cards and the two starting decks from the starting profile: duels as long as
// real ones.
void BM_WholeShippedDuel(benchmark::State& state) {
    HeadlessSide a;
    HeadlessSide b;
    const char* decks[] = {ZELLURIA_SOURCE_DIR "/tools/sim/decks/stroitel.txt",
                           ZELLURIA_SOURCE_DIR "/tools/sim/decks/polkovodec.txt"};
    int n = 0;
    for (HeadlessSide* side : {&a, &b}) {
        LoadCardCatalogue(side->g.CardCatalogue, ZELLURIA_SOURCE_DIR "/data/svoystvakart.ini");
        ReadDeckFile(side->g.Deck, decks[n++]);
    }
    unsigned seed = 1;
    std::int64_t turns = 0;
    for (auto _ : state) {
        for (HeadlessSide* side : {&a, &b}) {
            side->g.Profile = StartingProfile();
            side->g.Rng.seed(seed++);
        }
        turns += RunHeadlessDuel(a, b);
        benchmark::DoNotOptimize(a.g.Profile);
    }
    state.counters["duels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/duel"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeShippedDuel);

} // namespace
} // namespace zel
