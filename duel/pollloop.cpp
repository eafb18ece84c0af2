/*
 * Implements one poll tick, the cached lookup of the own address, and a timer object that repeats
 * the tick. A hook that is empty is skipped. A GameError thrown by a hook goes to showError and
 * stays inside the tick, so one bad received text does not stop the texts after it or the final
 * send.
 */
#include "duel/pollloop.h"

#include "core/error.h"
#include "duel/peerlink.h"

namespace zel {

namespace {

// Runs one step. A GameError becomes a message through showError, or is dropped silently when that
// hook is empty. Any other exception type passes through.
template <class Step> void Guarded(const PollHooks& hooks, const Step& step) {
    try {
        step();
    } catch (const GameError& e) {
        if (hooks.showError) {
            hooks.showError(e.what());
        }
    }
}

} // namespace

void PollTick(GameState& g, PeerLink& link, LocalAddressCache& address, const PollHooks& hooks) {
    if (hooks.refreshCasino) {
        Guarded(hooks, hooks.refreshCasino);
    }
    if (hooks.showAddress) {
        hooks.showAddress(QStringLiteral("Ваш IP :") + address.Get());
    }
    while (link.HasReceived()) {
        // InBuffer holds the text only while dispatch runs. It is cleared afterwards even when
        // dispatch throws a GameError, so it is empty between ticks.
        g.InBuffer = link.TakeReceived();
        Guarded(hooks, [&] {
            if (hooks.dispatch) {
                hooks.dispatch(g.InBuffer);
            }
        });
        g.InBuffer.clear();
        if (hooks.redraw) {
            Guarded(hooks, hooks.redraw);
        }
    }
    if (!g.OutBuffer.empty()) {
        link.SendToPeer(g.OutBuffer);
        g.OutBuffer.clear();
    }
}

QString LocalAddressCache::Get() {
    const auto now = std::chrono::steady_clock::now();
    // An empty cached address is looked up on every call. Otherwise, with kRefresh at 2000 ms and
    // ticks 10 ms apart, about one call in 200 does the lookup.
    if (address_.isEmpty() || now - time_ >= kRefresh) {
        address_ = PeerLink::LocalAddress();
        time_ = now;
    }
    return address_;
}

PollLoop::PollLoop(GameState& g, PeerLink& link, Hooks hooks, QObject* parent)
    : QObject(parent), g_(g), link_(link), hooks_(std::move(hooks)) {
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, &PollLoop::TimerTimer);
}

} // namespace zel
