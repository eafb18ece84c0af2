// The title scene on real OpenGL: it moves (the ring and the fire), it wears its pictures,
// it keeps time by the clock, and it stops drawing when hidden. Every grab is kept as a PNG
// beside the test binary, to be looked at.

#include "app/scene/titlescene.h"
#include "app/scene/titlescenerenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "grain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace zel {
namespace {

const QString kData = QStringLiteral(ZEL_DATA_DIR);
constexpr int kSide = 497;
const QPoint kCentre(kSide / 2, kSide / 2);

// The share of pixels inside `where` that differ by more than a small amount between a and b.
double ChangedShare(const QImage& a, const QImage& b, const std::function<bool(int, int)>& where) {
    int inside = 0;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!where(x, y)) {
                continue;
            }
            ++inside;
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            changed += d > 12 ? 1 : 0;
        }
    }
    return inside ? double(changed) / inside : 0;
}

bool InRing(int x, int y) {
    // The ring (radii 2 and 2.2 at 3.5 units from the camera) lies 216 to 237 pixels out.
    const double r = std::hypot(x - kCentre.x(), y - kCentre.y());
    return r > 219 && r < 234;
}

bool AboveTitle(int x, int y) {
    // The title stands on its baseline near y 93 from x 26; its fire rises above it.
    return x > 30 && x < 400 && y > 5 && y < 60;
}

// A window like the login screen with the scene over its whole client area.
class SceneWindow {
  public:
    explicit SceneWindow(bool textures) {
        window_.resize(kSide, 491);
        scene_ = new TitleScene(&window_);
        scene_->setGeometry(0, 0, kSide, kSide);
        if (textures) {
            scene_->SetRingTexture(QImage(kData + QStringLiteral("/STONEGRY.JPG")));
            scene_->SetBackdrop(QImage(kData + QStringLiteral("/Grass256_test07.jpg")));
        }
        window_.show();
        exposed_ = QTest::qWaitForWindowExposed(&window_);
        // Let the fire grow to its full height.
        QTest::qWait(1500);
    }
    bool Exposed() const { return exposed_; }
    TitleScene* Scene() { return scene_; }
    QWidget& Window() { return window_; }
    QImage Grab(const QString& name) {
        QImage image = scene_->Frame().convertToFormat(QImage::Format_RGB32);
        image.save(name + QStringLiteral(".png"));
        return image;
    }

  private:
    QWidget window_;
    TitleScene* scene_ = nullptr;
    bool exposed_ = false;
};

class SceneOnGl : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TitleScene::GlAvailable()) {
            GTEST_FAIL() << "no OpenGL 3.3 core on platform " << QGuiApplication::platformName().toStdString()
                         << ": run the scene tests under xvfb-run with Mesa (libgl1-mesa-dri)";
        }
    }
};

TEST_F(SceneOnGl, RingAndFireMoveBetweenTwoGrabsOneSecondApart) {
    SceneWindow window(true);
    ASSERT_TRUE(window.Exposed());
    const double angleBefore = window.Scene()->RingAngle();
    const QImage first = window.Grab(QStringLiteral("scene-first"));
    QTest::qWait(1000);
    const QImage second = window.Grab(QStringLiteral("scene-second"));
    ASSERT_EQ(first.size(), QSize(kSide, kSide));
    EXPECT_GT(window.Scene()->RingAngle() - angleBefore, 4.0);
    EXPECT_GT(ChangedShare(first, second, InRing), 0.15) << "the ring did not turn";
    EXPECT_GT(ChangedShare(first, second, AboveTitle), 0.05) << "the fire did not move";
    // Beneath the fire, the backdrop's middle stays where it is.
    EXPECT_LT(ChangedShare(first, second, [](int x, int y) { return x > 200 && x < 300 && y > 240 && y < 300; }), 0.01);
}

TEST_F(SceneOnGl, PicturesAreOnTheBackdropAndRingOnlyWhenGiven) {
    struct Case {
        bool textures;
        const char* name;
    };
    for (const Case c : {Case{true, "scene-textured"}, Case{false, "scene-plain"}}) {
        SCOPED_TRACE(c.name);
        SceneWindow window(c.textures);
        ASSERT_TRUE(window.Exposed());
        const QImage image = window.Grab(QString::fromLatin1(c.name));
        // A patch of backdrop clear of the labels and the fire, and a stretch of the ring.
        const double backdrop = test::Grain(image, QRect(330, 240, 90, 60));
        const double ring = test::Grain(image, QRect(kCentre.x() + 222, kCentre.y() - 30, 10, 60));
        std::printf("%s: backdrop grain %.2f, ring grain %.2f\n", c.name, backdrop, ring);
        if (c.textures) {
            EXPECT_GT(backdrop, 0.6) << "the backdrop looks flat";
            EXPECT_GT(ring, 0.3) << "the ring looks flat";
        } else {
            EXPECT_LT(backdrop, 0.2);
            EXPECT_LT(ring, 0.2);
        }
    }
}

TEST_F(SceneOnGl, DrawsNoFasterThanItsCapAndNothingWhileHidden) {
    SceneWindow window(true);
    ASSERT_TRUE(window.Exposed());
    int before = window.Scene()->FramesDrawn();
    QTest::qWait(1000);
    const int shownFrames = window.Scene()->FramesDrawn() - before;
    EXPECT_GE(shownFrames, 5);
    EXPECT_LE(shownFrames, TitleScene::kFramesPerSecond + 3);

    // The login screen is hidden for good after log-in: the scene must cost nothing then.
    window.Window().hide();
    QTest::qWait(100);
    before = window.Scene()->FramesDrawn();
    QTest::qWait(800);
    EXPECT_EQ(window.Scene()->FramesDrawn(), before);

    window.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window()));
    QTest::qWait(500);
    EXPECT_GT(window.Scene()->FramesDrawn(), before);
}

TEST(SceneClock, RingTurnsFiveDegreesASecondWhateverTheFrameRate) {
    // Advancing needs no OpenGL: only the drawing does.
    struct Case {
        int frames;
        double seconds;
    };
    for (const Case c : {Case{1, 1.0}, Case{30, 1.0}, Case{7, 2.0}, Case{200, 4.0}}) {
        TitleSceneRenderer renderer;
        for (int i = 0; i < c.frames; ++i) {
            renderer.Advance(c.seconds / c.frames);
        }
        EXPECT_NEAR(renderer.RingAngle(), 5.0 * c.seconds, 1e-9) << c.frames << " frames";
    }
}

TEST(SceneOffscreen, NoSceneWhereThePlatformHasNoOpenGl) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        GTEST_SKIP() << "runs on the offscreen platform (its own CTest entry)";
    }
    EXPECT_FALSE(TitleScene::GlAvailable());
}

} // namespace
} // namespace zel
