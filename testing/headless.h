#pragma once
// Two sides of a duel in one process, without a link: each side's turn message is handed
// straight to the other, as the poll loop and dispatcher would. The duel simulator, the
// benchmarks and the tests run whole duels with it; the real link lives in duel/.

#include "battle/gamestate.h"
#include "battle/strategy.h"
#include "duel/wirehost.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zel {

// The link of one headless side: every text the battle sends is kept for the other side.
class QueueHost : public WireHost<NullBattleHost> {
  public:
    explicit QueueHost(GameState& g) : WireHost(g) {}
    std::deque<std::string> outbox;
    int saves = 0;
    int closes = 0;
    void SendToPeer(const std::string& text) override {
        if (spare_.empty()) {
            outbox.push_back(text);
            return;
        }
        spare_.back() = text;
        outbox.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    // Hands a delivered text back, so the next send reuses its storage instead of allocating.
    void Recycle(std::string&& text) { spare_.push_back(std::move(text)); }
    void SaveProfile() override { ++saves; }
    void CloseDuelLink() override { ++closes; }

  private:
    std::vector<std::string> spare_;
};

struct HeadlessSide {
    GameState g;
    QueueHost host{g};
    StrategyStrength strength = kDefaultStrength;
    StrategyHand hand;
    HeadlessSide() { g.SetHost(&host); }
    HeadlessSide(const HeadlessSide&) = delete;
    HeadlessSide& operator=(const HeadlessSide&) = delete;
};

// Takes over every turn message `from` has sent; other texts are dropped.
void DeliverTurnMessages(HeadlessSide& from, HeadlessSide& to);

// Plays one whole duel with the shared strategy at each side's strength, `host` moving first,
// until both sides have settled or `maxTurns` turns were played; returns the number of turns.
// Deck, profile and random generator of each side are as the caller left them. `onPlayed`
// hears every card a side plays.
inline constexpr int kHeadlessTurnLimit = 1000;
int RunHeadlessDuel(HeadlessSide& host, HeadlessSide& joiner, int maxTurns = kHeadlessTurnLimit,
                    const std::function<void(HeadlessSide&, const TSvoystvaKart&)>& onPlayed = {});

} // namespace zel
