#include "app/shellhost.h"

#include "app/screenset.h"
#include "battle/turncycle.h"
#include "duel/log.h"
#include "duel/peerlink.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/gorod.h"

#include <QPushButton>

namespace zel {

void ShellHost::SendToPeer(const std::string& text) {
    if (link_) {
        link_->SendToPeer(text); // with no link the text is dropped
    }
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
}

void ShellHost::SaveProfile() {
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
    screens_.Form6->show();
}

void ShellHost::BringCityToFront() {
    screens_.Form6->ShowAnew();
}

void ShellHost::SetLeaveButtonVisible(bool visible) {
    screens_.Form1->SpeedButton5->setVisible(visible);
}

void ShellHost::SetEndTurnButtonVisible(bool visible) {
    screens_.Form1->Button10->setVisible(visible);
}

void ShellHost::ArenaDuelSettled() {
    const GameState& g = screens_.Game();
    const Outcome outcome = JudgeTowers(g.PlayerStats, g.OpponentStats);
    qCInfo(lcLink).nospace() << "duel settled: " << (outcome == Outcome::Victory ? "victory" : "defeat") << ", towers "
                             << g.PlayerStats.Life << " to " << g.OpponentStats.Life << ", money now "
                             << g.Profile.Money;
    screens_.Form7->Button1->setEnabled(false);
    screens_.Form7->SpeedButton4->setEnabled(true);
}

} // namespace zel
