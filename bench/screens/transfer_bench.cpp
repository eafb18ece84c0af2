// The window during a transfer to an account server that answers only after 2 s: the longest
// stall of the user-interface thread's event loop (a 1 ms timer's largest gap) while the load
// runs behind the progress notice, and how soon "Отмена" ends such a load.

#include "app/accountwiring.h"
#include "app/screenset.h"
#include "support.h"
#include "ui/progressnotice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace zel {
namespace {

constexpr int kAnswerAfterMs = 2000;

// An HTTP server on the user-interface thread that answers every request after kAnswerAfterMs
// with a profile of the starting values: its timers run only while that thread's loop runs.
class SlowServer {
  public:
    SlowServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QTimer::singleShot(kAnswerAfterMs, socket, [socket] {
                    QByteArray body;
                    for (int i = 0; i < 21; ++i) {
                        body += i == 0 ? "30\r\n" : "0\r\n";
                    }
                    body += "foto.bmp\r\n";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }

  private:
    QTcpServer server_;
};

struct Rig {
    Rig() {
        settings.SiteBaseAddress = server.Address();
        settings.Offline = OfflineMode::No;
        wiring = std::make_unique<AccountWiring>(client.screens, settings);
        client.screens.SetEndProgram([] {});
        client.screens.CreateScreens();
    }
    test::WorkingDirectory dir;
    SlowServer server;
    test::Client client;
    AccountSettings settings;
    std::unique_ptr<AccountWiring> wiring;
};

void BM_LongestStallDuringASlowLoad(benchmark::State& state) {
    Rig rig;
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        tick.start();
        rig.wiring->LoadProfile();
        tick.stop();
        state.SetIterationTime(static_cast<double>(clock.elapsed()) / 1000.0);
        worstMs = std::max(worstMs, static_cast<double>(longest));
        state.counters["stall_ms"] = static_cast<double>(longest);
    }
    state.counters["worst_stall_ms"] = worstMs;
}
BENCHMARK(BM_LongestStallDuringASlowLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CancelEndsASlowLoad(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 cancelledAt = -1;
        // Once the notice shows, press its "Отмена" as a player would.
        QTimer press;
        press.setInterval(5);
        QObject::connect(&press, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* notice = qobject_cast<ProgressNotice*>(w);
                if (notice && notice->isVisible() && cancelledAt < 0) {
                    cancelledAt = clock.elapsed();
                    notice->findChild<QPushButton*>(QStringLiteral("progressCancel"))->click();
                }
            }
        });
        clock.start();
        press.start();
        try {
            rig.wiring->LoadProfile();
        } catch (const std::exception&) {
            // "Передача отменена": what the cancel is for
        }
        press.stop();
        const qint64 ended = clock.elapsed();
        state.SetIterationTime(static_cast<double>(ended - cancelledAt) / 1000.0);
        state.counters["cancel_to_end_ms"] = static_cast<double>(ended - cancelledAt);
    }
}
BENCHMARK(BM_CancelEndsASlowLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
