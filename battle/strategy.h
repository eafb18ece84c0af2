#pragma once
// The card-choosing strategy for sides without a player: the duel simulator, the headless peer
// and a computer opponent share it, so a practice duel plays like the balance figures say.
// Three strengths. Every card is tried on copies of the two stat blocks with the battle core's
// own resolution (ApplyCardToStats, ApplyGrowth), so no strength can disagree with the rules.
//  - Weak looks at one card at a time, sees only the towers and the resources in store, and
//    plays at most two cards a turn.
//  - Middle looks at one card at a time and also values growth and defences.
//  - Strong plans the whole turn: it tries every order of the cards it holds and judges each
//    line where it would leave both sides at the start of its next turn, after both sides'
//    growth. The weights of each strength were set by measuring them against each other.

#include "battle/gamestate.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

enum class StrategyStrength { Weak = 1, Middle = 2, Strong = 3 };

// The balance figures are measured with the middle strength.
inline constexpr StrategyStrength kDefaultStrength = StrategyStrength::Middle;

// "1", "2" or "3"; anything else gives nothing.
std::optional<StrategyStrength> ParseStrategyStrength(std::string_view text);

// The most plays one turn of the middle strength makes; cards that cost nothing could
// otherwise be played for ever. The weak strength stops at two, the strong one at eight.
inline constexpr int kStrategyMaxPlaysPerTurn = 4;

// Hand slot (1..6) of the card the strategy would play next, or 0 to end the turn. Reads the
// hand, both stat blocks, the deck and the catalogue; changes nothing.
int ChooseCardSlot(const GameState& g, int playsThisTurn, StrategyStrength strength = kDefaultStrength);

// The catalogue entries of a side's hand as its last turn left them. A hand changes only by
// its own side's plays, so a side that keeps this between its turns looks up only the cards it
// drew since. An entry is trusted only while it still carries the name in the hand slot.
struct StrategyHand {
    std::array<int, kHandSize> entries{-1, -1, -1, -1, -1, -1};
};

// Plays this side's whole turn with the strategy through PlayCard, then ends it (unless a card
// ended it). `onPlayed` hears every card that was applied.
void PlayStrategyTurn(GameState& g, StrategyStrength strength, StrategyHand& hand,
                      const std::function<void(const TSvoystvaKart&)>& onPlayed = {});
void PlayStrategyTurn(GameState& g, StrategyStrength strength = kDefaultStrength,
                      const std::function<void(const std::string&)>& onPlayed = {});
void PlayStrategyTurn(GameState& g, const std::function<void(const std::string&)>& onPlayed);

// What `card` would leave of the two blocks if this side played it now; the duel is not
// touched and nothing is sent. False when it is not affordable.
bool PreviewCard(const TFighterStats& player, const TFighterStats& opponent, const TSvoystvaKart& card,
                 TFighterStats& playerAfter, TFighterStats& opponentAfter);

// The middle strength's judgement of a position from the side that holds `player`; a settled
// duel scores far beyond any open one.
double EvaluatePosition(const TFighterStats& player, const TFighterStats& opponent);

} // namespace zel
