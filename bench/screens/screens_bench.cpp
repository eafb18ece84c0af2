// Screen benchmarks: a battle redraw with six different cards, and the client's start-up to
// the login screen shown, measured as a fresh process (this program runs itself as the child).

#include "app/screenset.h"
#include "core/textfile.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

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

// Start-up of a fresh process: application, fonts, eleven screens, until the login window
// is exposed. The child reports its resident memory at that moment.
void BM_StartupToLoginShown(benchmark::State& state) {
    test::WorkingDirectory dir; // the game data the child starts in
    UseShippedData(dir);
    // Music off: the login screen's set-up then loads both scene textures as well.
    WriteTextLines("options.ini", {"false"});
    const QString self = QCoreApplication::applicationFilePath();
    long rssKb = 0;
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(self, {QStringLiteral("--startup-child")});
        if (!child.waitForReadyRead(10000)) {
            state.SkipWithError("child did not report");
            break;
        }
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const QByteArray report = child.readAllStandardOutput();
        rssKb = std::max(rssKb, report.trimmed().toLong());
        state.SetIterationTime(seconds);
        child.closeWriteChannel();
        child.waitForFinished(10000);
    }
    state.counters["rss_MB"] = static_cast<double>(rssKb) / 1024.0;
}
BENCHMARK(BM_StartupToLoginShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int StartupChild(int argc, char** argv) {
    QApplication app(argc, argv);
    PrepareApplication();
    GameState game;
    test::RecordingErrorBox errors;
    ScreenSet screens(game, errors);
    screens.CreateScreens();
    QWindow* window = screens.Form3->windowHandle();
    while (!window || !window->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window = screens.Form3->windowHandle();
    }
    std::printf("%ld\n", ResidentKb());
    std::fflush(stdout);
    return errors.texts.empty() ? 0 : 1;
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0) {
        return zel::StartupChild(argc, argv);
    }
    QApplication app(argc, argv);
    zel::PrepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
