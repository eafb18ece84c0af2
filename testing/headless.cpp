/*
 * Plays a duel between two HeadlessSide objects inside one process. RunHeadlessDuel clears both
 * outboxes, starts both battles and hands each side the other's start message straight from
 * OutBuffer. It then alternates strategy turns, host first. After each turn DeliverTurnMessages
 * drains the mover's outbox into the other side's GameState and gives each string back to the
 * sender's spare pool.
 */
#include "testing/headless.h"

#include "battle/strategy.h"
#include "battle/turncycle.h"
#include "duel/codec.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zel {

void DeliverTurnMessages(HeadlessSide& from, HeadlessSide& to) {
    while (!from.host.outbox.empty()) {
        std::string text = std::move(from.host.outbox.front());
        from.host.outbox.pop_front();
        // Only texts with the turn prefix are decoded; any other text yields no fields and is
        // dropped.
        const std::optional<std::array<std::int32_t, 36>> fields =
            text.starts_with(kTurnPrefix) ? DecodeTurnMessage(text) : std::nullopt;
        from.host.Recycle(std::move(text));
        if (fields) {
            ApplyTurnMessage(to.g, *fields);
        }
    }
}

int RunHeadlessDuel(HeadlessSide& host, HeadlessSide& joiner, int maxTurns,
                    const std::function<void(HeadlessSide&, const TSvoystvaKart&)>& onPlayed) {
    host.host.outbox.clear();
    joiner.host.outbox.clear();
    host.g.MyTurn = true;
    joiner.g.MyTurn = false;
    StartBattle(host.g);
    StartBattle(joiner.g);
    // The poll loop would send each start message on its next tick.
    ApplyStartMessage(joiner.g, *DecodeStartMessage(host.g.OutBuffer));
    ApplyStartMessage(host.g, *DecodeStartMessage(joiner.g.OutBuffer));
    host.g.OutBuffer.clear();
    joiner.g.OutBuffer.clear();

    int turns = 0;
    HeadlessSide* mover = &host;
    HeadlessSide* other = &joiner;
    // Ends once both sides report BattleOver, or at maxTurns; with maxTurns 0 it returns 0 after
    // only starting the battles.
    while (!(host.g.BattleOver && joiner.g.BattleOver) && turns < maxTurns) {
        HeadlessSide& m = *mover;
        if (onPlayed) {
            PlayStrategyTurn(m.g, m.strength, m.hand,
                             [&m, &onPlayed](const TSvoystvaKart& card) { onPlayed(m, card); });
        } else {
            PlayStrategyTurn(m.g, m.strength, m.hand);
        }
        ++turns;
        DeliverTurnMessages(*mover, *other);
        std::swap(mover, other);
    }
    return turns;
}

} // namespace zel
