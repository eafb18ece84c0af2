#pragma once
// The 10-millisecond poll loop: on every tick it refreshes the casino's captions, shows the
// own address, hands each received text to the dispatcher (then redraws the battle), and
// sends what waits in OutBuffer. Received text is handled before waiting text is sent.

#include "battle/gamestate.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

namespace zel {

class PeerLink;

class PollLoop : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{10};
    // The own address is looked up by host name, which may block; the label only needs to
    // follow a change within a few seconds.
    static constexpr std::chrono::milliseconds kAddressRefresh{2000};

    struct Hooks {
        std::function<void()> refreshCasino;
        std::function<void(const QString&)> showAddress; // the whole label text
        std::function<void(const std::string&)> dispatch; // ProcessPeerText on this client
        std::function<void()> redraw;
        std::function<void(const std::string&)> showError; // the error box, with the program's text
    };

    PollLoop(GameState& g, PeerLink& link, Hooks hooks, QObject* parent = nullptr);

    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    void TimerTimer(); // one tick

private:
    GameState& g_;
    PeerLink& link_;
    Hooks hooks_;
    QTimer timer_;
    QString address_;
    std::chrono::steady_clock::time_point addressTime_{};
};

} // namespace zel
