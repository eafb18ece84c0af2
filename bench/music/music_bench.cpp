// Music benchmarks: what the first tune costs the login screen's set-up on a machine without
// a sound device (making the synthesizer, reading the soundfont, asking PulseAudio and ALSA),
// and what a later tune costs once the soundfont is in memory.

#include "app/music/musicplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace zel {
namespace {

// A working directory with the shipped tunes, and no sound server or ALSA device to find.
class NoDeviceFolder {
  public:
    NoDeviceFolder() {
        for (int n = 0; n < kTuneCount; ++n) {
            QFile::copy(QStringLiteral(ZEL_DATA_DIR "/") + TuneFileName(n), dir_.filePath(TuneFileName(n)));
        }
        QFile empty(dir_.filePath(QStringLiteral("alsa-none.conf")));
        empty.open(QIODevice::WriteOnly);
        qputenv("PULSE_SERVER", "unix:/nonexistent/zelluria-no-sound-server");
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(empty.fileName()));
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    ~NoDeviceFolder() { QDir::setCurrent(previous_); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

void BM_FirstTuneWithoutDevice(benchmark::State& state) {
    NoDeviceFolder folder;
    std::mt19937 rng(1);
    for (auto _ : state) {
        MusicPlayer player;
        benchmark::DoNotOptimize(player.PlayRandomTune(rng));
    }
}
BENCHMARK(BM_FirstTuneWithoutDevice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LaterTuneWithoutDevice(benchmark::State& state) {
    NoDeviceFolder folder;
    std::mt19937 rng(1);
    MusicPlayer player;
    player.PlayRandomTune(rng);
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.PlayRandomTune(rng));
    }
}
BENCHMARK(BM_LaterTuneWithoutDevice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The no-device warnings of every iteration would bury the results.
    QLoggingCategory::setFilterRules(QStringLiteral("zel.music.warning=false\nzel.music.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
