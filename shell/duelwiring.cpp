/*
 * Creates the peer link on the given port and hands its sending, closing, hosting, joining,
 * address and poll steps to the shell's hooks, emptying them again on destruction. Received text
 * is dispatched to the battle screen through the poll step's hooks. The link's connect signals
 * hide the arena, enable its button, mark the options screen and start the battle; its disconnect
 * signals mark the login and options screens.
 */
#include "shell/duelwiring.h"

#include "battle/error.h"
#include "battle/turncycle.h"
#include "duel/dispatch.h"
#include "duel/peerlink.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/options.h"
#include "shell/controls.h"
#include "shell/screenset.h"
#include "shell/text.h"

#include <QSettings>

namespace zel {

DuelWiring::DuelWiring(ScreenSet& screens, quint16 port, QObject* parent)
    : QObject(parent), screens_(screens), link_(new PeerLink(screens.Game, port, this)) {
    ShellHost& host = screens.Host;
    host.SendHook = [this](const std::string& text) { link_->SendToPeer(text); };
    host.CloseLinkHook = [this] { link_->CloseDuelLink(); };
    host.HostDuelHook = [this] { link_->HostDuel(); };
    // The arena passes Windows-1251 bytes; the link takes the address as a QString.
    host.JoinDuelHook = [this](const std::string& address) { link_->JoinDuel(FromCp1251(address)); };
    host.LocalAddressHook = [this] { return address_.Get(); };

    hooks_.dispatch = [this](const std::string& text) { ProcessPeerText(screens_.Game, *screens_.Form1, text); };
    hooks_.redraw = [this] { screens_.Form1->RedrawBattle(); };
    hooks_.showError = [this](const std::string& text) { screens_.Errors.Show(text); };
    host.PollLinkHook = [this] { PollLinkStep(screens_.Game, *link_, hooks_); };

    connect(link_, &PeerLink::hostConnected, this, [this] { OnConnected(true); });
    connect(link_, &PeerLink::joinConnected, this, [this] { OnConnected(false); });
    connect(link_, &PeerLink::hostDisconnected, this, &DuelWiring::OnDisconnected);
    connect(link_, &PeerLink::joinDisconnected, this, &DuelWiring::OnDisconnected);
    // Socket errors arrive as QString and are turned back into Windows-1251 for the error box.
    connect(link_, &PeerLink::socketError, this,
            [this](const QString& text) { screens_.Errors.Show(ToCp1251(text)); });
}

DuelWiring::~DuelWiring() {
    ShellHost& host = screens_.Host;
    host.SendHook = nullptr;
    host.CloseLinkHook = nullptr;
    host.HostDuelHook = nullptr;
    host.JoinDuelHook = nullptr;
    host.LocalAddressHook = nullptr;
    host.PollLinkHook = nullptr;
}

void DuelWiring::OnConnected(bool hosting) {
    // The link has already set IsServer and MyTurn; the two events differ only in order.
    if (hosting) {
        screens_.Form7->hide();
        screens_.Form7->SpeedButton4->setEnabled(true);
    } else {
        screens_.Form7->SpeedButton4->setEnabled(true);
        screens_.Form7->hide();
    }
    screens_.Form10->Label2->SetCaption(QStringLiteral("соединились"));
    // The arena is already hidden and its button enabled before StartBattle runs inside Guard.
    Guard(screens_.Errors, [this] { StartBattle(screens_.Game); });
}

void DuelWiring::OnDisconnected() {
    screens_.Form3->setWindowTitle(QStringLiteral("разъединились"));
    screens_.Form10->Label2->SetCaption(QStringLiteral("разъединились"));
}

// Reads the duel port from the INI file; a missing key yields kDefaultDuelPort, and a non-number,
// zero, a negative or anything above 65535 also falls back, so "70000" gives the default while
// "5000" gives 5000.
quint16 DuelPortSetting(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    bool ok = false;
    const int port = settings.value(QString::fromLatin1(kDuelPortKey), kDefaultDuelPort).toInt(&ok);
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kDefaultDuelPort;
}

} // namespace zel
