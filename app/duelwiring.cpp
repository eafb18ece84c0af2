#include "app/duelwiring.h"

#include "app/screenset.h"
#include "battle/turncycle.h"
#include "core/error.h"
#include "duel/dispatch.h"
#include "duel/log.h"
#include "duel/peerlink.h"
#include "screens/Cazino.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/options.h"
#include "ui/controls.h"
#include "ui/text.h"

#include <QSettings>
#include <QTimer>

namespace zel {

DuelWiring::DuelWiring(ScreenSet& screens, quint16 port, QObject* parent)
    : QObject(parent), screens_(screens), link_(new PeerLink(screens.Game(), port, this)) {
    screens_.UseDuel(this);
    screens_.Host.UseLink(link_);

    // An error box during start-up runs the loop before the last screens exist.
    hooks_.refreshCasino = [this] {
        if (screens_.Form8) {
            screens_.Form8->RefreshCasino();
        }
    };
    hooks_.showAddress = [this](const QString& text) {
        if (screens_.Form10) {
            screens_.Form10->Label1->SetCaption(text);
        }
    };
    hooks_.dispatch = [this](const std::string& text) { ProcessPeerText(screens_.Game(), *screens_.Form1, text); };
    hooks_.redraw = [this] { screens_.Form1->RedrawBattle(); };
    hooks_.showError = [this](const std::string& text) { screens_.Errors().Show(text); };

    connect(link_, &PeerLink::hostConnected, this, [this] { OnConnected(true); });
    connect(link_, &PeerLink::joinConnected, this, [this] { OnConnected(false); });
    connect(link_, &PeerLink::hostDisconnected, this, &DuelWiring::OnDisconnected);
    connect(link_, &PeerLink::joinDisconnected, this, &DuelWiring::OnDisconnected);
    connect(link_, &PeerLink::socketError, this, [this](const QString& text) {
        qCWarning(lcLink) << "link error:" << text;
        screens_.Errors().Show(ToCp1251(text));
    });
}

DuelWiring::~DuelWiring() {
    screens_.UseDuel(nullptr);
    screens_.Host.UseLink(nullptr);
}

void DuelWiring::HostDuel() {
    if (link_->HostDuel()) {
        qCInfo(lcLink) << "hosting a duel on port" << link_->Port();
    }
}

void DuelWiring::JoinDuel(const std::string& address) {
    const QString typed = FromCp1251(address);
    qCInfo(lcLink) << "joining a duel at" << typed << "port" << link_->Port();
    link_->JoinDuel(typed);
}

void DuelWiring::CloseDuelLink() {
    qCInfo(lcLink) << "closing the duel link";
    link_->CloseDuelLink();
}

void DuelWiring::PollTick() {
    if (screens_.Account().Busy()) {
        return; // a transfer runs: received texts wait for the handler that started it to end
    }
    zel::PollTick(screens_.Game(), *link_, address_, hooks_);
}

void DuelWiring::OnConnected(bool hosting) {
    if (screens_.Account().Busy()) {
        // The duel starts with loads of its own: once the transfer under way has ended.
        QTimer::singleShot(kBusyRetryMs, this, [this, hosting] { OnConnected(hosting); });
        return;
    }
    qCInfo(lcLink) << (hosting ? "a peer joined our duel" : "joined the peer's duel");
    // The link has already set IsServer and MyTurn; the two events differ only in order.
    if (hosting) {
        screens_.Form7->hide();
        screens_.Form7->SpeedButton4->setEnabled(true);
    } else {
        screens_.Form7->SpeedButton4->setEnabled(true);
        screens_.Form7->hide();
    }
    screens_.Form10->Label2->SetCaption(QStringLiteral("соединились"));
    Guard(screens_.Errors(), [this] { StartBattle(screens_.Game()); });
}

void DuelWiring::OnDisconnected() {
    qCInfo(lcLink) << "the peer left the duel";
    screens_.Form3->setWindowTitle(QStringLiteral("разъединились"));
    screens_.Form10->Label2->SetCaption(QStringLiteral("разъединились"));
}

quint16 DuelPortSetting(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    bool ok = false;
    const int port = settings.value(QString::fromLatin1(kDuelPortKey), kDefaultDuelPort).toInt(&ok);
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kDefaultDuelPort;
}

} // namespace zel
