#include "battle/strategy.h"

#include "battle/kartprocedure.h"
#include "battle/turncycle.h"

#include <algorithm>

namespace zel {

namespace {

constexpr double kSettled = 1e6;

// Worth of one point of each stat, in points of the opponent's tower. Growth is worth what
// it brings over a handful of turns; defences what they save against a middling attack.
constexpr double kOwnLife = 1.0;
constexpr double kOpponentLife = 1.4;
constexpr double kResource = 0.45;
constexpr int kUsefulStore = 40;
constexpr double kGrowth = 3.5;
constexpr double kDefense1 = 0.22;  // per percent, up to a full block
constexpr double kDefense2 = 2.2;
constexpr double kAntiAttack = 0.12; // per percent
constexpr double kLifeGrowth = 7.0;
constexpr double kDefense1Growth = 1.4;
constexpr double kDefense2Growth = 9.0;
constexpr double kAntiAttackGrowth = 1.0;
constexpr double kVampirism1 = 0.12;
constexpr double kVampirism1Growth = 0.9;
constexpr double kVampirism2 = 1.6;
constexpr double kVampirism2Growth = 7.0;

// With nothing worth playing the strategy still plays the least harmful card: a hand of cards
// it never wants would otherwise stay in the hand for the rest of the duel.
constexpr double kCycleTolerance = -2.5;

// A card that ends the turn must bring this much more than the best ordinary card before it
// is played ahead of it: it gives up the rest of the turn.
constexpr double kEndTurnMargin = 0.5;

} // namespace

bool PreviewCard(const TFighterStats& player, const TFighterStats& opponent, const TSvoystvaKart& card,
                 TFighterStats& p, TFighterStats& o) {
    if (!CanAfford(player, card)) {
        return false;
    }
    // The real resolution on a scratch duel with the do-nothing host, so the preview can never
    // disagree with the rules; a card that ends the turn settles only the scratch duel.
    static thread_local GameState scratch;
    scratch.PlayerStats = player;
    scratch.OpponentStats = opponent;
    scratch.MyTurn = true;
    scratch.BattleOver = false;
    ResolveCard(scratch, card);
    p = scratch.PlayerStats;
    o = scratch.OpponentStats;
    return true;
}

double EvaluatePosition(const TFighterStats& p, const TFighterStats& o) {
    // The tower checks in the order the outcome applies them.
    switch (JudgeTowers(p, o)) {
    case Outcome::Victory:
        return kSettled;
    case Outcome::Defeat:
        return -kSettled;
    case Outcome::None:
        break;
    }
    double v = kOwnLife * p.Life - kOpponentLife * o.Life;
    // A store beyond what the dearest cards cost buys nothing more.
    v += kResource * (std::clamp(p.Mana, 0, kUsefulStore) + std::clamp(p.Stone, 0, kUsefulStore) +
                      std::clamp(p.Creatures, 0, kUsefulStore));
    v += kGrowth * (p.ManaGrowth + p.StoneGrowth + p.CreatureGrowth);
    v += kDefense1 * std::clamp(p.Defense1, 0, 100) + kDefense2 * p.Defense2;
    v += kAntiAttack * std::clamp(p.AntiAttack, 0, 100);
    v += kLifeGrowth * p.LifeGrowth + kDefense1Growth * p.Defense1Growth + kDefense2Growth * p.Defense2Growth;
    v += kAntiAttackGrowth * p.AntiAttackGrowth;
    v += kVampirism1 * p.Vampirism1 + kVampirism1Growth * p.Vampirism1Growth;
    v += kVampirism2 * p.Vampirism2 + kVampirism2Growth * p.Vampirism2Growth;
    return v;
}

int ChooseCardSlot(const GameState& g, int playsThisTurn) {
    if (playsThisTurn >= kStrategyMaxPlaysPerTurn) {
        return 0;
    }
    const double now = EvaluatePosition(g.PlayerStats, g.OpponentStats);
    int bestPlain = 0;
    double bestPlainGain = 0.0;
    int bestEnding = 0;
    double bestEndingGain = 0.0;
    int leastHarm = 0;
    double leastHarmGain = kCycleTolerance;
    for (int slot = 1; slot <= kHandSize; ++slot) {
        const TSvoystvaKart* card = FindCard(g.CardCatalogue, g.Hand[static_cast<std::size_t>(slot - 1)]);
        TFighterStats p;
        TFighterStats o;
        if (card == nullptr || !PreviewCard(g.PlayerStats, g.OpponentStats, *card, p, o)) {
            continue;
        }
        const double gain = EvaluatePosition(p, o) - now;
        if (gain > leastHarmGain) {
            leastHarmGain = gain;
            leastHarm = slot;
        }
        if (card->TurnMark == "t") {
            if (gain > bestEndingGain) {
                bestEndingGain = gain;
                bestEnding = slot;
            }
        } else if (gain > bestPlainGain) {
            bestPlainGain = gain;
            bestPlain = slot;
        }
    }
    if (bestEnding != 0 && (bestPlain == 0 || bestEndingGain >= kSettled / 2 ||
                            bestEndingGain > bestPlainGain * (1.0 + kEndTurnMargin) + 4.0)) {
        return bestEnding;
    }
    if (bestPlain == 0) {
        return leastHarm;
    }
    return bestPlain;
}

void PlayStrategyTurn(GameState& g, const std::function<void(const std::string&)>& onPlayed) {
    for (int plays = 0; g.MyTurn && !g.BattleOver; ++plays) {
        const int slot = ChooseCardSlot(g, plays);
        if (slot == 0) {
            break;
        }
        const std::string name = g.Hand[static_cast<std::size_t>(slot - 1)];
        PlayCard(g, slot);
        if (g.CardPlayed && onPlayed) {
            onPlayed(name);
        }
    }
    if (g.MyTurn && !g.BattleOver) {
        EndTurn(g);
    }
}

void PlayStrategyTurn(GameState& g) { PlayStrategyTurn(g, nullptr); }

} // namespace zel
