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

std::int32_t ToStat(double value) { return static_cast<std::int32_t>(value); }

// A x stat / 100 with the product in integers and the division in floating point.
double Percent(std::int64_t a, std::int32_t stat) { return static_cast<double>(a * stat) / 100.0; }

} // namespace

void ResolveCard(GameState& g, const TSvoystvaKart& card) {
    TFighterStats& p = g.PlayerStats;
    TFighterStats& o = g.OpponentStats;

    if (!CanAfford(p, card)) {
        g.CardPlayed = false;
        return;
    }

    for (int k = 0; k < TFighterStats::kCount; ++k) {
        p[k] += card.Deltas[k];
    }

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
