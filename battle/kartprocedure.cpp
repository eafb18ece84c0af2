#include "battle/kartprocedure.h"

#include "battle/turncycle.h"

#include <cmath>
#include <cstdint>

namespace zel {

double NearestEven(double x) {
    // Halves go to the even neighbour (banker's rounding), independent of the FPU mode.
    const double floorX = std::floor(x);
    const double diff = x - floorX;
    if (diff < 0.5) {
        return floorX;
    }
    if (diff > 0.5) {
        return floorX + 1.0;
    }
    return std::fmod(floorX, 2.0) == 0.0 ? floorX : floorX + 1.0;
}

bool CanAfford(const TFighterStats& p, const TSvoystvaKart& card) {
    const TFighterStats& d = card.Deltas;
    // Signed and strict: a resource already below zero refuses even a card that costs nothing.
    return !(static_cast<std::int64_t>(p.Mana) < -static_cast<std::int64_t>(d.Mana) ||
             static_cast<std::int64_t>(p.Stone) < -static_cast<std::int64_t>(d.Stone) ||
             static_cast<std::int64_t>(p.Creatures) < -static_cast<std::int64_t>(d.Creatures));
}

namespace {

std::int32_t ToStat(double value) {
    return static_cast<std::int32_t>(value);
}

// A x stat / 100 with the product in integers and the division in floating point.
double Percent(std::int64_t a, std::int32_t stat) {
    return static_cast<double>(a * stat) / 100.0;
}

} // namespace

bool ApplyCardToStats(TFighterStats& p, TFighterStats& o, const TSvoystvaKart& card) {
    if (!CanAfford(p, card)) {
        return false;
    }

    // Field by field rather than through the indexed view: the strategies resolve cards by the
    // million, and plain member sums let the compiler add them in a few vector steps.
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

void ResolveCard(GameState& g, const TSvoystvaKart& card) {
    if (!ApplyCardToStats(g.PlayerStats, g.OpponentStats, card)) {
        g.CardPlayed = false;
        return;
    }
    if (card.TurnMark == "t") {
        EndTurn(g);
    }
    g.CardPlayed = true;
}

void ApplyGrowth(TFighterStats& s) {
    s.Mana += s.ManaGrowth;
    s.Stone += s.StoneGrowth;
    s.Creatures += s.CreatureGrowth;
    s.Defense1 += s.Defense1Growth;
    s.Defense2 += s.Defense2Growth;
    s.AntiAttack += s.AntiAttackGrowth;
    s.Life += s.LifeGrowth;
    s.Vampirism1 += s.Vampirism1Growth;
    s.Vampirism2 += s.Vampirism2Growth;
}

} // namespace zel
