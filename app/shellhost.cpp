/*
 * Carries the battle core's requests to the screens, the duel link and the account store, and
 * keeps the practice state and the end-of-duel notice between calls. A practice runs from
 * BeginPractice to ShowCity. The profile snapshot taken at its start, and refreshed by
 * LoadProfile, is put back once the rules have settled, and SaveProfile is skipped meanwhile.
 * ArenaDuelSettled only records the outcome. The notice appears at the next ShowCity, over the
 * city screen.
 */
#include "app/shellhost.h"

#include "app/screenset.h"
#include "battle/turncycle.h"
#include "duel/log.h"
#include "duel/peerlink.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/gorod.h"
#include "ui/outcomenotice.h"

#include <QPushButton>

#include <utility>

namespace zel {

void ShellHost::SendToPeer(const std::string& text) {
    if (link_) {
        link_->SendToPeer(text); // with no link the text is dropped
    }
}

void ShellHost::BeginPractice(std::function<void()> settled) {
    // The snapshot and the callback are kept until ShowCity restores and runs them, or EndPractice
    // drops them.
    practising_ = true;
    practiceProfile_ = screens_.Game().Profile;
    practiceSettled_ = std::move(settled);
}

void ShellHost::EndPractice() {
    practising_ = false;
    practiceSettled_ = nullptr;
}

void ShellHost::QueueStartMessage(const TFighterStats& own) {
    WireHost::QueueStartMessage(own);
    journal_.UseScreen(screens_.Form1.get());
    journal_.DuelStarted(practising_);
    journal_.MarkTurnStart(own, screens_.Game().OpponentStats);
    // A notice left from the previous duel is hidden as the new duel starts.
    if (notice_) {
        notice_->hide();
    }
}

void ShellHost::SendTurnMessage(const TFighterStats& own, const TFighterStats& opponent) {
    WireHost::SendTurnMessage(own, opponent);
    journal_.OwnTurnEnded(own, opponent);
}

void ShellHost::CloseDuelLink() {
    if (link_) {
        link_->CloseDuelLink();
    }
}

void ShellHost::LoadDeck() {
    screens_.Account().LoadDeck();
}

void ShellHost::LoadProfile() {
    screens_.Account().LoadProfile();
    if (practising_) {
        practiceProfile_ = screens_.Game().Profile; // what the practice's settlement must leave
    }
}

void ShellHost::SaveProfile() {
    if (practising_) {
        qCInfo(lcLink) << "practice duel: the profile is not saved";
        return;
    }
    screens_.Account().SaveProfile();
}

void ShellHost::RedrawBattle() {
    screens_.Form1->RedrawBattle();
}

void ShellHost::ShowBattleScreen() {
    screens_.Form1->Unpark();
}

void ShellHost::ParkBattleScreen() {
    screens_.Form1->Park();
}

void ShellHost::ShowCity() {
    if (practising_) {
        // The rules have paid and counted as for any duel; a practice keeps none of it.
        screens_.Game().Profile = practiceProfile_;
        // The flag is cleared and the callback taken out before it runs, so it runs at most once,
        // and a SaveProfile it calls is no longer skipped.
        practising_ = false;
        if (auto settled = std::exchange(practiceSettled_, nullptr)) {
            settled();
        }
    }
    screens_.Form6->show();
    if (noticePending_) {
        noticePending_ = false;
        // The notice is made on first use as a child of the city screen; the QPointer turns null
        // if that screen deletes it, and the next call makes a new one.
        if (!notice_) {
            notice_ = new OutcomeNotice(screens_.Form6.get());
        }
        notice_->Present(noticeVictory_, noticeVictory_ ? QStringLiteral("Победа") : QStringLiteral("Поражение"),
                         noticeReward_);
    }
}

void ShellHost::BringCityToFront() {
    screens_.Form6->ShowAnew();
}

void ShellHost::SetLeaveButtonVisible(bool visible) {
    screens_.Form1->SpeedButton5->setVisible(visible);
}

void ShellHost::SetEndTurnButtonVisible(bool visible) {
    screens_.Form1->Button10->setVisible(visible);
    screens_.Form1->UpdateTurnCaption();
}

void ShellHost::ArenaDuelSettled() {
    const GameState& g = screens_.Game();
    const Outcome outcome = JudgeTowers(g.PlayerStats, g.OpponentStats);
    const bool victory = outcome == Outcome::Victory;
    qCInfo(lcLink).nospace() << (practising_ ? "practice duel settled: " : "duel settled: ")
                             << (victory ? "victory" : "defeat") << ", towers " << g.PlayerStats.Life << " to "
                             << g.OpponentStats.Life << ", money now " << g.Profile.Money;
    // Nothing is shown here: the outcome waits until ShowCity brings up the city screen.
    noticePending_ = true;
    noticeVictory_ = victory;
    // A paid duel shows "+" and kVictoryMoney or kDefeatMoney followed by "$"; a practice shows no
    // sum.
    noticeReward_ = practising_ ? QStringLiteral("тренировка: без награды")
                                : QStringLiteral("+%1 $").arg(victory ? kVictoryMoney : kDefeatMoney);
    journal_.Settled(victory, noticeReward_);
    screens_.Form1->UpdateTurnCaption(true);
    screens_.Form7->Button1->setEnabled(false);
    screens_.Form7->SpeedButton4->setEnabled(true);
}

} // namespace zel
