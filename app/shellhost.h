#pragma once
// The client's side of BattleHost: what the battle core asks of the screens, the duel link and
// the account store. The link is the duel wiring's while it lives; without one, texts to the
// peer are dropped.

#include "battle/gamestate.h"
#include "duel/wirehost.h"

#include <string>

namespace zel {

class PeerLink;
class ScreenSet;

class ShellHost : public WireHost<BattleHost> {
  public:
    ShellHost(ScreenSet& screens, GameState& game) : WireHost(game), screens_(screens) {}

    void UseLink(PeerLink* link) { link_ = link; }

    // WireHost
    void SendToPeer(const std::string& text) override;

    // BattleHost
    void CloseDuelLink() override;
    void LoadDeck() override;
    void LoadProfile() override;
    void SaveProfile() override;
    void RedrawBattle() override;
    void ShowBattleScreen() override;
    void ParkBattleScreen() override;
    void ShowCity() override;
    void BringCityToFront() override;
    void SetLeaveButtonVisible(bool visible) override;
    void SetEndTurnButtonVisible(bool visible) override;
    void ArenaDuelSettled() override;

  private:
    ScreenSet& screens_;
    PeerLink* link_ = nullptr;
};

} // namespace zel
