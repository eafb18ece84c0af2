#pragma once
// Card resolution: how a played card changes the two stat blocks, and the per-turn growth.
// Whose turn it is and whether the duel is over are the turn cycle's business, not ours.

#include "battle/gamestate.h"

#include <cmath>
#include <cstdint>

namespace zel {

// Applies `card` as played by this side: affordability, deltas, attack with both defences,
// counter-attack and both vampirisms; a "t" card then ends the turn. Sets CardPlayed.
void ResolveCard(GameState& g, const TSvoystvaKart& card);

// Steps 1 to 3 of ResolveCard on two bare stat blocks, `player` playing: affordability, deltas
// and the attack. True when the card was applied. ResolveCard is this plus the end of the turn
// for a "t" card; the strategies try cards with it on copies, sending nothing. Inline, with
// the helpers below: the strategies resolve cards by the million.
bool ApplyCardToStats(TFighterStats& player, TFighterStats& opponent, const TSvoystvaKart& card);

// Adds the growth stats of PlayerStats to their base stats.
void ApplyGrowth(TFighterStats& stats);
inline void ApplyGrowth(GameState& g) {
    ApplyGrowth(g.PlayerStats);
}

// The integer nearest to x, a half going to the even neighbour.
double NearestEven(double x);

// True when PlayerStats can pay the card's three resource costs.
bool CanAfford(const TFighterStats& player, const TSvoystvaKart& card);

// True for a card marked "t": it ends the turn once resolved.
inline bool EndsTurn(const TSvoystvaKart& card) {
    // The first character is always there to read: an empty mark holds its terminator.
    // One test of both, not two branches.
    return (static_cast<int>(card.TurnMark.size() == 1) & static_cast<int>(card.TurnMark.c_str()[0] == 't')) != 0;
}

inline double NearestEven(double x) {
    // Halves go to the even neighbour (banker's rounding), independent of the FPU mode.
    // Off the half, one select rather than two branches that a fraction can send either way.
    const double floorX = std::floor(x);
    const double diff = x - floorX;
    if (std::islessgreater(diff, 0.5)) [[likely]] {
        return diff > 0.5 ? floorX + 1.0 : floorX;
    }
    return std::fmod(floorX, 2.0) == 0.0 ? floorX : floorX + 1.0;
}

inline bool CanAfford(const TFighterStats& p, const TSvoystvaKart& card) {
    const TFighterStats& d = card.Deltas;
    // Signed and strict: a resource already below zero refuses even a card that costs nothing.
    // The three tests are all made (no short cut): cheaper than a branch the processor misjudges.
    return !((static_cast<std::int64_t>(p.Mana) < -static_cast<std::int64_t>(d.Mana)) |
             (static_cast<std::int64_t>(p.Stone) < -static_cast<std::int64_t>(d.Stone)) |
             (static_cast<std::int64_t>(p.Creatures) < -static_cast<std::int64_t>(d.Creatures)));
}

namespace detail {

inline std::int32_t ToStat(double value) {
    return static_cast<std::int32_t>(value);
}

// A x stat / 100 with the product in integers and the division in floating point.
inline double Percent(std::int64_t a, std::int32_t stat) {
    return static_cast<double>(a * stat) / 100.0;
}

} // namespace detail

[[gnu::always_inline]] inline bool ApplyCardToStats(TFighterStats& p, TFighterStats& o, const TSvoystvaKart& card) {
    using detail::Percent;
    using detail::ToStat;
    if (!CanAfford(p, card)) {
        return false;
    }

    // Field by field rather than through the indexed view: plain member sums let the compiler
    // add them in a few vector steps.
    const TFighterStats& d = card.Deltas;
    p.Life += d.Life;
    p.Mana += d.Mana;
    p.Stone += d.Stone;
    p.Creatures += d.Creatures;
    p.Defense1 += d.Defense1;
    p.Defense2 += d.Defense2;
    p.AntiAttack += d.AntiAttack;
    p.ManaGrowth += d.ManaGrowth;
    p.StoneGrowth += d.StoneGrowth;
    p.CreatureGrowth += d.CreatureGrowth;
    p.Defense1Growth += d.Defense1Growth;
    p.Defense2Growth += d.Defense2Growth;
    p.AntiAttackGrowth += d.AntiAttackGrowth;
    p.LifeGrowth += d.LifeGrowth;
    p.Vampirism1 += d.Vampirism1;
    p.Vampirism1Growth += d.Vampirism1Growth;
    p.Vampirism2 += d.Vampirism2;
    p.Vampirism2Growth += d.Vampirism2Growth;

    if (card.Attack < 0) {
        const std::int64_t a = -static_cast<std::int64_t>(card.Attack);

        const double damage = static_cast<double>(a) - Percent(a, o.Defense1) - o.Defense2;
        if (damage > 0) {
            o.Life -= ToStat(NearestEven(damage)); // an attack never heals
        }
        p.Life = ToStat(NearestEven(p.Life - Percent(a, o.AntiAttack)));
        p.Life = ToStat(NearestEven(p.Life + Percent(a, p.Vampirism1)));
        if (a > p.Vampirism2) {
            p.Life += p.Vampirism2;
        }
    }
    return true;
}

} // namespace zel
