/*
 * Carries out the screens' duel role over a PeerLink that this object parents. The constructor
 * registers with the screen set, hands the link to the host screen, fills the poll hooks that send
 * received text, redraws and errors to the screens, and connects the link's signals. Practice
 * starts an in-process HeadlessPeer that joins the bound port over loopback. Every received text
 * passes through DispatchPeerText, which journals an opponent's turn before ProcessPeerText
 * applies it. The destructor takes both registrations back.
 */
#include "app/duelwiring.h"

#include "app/screenset.h"
#include "battle/turncycle.h"
#include "battle/turnreport.h"
#include "core/error.h"
#include "duel/codec.h"
#include "duel/dispatch.h"
#include "duel/headlesspeer.h"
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
    // Received text goes through DispatchPeerText and not straight to ProcessPeerText, so the
    // journal sees every turn.
    hooks_.dispatch = [this](const std::string& text) { DispatchPeerText(text); };
    hooks_.redraw = [this] { screens_.Form1->RedrawBattle(); };
    hooks_.showError = [this](const std::string& text) { screens_.Errors().Show(text); };

    connect(link_, &PeerLink::hostConnected, this, [this] { OnConnected(true); });
    connect(link_, &PeerLink::joinConnected, this, [this] { OnConnected(false); });
    connect(link_, &PeerLink::hostDisconnected, this, &DuelWiring::OnDisconnected);
    connect(link_, &PeerLink::joinDisconnected, this, &DuelWiring::OnDisconnected);
    // A socket error is both logged and shown; the text is converted with ToCp1251 before it
    // reaches the error box.
    connect(link_, &PeerLink::socketError, this, [this](const QString& text) {
        qCWarning(lcLink) << "link error:" << text;
        screens_.Errors().Show(ToCp1251(text));
    });
}

// Clears both registrations so that the screens do not call into this object after it is gone.
DuelWiring::~DuelWiring() {
    screens_.UseDuel(nullptr);
    screens_.Host.UseLink(nullptr);
}

void DuelWiring::HostDuel() {
    if (!practice_) {
        screens_.Host.EndPractice(); // a duel with a person pays and saves again
    }
    // Only a successful bind is logged.
    if (link_->HostDuel()) {
        qCInfo(lcLink) << "hosting a duel on port" << link_->Port();
    }
}

void DuelWiring::PracticeDuel(StrategyStrength strength) {
    if (practice_) {
        return; // one computer opponent at a time
    }
    // The port is bound first because the computer peer connects to it.
    if (!link_->HostDuel()) {
        return; // the port could not be bound: the link has shown why
    }
    GameState& game = screens_.Game();
    // The computer plays with copies of the player's own records; what it would save stays
    // with it.
    HeadlessPeer::AccountHooks account;
    account.loadDeck = [&game](GameState& peer) { peer.Deck = game.Deck; };
    account.loadProfile = [&game](GameState& peer) { peer.Profile = game.Profile; };
    account.saveProfile = [](GameState&) {};
    // The peer is given the port actually bound. practice_ is a QPointer, so it reads as null once
    // the peer object is destroyed.
    practice_ = new HeadlessPeer(link_->ListeningPort(), std::move(account), this);
    practice_->SetStrength(strength);
    practice_->State().CardCatalogue = game.CardCatalogue;
    practice_->State().CardTexts = game.CardTexts;
    // Seeds the peer's generator with one value drawn from the player's generator, which advances
    // the player's generator by one draw.
    practice_->State().Rng.seed(static_cast<unsigned>(game.Rng()));
    // DropPracticePeer waits for both flags, so both are reset for the new practice.
    practicePeerDone_ = false;
    practicePlayerDone_ = false;
    // The host screen calls this when the player's side of the practice has settled.
    screens_.Host.BeginPractice([this] {
        practicePlayerDone_ = true;
        DropPracticePeer(false);
    });
    // LinkFailed means the practice ended without a verdict: the host side ends the practice and
    // the peer is dropped at once, not after both sides settle.
    connect(practice_, &HeadlessPeer::finished, this, [this](HeadlessPeer::Result result) {
        practicePeerDone_ = true;
        if (result == HeadlessPeer::Result::LinkFailed) {
            qCWarning(lcLink) << "practice duel ended without a verdict:" << practice_->LastError();
            screens_.Host.EndPractice();
        }
        DropPracticePeer(result == HeadlessPeer::Result::LinkFailed);
    });
    qCInfo(lcLink) << "practice duel against the computer, strength" << static_cast<int>(strength) << "on port"
                   << link_->ListeningPort();
    // Joining over loopback makes the link raise hostConnected, which starts the duel through
    // OnConnected(true).
    practice_->Join(QStringLiteral("127.0.0.1"));
}

// deleteLater rather than delete, because this can run inside the peer's own finished signal.
void DuelWiring::DropPracticePeer(bool now) {
    if (practice_ && (now || (practicePeerDone_ && practicePlayerDone_))) {
        practice_->Link().CloseDuelLink();
        practice_->deleteLater();
        practice_ = nullptr;
    }
}

// The stat blocks are copied before processing, so the opponent's turn is measured from the state
// it started in.
void DuelWiring::DispatchPeerText(const std::string& text) {
    GameState& g = screens_.Game();
    const TFighterStats ownBefore = g.PlayerStats;
    const TFighterStats opponentBefore = g.OpponentStats;
    // rfind with position 0 is a starts-with test on the prefix.
    const bool turnMessage = text.rfind(kTurnPrefix, 0) == 0;
    std::optional<TurnChanges> changes;
    // A turn message that fails to decode still reaches ProcessPeerText but adds no journal line
    // and shows no changes.
    if (turnMessage && !g.BattleOver) {
        if (const auto fields = DecodeTurnMessage(text)) {
            changes = CompareTurnMessage(ownBefore, opponentBefore, *fields);
            screens_.Host.Journal().OpponentTurn(*changes); // before a verdict it may bring
        }
    }
    ProcessPeerText(g, *screens_.Form1, text);
    if (changes) {
        screens_.Form1->ShowTurnChanges(*changes);
    }
    // After a turn or a start message, the blocks as they now stand become the basis for the
    // player's next turn.
    if (turnMessage || text.rfind(kStartPrefix, 0) == 0) {
        screens_.Host.Journal().MarkTurnStart(g.PlayerStats, g.OpponentStats);
    }
}

void DuelWiring::JoinDuel(const std::string& address) {
    if (!practice_) {
        screens_.Host.EndPractice();
    }
    // The typed address comes from the screens in CP1251 and is converted before it reaches the
    // link.
    const QString typed = FromCp1251(address);
    qCInfo(lcLink) << "joining a duel at" << typed << "port" << link_->Port();
    link_->JoinDuel(typed);
}

void DuelWiring::CloseDuelLink() {
    qCInfo(lcLink) << "closing the duel link";
    link_->CloseDuelLink();
}

void DuelWiring::PollTick() {
    // The whole poll step is skipped, so no received text is handled during a transfer.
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

// Falls back to kDefaultDuelPort when the key is missing, is not a number, or lies outside
// 1..65535. For example, "0" and "70000" give the default, and "abc" fails toInt, so ok stays
// false.
quint16 DuelPortSetting(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    bool ok = false;
    const int port = settings.value(QString::fromLatin1(kDuelPortKey), kDefaultDuelPort).toInt(&ok);
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kDefaultDuelPort;
}

} // namespace zel
