// Title scene benchmarks, run under Xvfb with Mesa's software renderer (llvmpipe) to measure
// the case without a GPU: one frame drawn into an offscreen framebuffer (glFinish included),
// and the CPU that a shown, idle login-screen scene costs the whole process at its frame cap.
//
// Run: xvfb-run -a -s "-screen 0 1024x768x24" build/bench/scene/scene_bench

#include "app/scene/titlescene.h"
#include "app/scene/titlescenerenderer.h"
#include "testing/processclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace zel {
namespace {

const QString kData = QStringLiteral(ZEL_DATA_DIR);
constexpr int kSide = 497;

void BM_SceneFrame(benchmark::State& state) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QOpenGLContext context;
    context.setFormat(format);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        state.SkipWithError("no OpenGL 3.3 core context");
        return;
    }
    {
        QOpenGLFramebufferObject target(kSide, kSide, QOpenGLFramebufferObject::Depth);
        target.bind();
        TitleSceneRenderer renderer;
        if (!renderer.Initialize()) {
            state.SkipWithError("the scene does not initialise");
            return;
        }
        renderer.SetRingTexture(QImage(kData + QStringLiteral("/STONEGRY.JPG")));
        renderer.SetBackdrop(QImage(kData + QStringLiteral("/Grass256_test07.jpg")));
        // A fire in full flame, as after the first second on screen.
        for (int i = 0; i < 60; ++i) {
            renderer.Advance(1.0 / 30);
        }
        renderer.Render(kSide, kSide, 1);
        context.functions()->glFinish();
        for (auto _ : state) {
            renderer.Advance(1.0 / 30);
            renderer.Render(kSide, kSide, 1);
            context.functions()->glFinish();
        }
        renderer.Release();
        target.release();
    }
    context.doneCurrent();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The login screen's scene shown and left alone: process CPU time over wall time, in percent
// of one core; every thread counts (llvmpipe draws on several).
void BM_IdleSceneCpu(benchmark::State& state) {
    if (!TitleScene::GlAvailable()) {
        state.SkipWithError("no OpenGL on this platform");
        return;
    }
    QWidget window;
    window.resize(kSide, 491);
    auto* scene = new TitleScene(&window);
    scene->setGeometry(0, 0, kSide, kSide);
    scene->SetRingTexture(QImage(kData + QStringLiteral("/STONEGRY.JPG")));
    scene->SetBackdrop(QImage(kData + QStringLiteral("/Grass256_test07.jpg")));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window is not shown");
        return;
    }
    QTest::qWait(1000);
    double percent = 0;
    double framesPerSecond = 0;
    for (auto _ : state) {
        const double cpuBefore = test::ProcessCpuSeconds();
        const int framesBefore = scene->FramesDrawn();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(static_cast<int>(state.range(0)));
        const double seconds = wall.nsecsElapsed() / 1e9;
        percent = 100.0 * (test::ProcessCpuSeconds() - cpuBefore) / seconds;
        framesPerSecond = (scene->FramesDrawn() - framesBefore) / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    state.counters["frames_per_second"] = framesPerSecond;
}
BENCHMARK(BM_IdleSceneCpu)
    ->Arg(3000)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Monotype Corsiva"), QStringLiteral("Z003"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
