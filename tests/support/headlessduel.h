#pragma once
// Two headless sides in one process, each side's turn message handed straight to the other.
// Shared by the battle tests and the duel benchmark; tools have their own driver.

#include "battle/strategy.h"
#include "battle/turncycle.h"
#include "duel/codec.h"

#include <deque>
#include <string>

namespace zel::test {

// A small catalogue: producers, attacks of several sizes, defences, vampirism and a "t" card.
inline void FillFixtureCatalogue(TCardCatalogue& catalogue) {
    struct Row {
        const char* name;
        std::initializer_list<std::pair<int, int>> deltas;
        int attack;
        const char* mark;
    };
    const Row rows[] = {
        {"Bolt", {{1, -2}}, -4, " "},
        {"Rock", {{2, -3}}, -6, " "},
        {"Horde", {{3, -5}}, -9, " "},
        {"Mine", {{2, -2}, {8, 1}}, 0, " "},
        {"Well", {{1, -2}, {7, 1}}, 0, " "},
        {"Den", {{3, -2}, {9, 1}}, 0, " "},
        {"Wall", {{2, -2}, {4, 10}}, 0, " "},
        {"Fang", {{3, -3}, {14, 20}}, -3, " "},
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

class QueueHost : public NullBattleHost {
public:
    std::deque<std::string> outbox;
    int saves = 0;
    int closes = 0;
    void SendToPeer(const std::string& text) override { outbox.push_back(text); }
    void SaveProfile() override { ++saves; }
    void CloseDuelLink() override { ++closes; }
};

struct HeadlessSide {
    GameState g;
    QueueHost host;
    HeadlessSide() { g.SetHost(&host); }
};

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

inline void Deliver(HeadlessSide& from, HeadlessSide& to) {
    while (!from.host.outbox.empty()) {
        const std::string text = std::move(from.host.outbox.front());
        from.host.outbox.pop_front();
        if (const auto fields = DecodeTurnMessage(text); fields && text.starts_with(kTurnPrefix)) {
            ApplyTurnMessage(to.g, *fields);
        }
    }
}

// Runs a whole duel with `host` moving first; returns the number of turns played.
inline int RunHeadlessDuel(HeadlessSide& host, HeadlessSide& joiner, int maxTurns = 1000) {
    host.g.MyTurn = true;
    joiner.g.MyTurn = false;
    StartBattle(host.g);
    StartBattle(joiner.g);
    // The poll loop would send the start messages on its next tick.
    ApplyStartMessage(joiner.g, *DecodeStartMessage(host.g.OutBuffer));
    ApplyStartMessage(host.g, *DecodeStartMessage(joiner.g.OutBuffer));
    host.g.OutBuffer.clear();
    joiner.g.OutBuffer.clear();

    int turns = 0;
    HeadlessSide* mover = &host;
    HeadlessSide* other = &joiner;
    while (!(host.g.BattleOver && joiner.g.BattleOver) && turns < maxTurns) {
        PlayStrategyTurn(mover->g);
        ++turns;
        Deliver(*mover, *other);
        std::swap(mover, other);
    }
    return turns;
}

} // namespace zel::test
