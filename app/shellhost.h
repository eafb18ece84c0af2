#pragma once
// The client's side of BattleHost: what the battle core asks of the screens, the duel link and
// the account store. The link is the duel wiring's while it lives; without one, texts to the
// peer are dropped.

#include "app/dueljournal.h"
#include "battle/gamestate.h"
#include "duel/wirehost.h"
#include "ui/outcomenotice.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <string>

namespace zel {

class PeerLink;
class ScreenSet;

class ShellHost : public WireHost<BattleHost> {
  public:
    ShellHost(ScreenSet& screens, GameState& game) : WireHost(game), screens_(screens) {}

    void UseLink(PeerLink* link) { link_ = link; }

    // The next duel is a practice: its settlement pays nothing and saves nothing. The profile
    // as loaded for the duel comes back after the rules have settled it, then `settled` runs.
    void BeginPractice(std::function<void()> settled);
    // A practice that ends without a settlement (the link failed): the next duel counts again.
    void EndPractice();
    bool Practising() const { return practising_; }

    DuelJournal& Journal() { return journal_; }
    // The end of the last duel over the city; null before the first.
    OutcomeNotice* Notice() const { return notice_; }

    // WireHost
    void SendToPeer(const std::string& text) override;
    void QueueStartMessage(const TFighterStats& own) override;
    void SendTurnMessage(const TFighterStats& own, const TFighterStats& opponent) override;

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
    bool practising_ = false;
    TProfile practiceProfile_;
    std::function<void()> practiceSettled_;
    DuelJournal journal_;
    QPointer<OutcomeNotice> notice_;
    bool noticePending_ = false;
    bool noticeVictory_ = false;
    QString noticeReward_;
};

} // namespace zel
