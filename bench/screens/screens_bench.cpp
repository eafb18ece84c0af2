// Screen benchmarks: a battle redraw with six different cards, and the client's start-up to
// the login screen shown, measured as a fresh process (this program runs itself as the child).

#include "app/client.h"
#include "app/scene/titlescene.h"
#include "app/screenset.h"
#include "core/textfile.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "support.h"
#include "testing/processclock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zel {
namespace {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The shipped game data where the checkout has it; the generated fixtures otherwise.
void UseShippedData(const test::WorkingDirectory& dir) {
    const QDir source(QStringLiteral(ZEL_DATA_DIR));
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString target = QString::fromStdString(dir.Path()) + QLatin1Char('/') + name;
        QFile::remove(target);
        QFile::copy(source.filePath(name), target);
    }
}

void BM_RedrawBattleSixDifferentCards(benchmark::State& state) {
    test::WorkingDirectory dir;
    UseShippedData(dir);
    test::Client c;
    c.screens.CreateScreens();
    LoadCardTexts(c.game.CardTexts);
    for (int slot = 0; slot < kHandSize; ++slot) {
        c.game.Hand[static_cast<std::size_t>(slot)] = c.game.CardCatalogue[static_cast<std::size_t>(slot)].Name;
    }
    c.game.MyTurn = true;
    c.screens.Form1->Unpark();
    int life = 20;
    for (auto _ : state) {
        // A different figure each time, as after a played card.
        c.game.PlayerStats.Life = life;
        c.game.PlayerStats.Mana = life / 2;
        life = life == 40 ? 20 : life + 1;
        c.screens.Form1->RedrawBattle();
    }
    if (!c.errors.texts.empty()) {
        state.SkipWithError(c.errors.texts.front().c_str());
    }
}
BENCHMARK(BM_RedrawBattleSixDifferentCards)->Unit(benchmark::kMicrosecond);

// Start-up of a fresh process running the client as the program does (every wiring, the log,
// the settings), until the login window is exposed, and on until the title scene has drawn its
// first frame where there is OpenGL. The child reports each moment on a line of its own; after
// a second of the scene running it reports its resident memory.
struct StartupMoments {
    double shownSeconds = 0;
    double sceneSeconds = 0; // 0 without a GL scene
    long residentKb = 0;
};

bool RunStartupChild(StartupMoments& moments) {
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child")});
    for (;;) {
        if (!child.canReadLine() && !child.waitForReadyRead(10000)) {
            return false;
        }
        while (child.canReadLine()) {
            const double now = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            const QList<QByteArray> words = child.readLine().trimmed().split(' ');
            if (words.value(0) == "shown") {
                moments.shownSeconds = now;
            } else if (words.value(0) == "scene") {
                moments.sceneSeconds = now;
            } else if (words.value(0) == "rss") {
                moments.residentKb = words.value(1).toLong();
                child.waitForFinished(10000);
                return child.exitCode() == 0;
            }
        }
    }
}

void BM_StartupToLoginShown(benchmark::State& state) {
    test::WorkingDirectory dir; // the game data the child starts in
    UseShippedData(dir);
    // Music off: no sound device is needed, and the login screen's set-up loads the scene's
    // textures either way.
    WriteTextLines("options.ini", {"false"});
    std::vector<double> sceneTimes;
    long rssKb = 0;
    for (auto _ : state) {
        StartupMoments moments;
        if (!RunStartupChild(moments)) {
            state.SkipWithError("the child did not report");
            break;
        }
        state.SetIterationTime(moments.shownSeconds);
        if (moments.sceneSeconds > 0) {
            sceneTimes.push_back(moments.sceneSeconds);
        }
        rssKb = std::max(rssKb, moments.residentKb);
    }
    state.counters["rss_MB"] = static_cast<double>(rssKb) / 1024.0;
    if (!sceneTimes.empty()) {
        std::sort(sceneTimes.begin(), sceneTimes.end());
        state.counters["first_scene_frame_ms"] = 1000.0 * sceneTimes[sceneTimes.size() / 2];
    }
}
BENCHMARK(BM_StartupToLoginShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

TitleScene* SceneOf(Client& client) {
    return client.Screens().Form3->findChild<TitleScene*>();
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Lets the client run as in its own message loop: waiting, not polling.
void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int StartupChild() {
    Client client;
    client.Start();
    QWidget* login = client.Screens().Form3.get();
    while (!login->windowHandle() || !login->windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Say("shown");
    if (TitleScene* scene = SceneOf(client)) {
        while (scene->FramesDrawn() == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        Say("scene");
    }
    Spin(1000);
    std::printf("rss %ld\n", ResidentKb());
    std::fflush(stdout);
    return 0;
}

// The client's login screen shown and left alone, as the program shows it: process CPU time
// over wall time, in percent of one core, every thread counted (llvmpipe draws on several).
// Run in a child of its own, since the process set-up differs from the benchmarks'.
void BM_LoginScreenIdleCpu(benchmark::State& state) {
    test::WorkingDirectory dir;
    UseShippedData(dir);
    WriteTextLines("options.ini", {"false"});
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--idle-child")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not report");
            break;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(3.0);
        state.counters["cpu_percent_of_one_core"] = words.value(0).toDouble();
        state.counters["frames_per_second"] = words.value(1).toDouble();
    }
}
BENCHMARK(BM_LoginScreenIdleCpu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int IdleChild() {
    Client client;
    client.Start();
    Spin(1500); // past the start-up's own work
    TitleScene* scene = SceneOf(client);
    const int framesBefore = scene ? scene->FramesDrawn() : 0;
    const double cpuBefore = test::ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Spin(3000);
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double percent = 100.0 * (test::ProcessCpuSeconds() - cpuBefore) / seconds;
    const double fps = scene ? (scene->FramesDrawn() - framesBefore) / seconds : 0.0;
    std::printf("%.2f %.2f\n", percent, fps);
    return 0;
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const auto& [flag, child] :
         {std::pair{"--startup-child", &zel::StartupChild}, std::pair{"--idle-child", &zel::IdleChild}}) {
        if (argc > 1 && std::strcmp(argv[1], flag) == 0) {
            QApplication app(argc, argv);
            return child();
        }
    }
    QApplication app(argc, argv);
    zel::PrepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
