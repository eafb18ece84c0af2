// Card resolution, whole headless duels and the strategy's choices: the rules must never be
// what slows a duel down, and no strength may keep a player waiting.

#include "account/profilefiles.h"
#include "account/registration.h"
#include "battle/kartprocedure.h"
#include "testing/headlessduel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <vector>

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
    state.counters["duels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/duel"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeHeadlessDuel);

// Both sides loaded with the shipped cards and one of the two starting decks each, as
// zelluria-sim loads them.
void LoadShippedSides(HeadlessSide& a, HeadlessSide& b) {
    const char* decks[] = {ZELLURIA_SOURCE_DIR "/tools/sim/decks/stroitel.txt",
                           ZELLURIA_SOURCE_DIR "/tools/sim/decks/polkovodec.txt"};
    int n = 0;
    for (HeadlessSide* side : {&a, &b}) {
        LoadCardCatalogue(side->g.CardCatalogue, ZELLURIA_SOURCE_DIR "/data/svoystvakart.ini");
        ReadDeckFile(side->g.Deck, decks[n++]);
    }
}

// What zelluria-sim does per duel with the middle strength on the shipped cards and the
// starting decks: fresh starting profiles, one generator per side for the whole run, hosts
// alternating, every played card counted.
void BM_WholeShippedDuel(benchmark::State& state) {
    HeadlessSide a;
    HeadlessSide b;
    LoadShippedSides(a, b);
    a.strength = b.strength = StrategyStrength::Middle;
    a.g.Rng.seed(1000003u);
    b.g.Rng.seed(1000004u);
    std::array<std::int64_t, kCardKinds> plays{};
    const auto count = [&plays](HeadlessSide& side, const TSvoystvaKart& card) {
        ++plays[static_cast<std::size_t>(&card - side.g.CardCatalogue.data())];
    };
    std::int64_t turns = 0;
    bool aHosts = true;
    for (auto _ : state) {
        a.g.Profile = StartingProfile();
        b.g.Profile = StartingProfile();
        turns += aHosts ? RunHeadlessDuel(a, b, kHeadlessTurnLimit, count)
                        : RunHeadlessDuel(b, a, kHeadlessTurnLimit, count);
        aHosts = !aHosts;
        benchmark::DoNotOptimize(a.g.Profile);
    }
    benchmark::DoNotOptimize(plays);
    state.counters["duels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/duel"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeShippedDuel);

// One choice of a card at each strength, on positions taken from shipped duels played at that
// strength. Each position is searched as if the turn had just begun (the most plays still
// ahead: the longest search). Every choice is timed alone; the counters give the median and
// the longest in microseconds.
struct Position {
    TFighterStats player;
    TFighterStats opponent;
    THeard hand;
};

std::vector<Position> PositionsOf(StrategyStrength strength) {
    HeadlessSide a;
    HeadlessSide b;
    LoadShippedSides(a, b);
    a.strength = b.strength = strength;
    a.g.Rng.seed(7);
    b.g.Rng.seed(8);
    std::vector<Position> positions;
    const auto keep = [&positions](HeadlessSide& side, const TSvoystvaKart&) {
        if (side.g.MyTurn && !side.g.BattleOver) {
            positions.push_back({side.g.PlayerStats, side.g.OpponentStats, side.g.Hand});
        }
    };
    for (int duel = 0; duel < 400; ++duel) {
        a.g.Profile = StartingProfile();
        b.g.Profile = StartingProfile();
        RunHeadlessDuel(duel % 2 == 0 ? a : b, duel % 2 == 0 ? b : a, kHeadlessTurnLimit, keep);
    }
    return positions;
}

// The thread's own processor time, for the longest choice: a choice is not made longer by
// another program taking the core meanwhile. Reading this clock costs a microsecond or two,
// counted in; the median is taken with the steady clock, which costs next to nothing.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_StrategyMove(benchmark::State& state) {
    const auto strength = static_cast<StrategyStrength>(state.range(0));
    const std::vector<Position> positions = PositionsOf(strength);
    HeadlessSide side;
    HeadlessSide unused;
    LoadShippedSides(side, unused);
    std::vector<double> micros;
    double longest = 0;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t next = 0;
    for (auto _ : state) {
        const Position& at = positions[next++ % positions.size()];
        side.g.PlayerStats = at.player;
        side.g.OpponentStats = at.opponent;
        side.g.Hand = at.hand;
        const double cpuStart = ThreadMicros();
        const auto start = std::chrono::steady_clock::now();
        const int slot = ChooseCardSlot(side.g, 0, strength);
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = ThreadMicros();
        benchmark::DoNotOptimize(slot);
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        longest = std::max(longest, cpuEnd - cpuStart);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["max_us"] = longest;
}
// Every position of 400 duels once, or close to it.
BENCHMARK(BM_StrategyMove)->DenseRange(1, 3)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The longest search there can be: six different cards, none ending the turn, all affordable
// several times over, the whole turn ahead.
void BM_StrategyMoveRichestHand(benchmark::State& state) {
    const auto strength = static_cast<StrategyStrength>(state.range(0));
    HeadlessSide side;
    HeadlessSide unused;
    LoadShippedSides(side, unused);
    side.g.PlayerStats = StartingProfile().BaseStats;
    side.g.PlayerStats.Mana = side.g.PlayerStats.Stone = side.g.PlayerStats.Creatures = 99;
    side.g.PlayerStats.Life = side.g.OpponentStats.Life = 50;
    std::size_t slot = 0;
    for (const auto& card : side.g.CardCatalogue) {
        if (slot < kHandSize && card.TurnMark != "t") {
            side.g.Hand[slot++] = card.Name;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChooseCardSlot(side.g, 0, strength));
    }
}
BENCHMARK(BM_StrategyMoveRichestHand)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zel
