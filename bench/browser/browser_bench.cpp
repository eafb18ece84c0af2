// The web pages screen's browser: the first Navigate to the site's home page, from a panel that
// has no web engine yet to the page loaded, and the resident memory it costs. The engine starts
// once per process, so each run is a fresh child process (this program runs itself as the
// child). Needs a display with GL: run under `xvfb-run -a`.
//
// Counters: rss_before_mb (the client's process before the first Navigate), rss_after_mb (the
// same process after the page loaded), engine_children_mb (the engine's helper processes),
// total_growth_mb (what the first Navigate added in all).

#include "app/browser/webbrowser.h"
#include "testing/accountserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace zel {
namespace {

long ResidentKb(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Resident memory of every descendant of this process (the engine's zygote forks the renderers,
// so children of children count too).
long DescendantsResidentKb() {
    std::map<long, long> parentOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const long pid = entry.toLong(&numeric);
        if (!numeric) {
            continue;
        }
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        parentOf[pid] = parent;
    }
    long total = 0;
    const long self = ::getpid();
    for (const auto& [pid, parent] : parentOf) {
        for (long p = parent; p > 1; p = parentOf.count(p) != 0 ? parentOf[p] : 0) {
            if (p == self) {
                total += ResidentKb(std::to_string(pid));
                break;
            }
        }
    }
    return total;
}

// The child: one first Navigate, then "elapsed_ms rss_before_kb rss_after_kb children_kb".
int RunChild(int argc, char** argv, const char* address) {
    if (::geteuid() == 0) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    }
    QApplication app(argc, argv);
    WebBrowser browser;
    browser.resize(1020, 664);
    browser.show();
    QTest::qWait(100);
    const long before = ResidentKb("self");
    bool started = false;
    QObject::connect(&browser, &WebBrowser::loadingChanged, &browser, [&](bool loading) { started |= loading; });
    QElapsedTimer timer;
    timer.start();
    browser.Navigate(QString::fromUtf8(address));
    if (!QTest::qWaitFor([&] { return started && !browser.IsLoading(); }, 60000)) {
        return 1;
    }
    const qint64 elapsed = timer.elapsed();
    QTest::qWait(500); // let the renderer settle after its first paint
    std::printf("%lld %ld %ld %ld\n", static_cast<long long>(elapsed), before, ResidentKb("self"),
                DescendantsResidentKb());
    return 0;
}

std::string g_self; // this program, by a path that survives the change of working folder

void BM_FirstNavigateToSiteHome(benchmark::State& state) {
    test::TempWorkDir dir;
    test::LocalAccountServer server(dir.Path() / "store");
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.HttpPort());
    for (auto _ : state) {
        QProcess child;
        child.start(QString::fromStdString(g_self), {QStringLiteral("--child"), address});
        if (!child.waitForFinished(90000) || child.exitCode() != 0) {
            state.SkipWithError("the browser child failed");
            return;
        }
        long long ms = 0;
        long before = 0;
        long after = 0;
        long children = 0;
        std::istringstream(child.readAllStandardOutput().toStdString()) >> ms >> before >> after >> children;
        state.SetIterationTime(static_cast<double>(ms) / 1000.0);
        state.counters["rss_before_mb"] = static_cast<double>(before) / 1024.0;
        state.counters["rss_after_mb"] = static_cast<double>(after) / 1024.0;
        state.counters["engine_children_mb"] = static_cast<double>(children) / 1024.0;
        state.counters["total_growth_mb"] = static_cast<double>(after - before + children) / 1024.0;
    }
}
BENCHMARK(BM_FirstNavigateToSiteHome)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return zel::RunChild(childArgc, argv, argv[2]);
    }
    zel::g_self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
