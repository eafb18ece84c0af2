#pragma once
// The 10-millisecond poll loop: on every tick it refreshes the casino's captions, shows the
// own address, hands each received text to the dispatcher (then redraws the battle), and
// sends what waits in OutBuffer. Received text is handled before waiting text is sent.
// PollTick is the one tick: the client's login screen runs it from its timer, the headless
// peer from PollLoop's.

#include "battle/gamestate.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

namespace zel {

class PeerLink;

struct PollHooks {
    std::function<void()> refreshCasino;
    std::function<void(const QString&)> showAddress;  // the whole label text
    std::function<void(const std::string&)> dispatch; // ProcessPeerText on this client
    std::function<void()> redraw;
    std::function<void(const std::string&)> showError; // the error box, with the program's text
};

class LocalAddressCache;

// One tick, its four steps in order: the casino's captions, the own address, every queued text
// through InBuffer to the dispatcher (each followed by a redraw), then OutBuffer to the peer.
// An error in one step is shown and the next step still runs.
void PollTick(GameState& g, PeerLink& link, LocalAddressCache& address, const PollHooks& hooks);

// The own address, looked up by host name (which may block) at most every few seconds; the
// label only needs to follow a change within that time.
class LocalAddressCache {
  public:
    static constexpr std::chrono::milliseconds kRefresh{2000};
    QString Get();

  private:
    QString address_;
    std::chrono::steady_clock::time_point time_{};
};

class PollLoop : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kInterval{10};
    using Hooks = PollHooks;

    PollLoop(GameState& g, PeerLink& link, Hooks hooks, QObject* parent = nullptr);

    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    void TimerTimer() { PollTick(g_, link_, address_, hooks_); }

  private:
    GameState& g_;
    PeerLink& link_;
    Hooks hooks_;
    QTimer timer_;
    LocalAddressCache address_;
};

} // namespace zel
