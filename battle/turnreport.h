#pragma once
// What one turn changed on both sides, figure by figure: the battle screen marks these for a
// few seconds after the opponent's turn message arrives, and the duel log writes them down.

#include "battle/stats.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zel {

struct StatChange {
    int stat = 0; // index in the stats' order (TFighterStats::operator[])
    std::int32_t before = 0;
    std::int32_t after = 0;
    std::int32_t Delta() const { return after - before; }
    bool operator==(const StatChange&) const = default;
};

struct TurnChanges {
    std::vector<StatChange> own;      // this side's figures that changed, in stat order
    std::vector<StatChange> opponent; // the other side's
    bool Empty() const { return own.empty() && opponent.empty(); }
    // The change of one stat of one side, or 0 when it stayed.
    std::int32_t OwnDelta(int stat) const;
    std::int32_t OpponentDelta(int stat) const;
};

TurnChanges CompareTurn(const TFighterStats& ownBefore, const TFighterStats& opponentBefore,
                        const TFighterStats& ownAfter, const TFighterStats& opponentAfter);

// The changes a received turn message makes: its first block is the sender's own (our
// opponent's), its second the sender's view of us. Compared with what this side held before
// the message, before this side's growth, so only the opponent's doing shows.
TurnChanges CompareTurnMessage(const TFighterStats& ownBefore, const TFighterStats& opponentBefore,
                               const std::array<std::int32_t, 36>& fields);

} // namespace zel
