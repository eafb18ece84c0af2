#pragma once
// The player's records and the duel's hand, as plain fixed-size structures. Their files
// belong to account/; here they are only the shapes the battle reads and rewards.

#include "battle/stats.h"

#include <array>
#include <cstdint>
#include <string>

namespace zel {

inline constexpr int kDeckSize = 20;
inline constexpr int kHandSize = 6;
inline constexpr int kInventorySlots = 30;
inline constexpr int kInventoryMaxNames = 29;
inline constexpr const char* kInventoryTerminator = ";";

struct TProfile {
    std::int32_t Money = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    TFighterStats BaseStats;
    std::string Photo;
    bool operator==(const TProfile&) const = default;
};

// Deck slots 1..20 are stored at [0..19].
using TKoloda = std::array<std::string, kDeckSize>;

// Hand slots 1..6 are stored at [0..5]; [6] (slot 7) holds the last information text.
using THeard = std::array<std::string, 7>;
inline constexpr int kInfoSlot = 7;

// Card names, then one slot holding exactly ";", then empty slots.
using TInventory = std::array<std::string, kInventorySlots>;

} // namespace zel
