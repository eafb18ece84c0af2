#include "battle/strategy.h"

#include "battle/kartprocedure.h"
#include "battle/turncycle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zel {

namespace {

constexpr double kSettled = 1e6;

// Worth of one point of each stat, in points of the opponent's tower.
struct Weights {
    double ownLife;
    double opponentLife;
    double resource;
    double growth;
    double defense1; // per percent, up to a full block
    double defense2;
    double antiAttack; // per percent
    double lifeGrowth;
    double defense1Growth;
    double defense2Growth;
    double antiAttackGrowth;
    double vampirism1;
    double vampirism1Growth;
    double vampirism2;
    double vampirism2Growth;
};

// Growth is worth what it brings over a handful of turns; defences what they save against a
// middling attack.
constexpr Weights kMiddleWeights{1.0, 1.4, 0.45, 3.5, 0.22, 2.2, 0.12, 7.0, 1.4, 9.0, 1.0, 0.12, 0.9, 1.6, 7.0};

// The beginner sees the towers and what is in store, nothing that pays off later.
constexpr Weights kWeakWeights{1.0, 1.4, 0.45, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

// Measured with the simulator against the middle strength: the tower ahead of the opponent's
// and the store spent rather than kept; a whole turn's plan makes up for the rest.
constexpr Weights kStrongWeights{1.0, 0.49, 0.225, 3.5, 0.22, 2.2, 0.12, 7.0, 0.7, 9.0, 1.0, 0.12, 0.9, 1.6, 7.0};

// A store beyond what the dearest cards cost buys nothing more.
constexpr int kUsefulStore = 40;

// With nothing worth playing the strategy still plays the least harmful card: a hand of cards
// it never wants would otherwise stay in the hand for the rest of the duel.
constexpr double kCycleTolerance = -2.5;

// A card that ends the turn must bring this much more than the best ordinary card before it
// is played ahead of it: it gives up the rest of the turn.
constexpr double kEndTurnMargin = 0.5;

int MaxPlays(StrategyStrength strength) {
    switch (strength) {
    case StrategyStrength::Weak:
        return 2; // a beginner leaves much of the store unspent
    case StrategyStrength::Middle:
        break;
    case StrategyStrength::Strong:
        return 8;
    }
    return kStrategyMaxPlaysPerTurn;
}

[[gnu::always_inline]] inline double Evaluate(const Weights& w, const TFighterStats& p, const TFighterStats& o) {
    // The tower checks in the order the outcome applies them.
    switch (JudgeTowers(p, o)) {
    case Outcome::Victory:
        return kSettled;
    case Outcome::Defeat:
        return -kSettled;
    case Outcome::None:
        break;
    }
    // Summed as a shallow tree of partial sums rather than one long chain: each addition
    // waits for the one before it, and the simulator evaluates millions of positions.
    const double towers = w.ownLife * p.Life - w.opponentLife * o.Life;
    const double store = w.resource * (std::clamp(p.Mana, 0, kUsefulStore) + std::clamp(p.Stone, 0, kUsefulStore) +
                                       std::clamp(p.Creatures, 0, kUsefulStore));
    const double growth = w.growth * (p.ManaGrowth + p.StoneGrowth + p.CreatureGrowth);
    const double defences = (w.defense1 * std::clamp(p.Defense1, 0, 100) + w.defense2 * p.Defense2) +
                            (w.antiAttack * std::clamp(p.AntiAttack, 0, 100) + w.antiAttackGrowth * p.AntiAttackGrowth);
    const double growths =
        (w.lifeGrowth * p.LifeGrowth + w.defense1Growth * p.Defense1Growth) + w.defense2Growth * p.Defense2Growth;
    const double vampirism = (w.vampirism1 * p.Vampirism1 + w.vampirism1Growth * p.Vampirism1Growth) +
                             (w.vampirism2 * p.Vampirism2 + w.vampirism2Growth * p.Vampirism2Growth);
    return ((towers + store) + (growth + defences)) + (growths + vampirism);
}

using HandCards = std::array<const TSvoystvaKart*, kHandSize>;

HandCards LookUpHand(const GameState& g) {
    HandCards cards{};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i] = FindCard(g.CardCatalogue, g.Hand[i]);
    }
    return cards;
}

// One card at a time: the best gain now, a turn-ending card only when it clearly beats the
// rest.
int ChooseGreedy(const GameState& g, const HandCards& cards, const Weights& w) {
    const double now = Evaluate(w, g.PlayerStats, g.OpponentStats);
    int bestPlain = 0;
    double bestPlainGain = 0.0;
    int bestEnding = 0;
    double bestEndingGain = 0.0;
    int leastHarm = 0;
    double leastHarmGain = kCycleTolerance;
    // The slots worth trying, found before any is tried: an affordable card with no copy of it
    // in an earlier slot (a second copy gains what the first did; the first keeps the choice).
    // Copies are told by a bit per catalogue entry rather than by comparing pairs.
    static_assert(kCardKinds <= 64);
    std::uint64_t seen = 0;
    unsigned tries = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const TSvoystvaKart* card = cards[i];
        if (card == nullptr) {
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << (card - g.CardCatalogue.data());
        const bool copy = (seen & bit) != 0;
        seen |= bit;
        tries |= static_cast<unsigned>(CanAfford(g.PlayerStats, *card) & !copy) << i;
    }
    for (; tries != 0; tries &= tries - 1) {
        const int slot = std::countr_zero(tries) + 1;
        const TSvoystvaKart* card = cards[static_cast<std::size_t>(slot - 1)];
        TFighterStats p = g.PlayerStats;
        TFighterStats o = g.OpponentStats;
        ApplyCardToStats(p, o, *card);
        const double gain = Evaluate(w, p, o) - now;
        if (gain > leastHarmGain) {
            leastHarmGain = gain;
            leastHarm = slot;
        }
        if (EndsTurn(*card)) {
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

// The strong strength: a search over every order of the cards in hand for the rest of this
// turn, each line judged where it leaves this side at the start of its next turn (both sides'
// growth applied). Cards drawn during the turn are unknown until drawn; the search runs again
// after every play.
class TurnPlanner {
  public:
    TurnPlanner(const HandCards& cards, int playsLeft) : cards_(cards), playsLeft_(playsLeft) {}

    int Choose(const TFighterStats& p, const TFighterStats& o) {
        Search(p, o, 0, 0, 0);
        // As the middle strength does, a hand of cards none worth playing still turns over.
        if (bestFirst_ == 0 && bestPlayFirst_ != 0 && bestPlayValue_ > stopValue_ + kCycleTolerance) {
            return bestPlayFirst_;
        }
        return bestFirst_;
    }

  private:
    // `first` is the slot (1..6) the line started with, 0 for the line that plays nothing.
    void Search(const TFighterStats& p, const TFighterStats& o, unsigned used, int depth, int first) {
        // Of two winning lines the shorter one: the win is then taken before anything else.
        const double stop = Judge(p, o);
        Consider(stop >= kSettled / 2 ? stop - depth : stop, first);
        if (depth >= playsLeft_ || stop >= kSettled / 2) {
            return;
        }
        for (int i = 0; i < kHandSize; ++i) {
            const TSvoystvaKart* card = cards_[static_cast<std::size_t>(i)];
            if (card == nullptr || (used & (1u << i)) != 0 || !CanAfford(p, *card) || CopyBefore(i, used)) {
                continue;
            }
            TFighterStats p2 = p;
            TFighterStats o2 = o;
            ApplyCardToStats(p2, o2, *card);
            const int start = first == 0 ? i + 1 : first;
            if (EndsTurn(*card)) {
                const double value = Judge(p2, o2);
                Consider(value >= kSettled / 2 ? value - (depth + 1) : value, start);
            } else {
                Search(p2, o2, used | (1u << i), depth + 1, start);
            }
        }
    }

    // An unplayed copy of the same card in an earlier slot leads to the very same lines.
    bool CopyBefore(int i, unsigned used) const {
        for (int j = 0; j < i; ++j) {
            if ((used & (1u << j)) == 0 && cards_[static_cast<std::size_t>(j)] == cards_[static_cast<std::size_t>(i)]) {
                return true;
            }
        }
        return false;
    }

    void Consider(double value, int first) {
        if (first == 0) {
            stopValue_ = value;
        } else if (value > bestPlayValue_) {
            bestPlayValue_ = value;
            bestPlayFirst_ = first;
        }
        if (value > bestValue_) {
            bestValue_ = value;
            bestFirst_ = first;
        }
    }

    // The end of this turn, settled there or seen from the start of the next own turn.
    static double Judge(const TFighterStats& pEnd, const TFighterStats& oEnd) {
        const double now = Evaluate(kStrongWeights, pEnd, oEnd);
        if (now >= kSettled / 2 || now <= -kSettled / 2) {
            return now;
        }
        TFighterStats p = pEnd;
        TFighterStats o = oEnd;
        ApplyGrowth(o);
        ApplyGrowth(p);
        return Evaluate(kStrongWeights, p, o);
    }

    HandCards cards_;
    int playsLeft_;
    double bestValue_ = -2 * kSettled;
    int bestFirst_ = 0;
    double stopValue_ = 0;
    double bestPlayValue_ = -2 * kSettled;
    int bestPlayFirst_ = 0;
};

} // namespace

std::optional<StrategyStrength> ParseStrategyStrength(std::string_view text) {
    if (text == "1") {
        return StrategyStrength::Weak;
    }
    if (text == "2") {
        return StrategyStrength::Middle;
    }
    if (text == "3") {
        return StrategyStrength::Strong;
    }
    return std::nullopt;
}

bool PreviewCard(const TFighterStats& player, const TFighterStats& opponent, const TSvoystvaKart& card,
                 TFighterStats& p, TFighterStats& o) {
    p = player;
    o = opponent;
    return ApplyCardToStats(p, o, card);
}

double EvaluatePosition(const TFighterStats& p, const TFighterStats& o) {
    return Evaluate(kMiddleWeights, p, o);
}

namespace {

int ChooseFromHand(const GameState& g, const HandCards& cards, int playsThisTurn, StrategyStrength strength) {
    if (playsThisTurn >= MaxPlays(strength)) {
        return 0;
    }
    switch (strength) {
    case StrategyStrength::Weak:
        return ChooseGreedy(g, cards, kWeakWeights);
    case StrategyStrength::Middle:
        break;
    case StrategyStrength::Strong:
        return TurnPlanner(cards, MaxPlays(strength) - playsThisTurn).Choose(g.PlayerStats, g.OpponentStats);
    }
    return ChooseGreedy(g, cards, kMiddleWeights);
}

} // namespace

int ChooseCardSlot(const GameState& g, int playsThisTurn, StrategyStrength strength) {
    return ChooseFromHand(g, LookUpHand(g), playsThisTurn, strength);
}

namespace {

const TSvoystvaKart* HandCard(const GameState& g, StrategyHand& hand, std::size_t slot) {
    const int e = hand.entries[slot];
    if (e >= 0 && e < kCardKinds && SameCardName(g.CardCatalogue[static_cast<std::size_t>(e)].Name, g.Hand[slot])) {
        return &g.CardCatalogue[static_cast<std::size_t>(e)];
    }
    const TSvoystvaKart* card = FindCard(g.CardCatalogue, g.Hand[slot]);
    hand.entries[slot] = card == nullptr ? -1 : static_cast<int>(card - g.CardCatalogue.data());
    return card;
}

} // namespace

void PlayStrategyTurn(GameState& g, StrategyStrength strength, StrategyHand& hand,
                      const std::function<void(const TSvoystvaKart&)>& onPlayed) {
    HandCards cards{};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i] = HandCard(g, hand, i);
    }
    for (int plays = 0; g.MyTurn && !g.BattleOver; ++plays) {
        const int slot = ChooseFromHand(g, cards, plays, strength);
        if (slot == 0) {
            break;
        }
        const std::size_t i = static_cast<std::size_t>(slot - 1);
        PlayCard(g, slot);
        if (g.CardPlayed && onPlayed) {
            onPlayed(*cards[i]);
        }
        cards[i] = HandCard(g, hand, i);
    }
    if (g.MyTurn && !g.BattleOver) {
        EndTurn(g);
    }
}

void PlayStrategyTurn(GameState& g, StrategyStrength strength,
                      const std::function<void(const std::string&)>& onPlayed) {
    StrategyHand hand;
    if (onPlayed) {
        PlayStrategyTurn(g, strength, hand, [&onPlayed](const TSvoystvaKart& card) { onPlayed(card.Name); });
    } else {
        PlayStrategyTurn(g, strength, hand);
    }
}

void PlayStrategyTurn(GameState& g, const std::function<void(const std::string&)>& onPlayed) {
    PlayStrategyTurn(g, kDefaultStrength, onPlayed);
}

} // namespace zel
