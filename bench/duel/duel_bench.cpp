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

// A hostile chat flood: one read of N bytes of "c:c:c:...", from the link's splitting through
// the dispatcher's chat scan. The bounds keep it flat in N: before them it grew with the square
// of N (a 32 KiB read took seconds and gigabytes).
class CountingView : public SilentView {
  public:
    std::size_t bytes = 0;
    void AppendChatLine(const std::string& line) override { bytes += line.size(); }
};

void BM_ChatFlood(benchmark::State& state) {
    std::string flood;
    while (flood.size() < static_cast<std::size_t>(state.range(0))) {
        flood += "c:";
    }
    GameState g;
    NullBattleHost host;
    g.SetHost(&host);
    CountingView view;
    for (auto _ : state) {
        std::string pending;
        for (const std::string& text : TakeReceivedMessages(pending, flood)) {
            ProcessPeerText(g, view, text);
        }
    }
    state.counters["chat_bytes_per_read"] =
        benchmark::Counter(static_cast<double>(view.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChatFlood)
    ->Arg(1024)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
