#pragma once
// The battle core asks its host to send the start and turn stats; a host that plays over a link
// turns them into the wire's messages here, so the rules never depend on the wire format.
// The start message waits in OutBuffer for the next poll tick; the turn message goes out at once.

#include "battle/gamestate.h"
#include "duel/codec.h"

#include <string>

namespace zel {

template <class Host = BattleHost> class WireHost : public Host {
  public:
    explicit WireHost(GameState& g) : wireGame_(g) {}

    // Sends one text to the peer at once; dropped when there is no link.
    virtual void SendToPeer(const std::string& text) = 0;

    void QueueStartMessage(const TFighterStats& own) override { wireGame_.OutBuffer = ComposeStartMessage(own); }
    void SendTurnMessage(const TFighterStats& own, const TFighterStats& opponent) override {
        ComposeTurnMessage(turnText_, own, opponent);
        SendToPeer(turnText_);
    }

  private:
    GameState& wireGame_;
    std::string turnText_; // kept between turns for its storage
};

} // namespace zel
