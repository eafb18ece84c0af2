/*
 * Forwards the battle core's BattleHost requests and the screens' account, link and music calls to
 * hooks set by the wiring objects, or straight to the forms ScreenSet holds. The load, save,
 * connect, register, host and join calls throw GameError with kNotConnected when their hook is
 * empty. Sending, closing the link, polling, disconnecting the transfer and music do nothing
 * instead, and LocalAddress falls back to loopback. The screen calls dereference ScreenSet's
 * forms, so they need CreateScreens to have run.
 */
#include "shell/shellhost.h"

#include "account/accountkey.h"
#include "battle/cards.h"
#include "battle/error.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/gorod.h"
#include "shell/screenset.h"

#include <QPushButton>

namespace zel {
namespace {

// An empty hook here is an error: it throws GameError with kNotConnected instead of doing nothing.
void Call(const std::function<void()>& hook) {
    if (!hook) {
        throw GameError(kNotConnected);
    }
    hook();
}

} // namespace

void ShellHost::SendToPeer(const std::string& text) {
    if (SendHook) {
        SendHook(text); // with no link the text is dropped
    }
}

void ShellHost::CloseDuelLink() {
    if (CloseLinkHook) {
        CloseLinkHook();
    }
}

void ShellHost::LoadDeck() {
    Call(LoadDeckHook);
}
void ShellHost::LoadProfile() {
    Call(LoadProfileHook);
}
void ShellHost::SaveProfile() {
    Call(SaveProfileHook);
}
void ShellHost::LoadInventory() {
    Call(LoadInventoryHook);
}
void ShellHost::SaveDeck() {
    Call(SaveDeckHook);
}
void ShellHost::SaveInventory() {
    Call(SaveInventoryHook);
}
void ShellHost::ConnectServer() {
    Call(ConnectServerHook);
}
void ShellHost::DisconnectServer() {
    Call(DisconnectServerHook);
}
void ShellHost::Register() {
    Call(RegisterHook);
}
void ShellHost::LogIn(const std::string& name, const std::string& password, const std::function<void()>& enterTown) {
    if (LogInHook) {
        LogInHook(name, password, enterTown);
        return;
    }
    // Without the account store, the same steps over whatever load the profile seam holds.
    CheckAccountKey(AccountKey(name, password));
    // LoadProfile goes through Call, so with no profile hook this still throws "not connected",
    // after the key check has passed and before enterTown runs.
    LoadProfile();
    enterTown();
    LoadCardTexts(screens_.Game.CardTexts);
}

void ShellHost::HostDuel() {
    Call(HostDuelHook);
}

void ShellHost::DisconnectTransfer() {
    if (DisconnectTransferHook) {
        DisconnectTransferHook();
    }
}

void ShellHost::JoinDuel(const std::string& address) {
    // The same rule as Call, for the one required hook that takes an argument.
    if (!JoinDuelHook) {
        throw GameError(kNotConnected);
    }
    JoinDuelHook(address);
}

QString ShellHost::LocalAddress() const {
    return LocalAddressHook ? LocalAddressHook() : QStringLiteral("127.0.0.1");
}

void ShellHost::PollLink() {
    if (PollLinkHook) {
        PollLinkHook();
    }
}

// Music failures are silent: no player, no tune.
bool ShellHost::PlayRandomTune() {
    return PlayRandomTuneHook ? PlayRandomTuneHook() : false;
}

void ShellHost::StopMusic() {
    if (StopMusicHook) {
        StopMusicHook();
    }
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

// After a duel the arena's Button1 is disabled and SpeedButton4 enabled, the same button the duel
// wiring enables on connecting.
void ShellHost::ArenaDuelSettled() {
    screens_.Form7->Button1->setEnabled(false);
    screens_.Form7->SpeedButton4->setEnabled(true);
}

} // namespace zel
