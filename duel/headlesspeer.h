#pragma once
// A copy of the client without screens: the battle core and the duel link of the real client,
// with the simulator's strategy playing every turn. For practice duels and for tests.

#include "battle/gamestate.h"
#include "battle/strategy.h"
#include "duel/dispatch.h"
#include "duel/peerlink.h"
#include "duel/pollloop.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace zel {

class HeadlessPeer : public QObject {
    Q_OBJECT
  public:
    enum class Result { Running, Victory, Defeat, LinkFailed };

    // How long the first move waits for the other side's opening before playing without it.
    static constexpr int kOpeningWaitMs = 2000;

    struct AccountHooks {
        std::function<void(GameState&)> loadDeck;
        std::function<void(GameState&)> loadProfile;
        std::function<void(GameState&)> saveProfile;
    };

    HeadlessPeer(quint16 port, AccountHooks account, QObject* parent = nullptr);
    ~HeadlessPeer() override;

    GameState& State() { return g_; }
    PeerLink& Link() { return *link_; }
    Result Outcome() const { return result_; }
    QString LastError() const { return lastError_; }

    // How well the peer plays; the middle strength unless set before the duel starts.
    void SetStrength(StrategyStrength strength) { strength_ = strength; }
    StrategyStrength Strength() const { return strength_; }

    bool Host() { return link_->HostDuel(); }
    bool Join(const QString& address) { return link_->JoinDuel(address); }

  signals:
    void finished(zel::HeadlessPeer::Result result);

  private:
    class LinkHost;
    class View;
    void OnConnected();
    void Step();
    void Finish(Result result);

    GameState g_;
    AccountHooks account_;
    std::unique_ptr<LinkHost> host_;
    std::unique_ptr<View> view_;
    PeerLink* link_;
    PollLoop* loop_;
    QTimer playTimer_;
    bool started_ = false;
    bool linkLost_ = false;
    // Whether the other side's opening (its start message, or a turn that carries it) is in.
    bool opponentOpened_ = false;
    QElapsedTimer sinceConnect_;
    int winsAtStart_ = 0;
    StrategyStrength strength_ = kDefaultStrength;
    Result result_ = Result::Running;
    QString lastError_;
};

} // namespace zel
