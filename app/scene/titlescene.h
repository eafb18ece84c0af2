#pragma once
// The login screen's animated title scene as a widget: an OpenGL 3.3 core view that draws
// the scene at a capped frame rate while it is shown and not at all while hidden. Where the
// platform has no OpenGL (Qt's offscreen, minimal and vnc platforms) GlAvailable() is false
// and the screen keeps its painted stand-in: this widget is not to be made there.

#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QOpenGLWidget>

#include <memory>

class QTimer;

Q_DECLARE_LOGGING_CATEGORY(lcScene)

namespace zel {

class TitleSceneRenderer;

class TitleScene : public QOpenGLWidget {
    Q_OBJECT
  public:
    // Frames are drawn no more often than this: enough for a slow ring and a soft fire, and
    // cheap on a software renderer.
    static constexpr int kFramesPerSecond = 20;

    explicit TitleScene(QWidget* parent = nullptr);
    ~TitleScene() override;

    // Whether this platform can show the scene: not on offscreen, minimal or vnc, and only
    // where an OpenGL 3.3 core context can be made. Asks the platform once.
    static bool GlAvailable();

    // The ring's ("STONEGRY.JPG") and the backdrop's ("Grass256_test07.jpg") pictures. Either
    // may come before the widget is first shown; until then the surfaces are plain grey.
    void SetRingTexture(const QImage& picture);
    void SetBackdrop(const QImage& picture);

    // Frames drawn since the widget was made (paintGL calls that reached the renderer).
    int FramesDrawn() const { return framesDrawn_; }
    // The ring's roll about its own axis, in degrees.
    double RingAngle() const;

  protected:
    void initializeGL() override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ReleaseGl();

    std::unique_ptr<TitleSceneRenderer> renderer_;
    QTimer* frameTimer_ = nullptr;
    QElapsedTimer clock_;
    bool glReady_ = false;
    int framesDrawn_ = 0;
};

} // namespace zel
