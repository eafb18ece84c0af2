/*
 * Compares stat blocks figure by figure and keeps only the figures that differ. CompareTurn does
 * this for both sides. CompareTurnMessage first splits a received turn message into its two
 * blocks, and the deltas are looked up from those lists.
 */
#include "battle/turnreport.h"

#include <algorithm>

namespace zel {
namespace {

// Walks every index in order, so changes come out in stat order; equal blocks give an empty
// vector.
std::vector<StatChange> Compare(const TFighterStats& before, const TFighterStats& after) {
    std::vector<StatChange> changes;
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        if (before[i] != after[i]) {
            changes.push_back({i, before[i], after[i]});
        }
    }
    return changes;
}

std::int32_t DeltaOf(const std::vector<StatChange>& changes, int stat) {
    const auto it =
        std::find_if(changes.begin(), changes.end(), [stat](const StatChange& c) { return c.stat == stat; });
    // A stat missing from the list did not change, so its delta is 0.
    return it == changes.end() ? 0 : it->Delta();
}

} // namespace

std::int32_t TurnChanges::OwnDelta(int stat) const {
    return DeltaOf(own, stat);
}

std::int32_t TurnChanges::OpponentDelta(int stat) const {
    return DeltaOf(opponent, stat);
}

TurnChanges CompareTurn(const TFighterStats& ownBefore, const TFighterStats& opponentBefore,
                        const TFighterStats& ownAfter, const TFighterStats& opponentAfter) {
    return {Compare(ownBefore, ownAfter), Compare(opponentBefore, opponentAfter)};
}

TurnChanges CompareTurnMessage(const TFighterStats& ownBefore, const TFighterStats& opponentBefore,
                               const std::array<std::int32_t, 36>& fields) {
    TFighterStats sender;
    TFighterStats receiver;
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        sender[i] = fields[static_cast<std::size_t>(i)];
        receiver[i] = fields[static_cast<std::size_t>(i + TFighterStats::kCount)];
    }
    // The receiver block holds this side's new figures and the sender block the opponent's, hence
    // the swapped order.
    return CompareTurn(ownBefore, opponentBefore, receiver, sender);
}

} // namespace zel
