#include "duel/headlesspeer.h"

#include "battle/strategy.h"
#include "battle/turncycle.h"
#include "core/error.h"
#include "duel/codec.h"
#include "duel/wirehost.h"

namespace zel {

class HeadlessPeer::LinkHost : public WireHost<NullBattleHost> {
  public:
    explicit LinkHost(HeadlessPeer& peer) : WireHost(peer.g_), peer_(peer) {}
    void SendToPeer(const std::string& text) override { peer_.link_->SendToPeer(text); }
    void CloseDuelLink() override { peer_.link_->CloseDuelLink(); }
    void LoadDeck() override { Call(peer_.account_.loadDeck); }
    void LoadProfile() override { Call(peer_.account_.loadProfile); }
    void SaveProfile() override { Call(peer_.account_.saveProfile); }

  private:
    void Call(const std::function<void(GameState&)>& hook) {
        if (hook) {
            hook(peer_.g_);
        }
    }
    HeadlessPeer& peer_;
};

class HeadlessPeer::View : public PeerTextView {
  public:
    void AppendChatLine(const std::string&) override {}
    void SetOpponentName(const std::string&) override {}
    void LoadOpponentPicture(const std::string&) override {}
    void RedrawBattle() override {}
};

HeadlessPeer::HeadlessPeer(quint16 port, AccountHooks account, QObject* parent)
    : QObject(parent), account_(std::move(account)), host_(std::make_unique<LinkHost>(*this)),
      view_(std::make_unique<View>()), link_(new PeerLink(g_, port, this)) {
    g_.SetHost(host_.get());

    PollLoop::Hooks hooks;
    hooks.dispatch = [this](const std::string& text) {
        if (text.starts_with(kStartPrefix) || text.starts_with(kTurnPrefix)) {
            opponentOpened_ = true;
        }
        ProcessPeerText(g_, *view_, text);
    };
    hooks.showError = [this](const std::string& text) { lastError_ = QString::fromStdString(text); };
    loop_ = new PollLoop(g_, *link_, std::move(hooks), this);

    connect(link_, &PeerLink::hostConnected, this, &HeadlessPeer::OnConnected);
    connect(link_, &PeerLink::joinConnected, this, &HeadlessPeer::OnConnected);
    connect(link_, &PeerLink::hostDisconnected, this, [this] { linkLost_ = true; });
    connect(link_, &PeerLink::joinDisconnected, this, [this] { linkLost_ = true; });
    connect(link_, &PeerLink::socketError, this, [this](const QString& text) {
        lastError_ = text;
        if (!started_) {
            Finish(Result::LinkFailed);
        }
    });

    playTimer_.setInterval(PollLoop::kInterval);
    connect(&playTimer_, &QTimer::timeout, this, &HeadlessPeer::Step);
    loop_->Start();
    playTimer_.start();
}

HeadlessPeer::~HeadlessPeer() {
    g_.SetHost(nullptr);
}

void HeadlessPeer::OnConnected() {
    if (started_) {
        return;
    }
    started_ = true;
    linkLost_ = false;
    opponentOpened_ = false;
    sinceConnect_.start();
    try {
        StartBattle(g_);
        winsAtStart_ = g_.Profile.Wins;
    } catch (const GameError& e) {
        lastError_ = QString::fromUtf8(e.what());
        link_->CloseDuelLink();
        Finish(Result::LinkFailed);
    }
}

void HeadlessPeer::Step() {
    if (result_ != Result::Running || !started_) {
        return;
    }
    // Move once the start message has left, so the other side sees it before our first turn,
    // and once the other side's has come: a card played against the stand-in stats would be
    // undone by that opening when it arrives. A side that never sends one is not waited for long.
    const bool opponentKnown = opponentOpened_ || sinceConnect_.elapsed() >= kOpeningWaitMs;
    if (g_.MyTurn && !g_.BattleOver && g_.OutBuffer.empty() && opponentKnown) {
        try {
            PlayStrategyTurn(g_, strength_);
        } catch (const GameError& e) {
            lastError_ = QString::fromUtf8(e.what());
        }
    }
    if (g_.BattleOver) {
        // The outcome moved exactly one of the two counts since the start of the duel.
        Finish(g_.Profile.Wins > winsAtStart_ ? Result::Victory : Result::Defeat);
        return;
    }
    // A lost link counts only once every text that arrived before it has been handled.
    if (linkLost_ && !link_->HasReceived()) {
        Finish(Result::LinkFailed);
    }
}

void HeadlessPeer::Finish(Result result) {
    if (result_ != Result::Running) {
        return;
    }
    result_ = result;
    playTimer_.stop();
    emit finished(result);
}

} // namespace zel
