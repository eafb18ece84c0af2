#pragma once
// The 18 stats of one side of a duel. Their order is part of three formats (the card
// definition line, the duel messages and the profile file), so index access follows it.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zel {

struct TFighterStats {
    std::int32_t Life = 0;
    std::int32_t Mana = 0;
    std::int32_t Stone = 0;
    std::int32_t Creatures = 0;
    std::int32_t Defense1 = 0;   // percent of an incoming attack absorbed
    std::int32_t Defense2 = 0;   // points taken off an incoming attack
    std::int32_t AntiAttack = 0; // percent of an incoming attack struck back at the attacker
    std::int32_t ManaGrowth = 0;
    std::int32_t StoneGrowth = 0;
    std::int32_t CreatureGrowth = 0;
    std::int32_t Defense1Growth = 0;
    std::int32_t Defense2Growth = 0;
    std::int32_t AntiAttackGrowth = 0;
    std::int32_t LifeGrowth = 0;
    std::int32_t Vampirism1 = 0; // percent of an own attack added to own Life
    std::int32_t Vampirism1Growth = 0;
    std::int32_t Vampirism2 = 0; // points added to own Life by an own attack greater than this
    std::int32_t Vampirism2Growth = 0;

    static constexpr int kCount = 18;

    std::int32_t& operator[](int index) { return this->*kOrder[static_cast<std::size_t>(index)]; }
    const std::int32_t& operator[](int index) const { return this->*kOrder[static_cast<std::size_t>(index)]; }

    // The 18 values in their order, and back: the members are declared in that order with
    // nothing between them (checked below), so this is a plain copy.
    std::array<std::int32_t, kCount> ToArray() const { return std::bit_cast<std::array<std::int32_t, kCount>>(*this); }
    static TFighterStats FromArray(const std::array<std::int32_t, kCount>& values) {
        return std::bit_cast<TFighterStats>(values);
    }

    bool operator==(const TFighterStats&) const = default;

  private:
    static constexpr std::array<std::int32_t TFighterStats::*, kCount> kOrder = {
        &TFighterStats::Life,
        &TFighterStats::Mana,
        &TFighterStats::Stone,
        &TFighterStats::Creatures,
        &TFighterStats::Defense1,
        &TFighterStats::Defense2,
        &TFighterStats::AntiAttack,
        &TFighterStats::ManaGrowth,
        &TFighterStats::StoneGrowth,
        &TFighterStats::CreatureGrowth,
        &TFighterStats::Defense1Growth,
        &TFighterStats::Defense2Growth,
        &TFighterStats::AntiAttackGrowth,
        &TFighterStats::LifeGrowth,
        &TFighterStats::Vampirism1,
        &TFighterStats::Vampirism1Growth,
        &TFighterStats::Vampirism2,
        &TFighterStats::Vampirism2Growth,
    };
};

static_assert(sizeof(TFighterStats) == TFighterStats::kCount * sizeof(std::int32_t));
static_assert(offsetof(TFighterStats, Creatures) == 3 * sizeof(std::int32_t));
static_assert(offsetof(TFighterStats, AntiAttack) == 6 * sizeof(std::int32_t));
static_assert(offsetof(TFighterStats, LifeGrowth) == 13 * sizeof(std::int32_t));
static_assert(offsetof(TFighterStats, Vampirism2Growth) == 17 * sizeof(std::int32_t));

// Names of the stats in their order, as the source code spells them.
inline constexpr std::array<const char*, TFighterStats::kCount> kStatNames = {
    "Life",
    "Mana",
    "Stone",
    "Creatures",
    "Defense1",
    "Defense2",
    "AntiAttack",
    "ManaGrowth",
    "StoneGrowth",
    "CreatureGrowth",
    "Defense1Growth",
    "Defense2Growth",
    "AntiAttackGrowth",
    "LifeGrowth",
    "Vampirism1",
    "Vampirism1Growth",
    "Vampirism2",
    "Vampirism2Growth",
};

} // namespace zel
