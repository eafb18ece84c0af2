#pragma once
// A small fixture catalogue and decks for headless duels in tests and benchmarks.

#include "battle/turncycle.h"
#include "testing/headless.h"

#include <string>

namespace zel::test {

using zel::HeadlessSide;

// A small catalogue: producers, attacks of several sizes, defences, vampirism and a "t" card.
inline void FillFixtureCatalogue(TCardCatalogue& catalogue) {
    struct Row {
        const char* name;
        std::initializer_list<std::pair<int, int>> deltas;
        int attack;
        const char* mark;
    };
    const Row rows[] = {
        {"Bolt", {{1, -2}}, -4, " "},         {"Rock", {{2, -3}}, -6, " "},
        {"Horde", {{3, -5}}, -9, " "},        {"Mine", {{2, -2}, {8, 1}}, 0, " "},
        {"Well", {{1, -2}, {7, 1}}, 0, " "},  {"Den", {{3, -2}, {9, 1}}, 0, " "},
        {"Wall", {{2, -2}, {4, 10}}, 0, " "}, {"Fang", {{3, -3}, {14, 20}}, -3, " "},
        {"Build", {{2, -4}, {0, 5}}, 0, "t"},
    };
    int i = 0;
    for (const Row& row : rows) {
        TSvoystvaKart& card = catalogue[static_cast<std::size_t>(i++)];
        card = TSvoystvaKart{};
        card.Name = row.name;
        for (auto [k, v] : row.deltas) {
            card.Deltas[k] = v;
        }
        card.Attack = row.attack;
        card.TurnMark = row.mark;
    }
}

// Prepares both sides with the fixture catalogue and a deck cycling through it.
inline void PrepareSides(HeadlessSide& a, HeadlessSide& b, unsigned seed) {
    int n = 0;
    for (HeadlessSide* side : {&a, &b}) {
        FillFixtureCatalogue(side->g.CardCatalogue);
        for (int i = 0; i < kDeckSize; ++i) {
            side->g.Deck[static_cast<std::size_t>(i)] = side->g.CardCatalogue[static_cast<std::size_t>(i % 9)].Name;
        }
        side->g.Profile.BaseStats = PlaceholderOpponentStats();
        side->g.Rng.seed(seed + static_cast<unsigned>(n++));
    }
}

} // namespace zel::test
