#include "duel/pollloop.h"

#include "battle/error.h"
#include "duel/peerlink.h"

namespace zel {

PollLoop::PollLoop(GameState& g, PeerLink& link, Hooks hooks, QObject* parent)
    : QObject(parent), g_(g), link_(link), hooks_(std::move(hooks)) {
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, &PollLoop::TimerTimer);
}

void PollLoop::TimerTimer() {
    const auto guarded = [this](const auto& step) {
        try {
            step();
        } catch (const GameError& e) {
            if (hooks_.showError) {
                hooks_.showError(e.what());
            }
        }
    };

    if (hooks_.refreshCasino) {
        guarded(hooks_.refreshCasino);
    }
    if (hooks_.showAddress) {
        const auto now = std::chrono::steady_clock::now();
        if (address_.isEmpty() || now - addressTime_ >= kAddressRefresh) {
            address_ = PeerLink::LocalAddress();
            addressTime_ = now;
        }
        hooks_.showAddress(QStringLiteral("Ваш IP :") + address_);
    }
    while (link_.HasReceived()) {
        g_.InBuffer = link_.TakeReceived();
        guarded([this] {
            if (hooks_.dispatch) {
                hooks_.dispatch(g_.InBuffer);
            }
        });
        g_.InBuffer.clear();
        if (hooks_.redraw) {
            guarded(hooks_.redraw);
        }
    }
    if (!g_.OutBuffer.empty()) {
        link_.SendToPeer(g_.OutBuffer);
        g_.OutBuffer.clear();
    }
}

} // namespace zel
