// A turn's delivery over loopback: from EndTurn on one side to ApplyTurnMessage done on the
// other, through the real link and the real 10 ms poll loop.

#include "battle/turncycle.h"
#include "duel/dispatch.h"
#include "duel/peerlink.h"
#include "duel/pollloop.h"
#include "duel/wirehost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

namespace zel {
namespace {

class SilentView : public PeerTextView {
public:
    void AppendChatLine(const std::string&) override {}
    void SetOpponentName(const std::string&) override {}
    void LoadOpponentPicture(const std::string&) override {}
    void RedrawBattle() override {}
};

class LinkHost : public WireHost<NullBattleHost> {
public:
    LinkHost(GameState& g, PeerLink*& link) : WireHost(g), link_(link) {}
    void SendToPeer(const std::string& text) override { link_->SendToPeer(text); }

private:
    PeerLink*& link_;
};

void BM_TurnDelivery(benchmark::State& state) {
    GameState a;
    GameState b;
    PeerLink* linkA = nullptr;
    PeerLink* linkB = nullptr;
    LinkHost hostA(a, linkA);
    LinkHost hostB(b, linkB);
    a.SetHost(&hostA);
    b.SetHost(&hostB);
    PeerLink hostLink(a, 0);
    hostLink.HostDuel();
    PeerLink joinLink(b, hostLink.ListeningPort());
    linkA = &hostLink;
    linkB = &joinLink;
    QSignalSpy up(&joinLink, &PeerLink::joinConnected);
    joinLink.JoinDuel(QStringLiteral("127.0.0.1"));
    up.wait(5000);
    SilentView view;
    PollLoop::Hooks hooksA;
    hooksA.dispatch = [&](const std::string& t) { ProcessPeerText(a, view, t); };
    PollLoop::Hooks hooksB;
    hooksB.dispatch = [&](const std::string& t) { ProcessPeerText(b, view, t); };
    PollLoop loopA(a, hostLink, hooksA);
    PollLoop loopB(b, joinLink, hooksB);
    loopA.Start();
    loopB.Start();
    for (GameState* g : {&a, &b}) {
        g->PlayerStats = PlaceholderOpponentStats();
        g->OpponentStats = PlaceholderOpponentStats();
    }
    a.MyTurn = true;
    b.MyTurn = false;

    GameState* mover = &a;
    GameState* receiver = &b;
    for (auto _ : state) {
        EndTurn(*mover);
        while (!receiver->MyTurn) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // Keep both towers standing so the duel never ends mid-benchmark.
        receiver->PlayerStats.Life = 50;
        receiver->OpponentStats.Life = 50;
        std::swap(mover, receiver);
    }
}
BENCHMARK(BM_TurnDelivery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
