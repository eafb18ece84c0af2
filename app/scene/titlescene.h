#pragma once
// The login screen's animated title scene as a widget: the scene is drawn with OpenGL 3.3 core
// into a framebuffer of its own, at a capped frame rate while the widget is shown and not at all
// while it is hidden, and each frame is shown as a picture in the ordinary window. A window that
// holds a GL widget is composed with GL as a whole, every frame; on a software renderer that
// composition costs more than the scene itself, so the window stays a plain one.
//
// OpenGL starts at the first frame, after the window has been shown: until then, and for good
// where no context can be made, the still picture (PaintStill) stands in. Where the platform has
// no OpenGL at all (Qt's offscreen, minimal and vnc platforms) this widget is not to be made.

#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QWidget>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QPainter;
class QTimer;

Q_DECLARE_LOGGING_CATEGORY(lcScene)

namespace zel {

class TitleSceneRenderer;

class TitleScene : public QWidget {
    Q_OBJECT
  public:
    // Frames are drawn no more often than this: enough for a slow ring and a soft fire, and
    // cheap on a software renderer.
    static constexpr int kFramesPerSecond = 15;

    explicit TitleScene(QWidget* parent = nullptr);
    ~TitleScene() override;

    // Whether the platform is one where OpenGL may exist (not offscreen, minimal or vnc). Cheap:
    // asks nothing of the GL driver.
    static bool PlatformMayHaveGl();
    // Whether an OpenGL 3.3 core context can really be made here. Loads the driver; asks once.
    static bool GlAvailable();

    // The ring's ("STONEGRY.JPG") and the backdrop's ("Grass256_test07.jpg") pictures. Either
    // may come before the first frame; until then the surfaces are plain grey.
    void SetRingTexture(const QImage& picture);
    void SetBackdrop(const QImage& picture);

    // Frames drawn since the widget was made.
    int FramesDrawn() const { return framesDrawn_; }
    // The last frame drawn (null before the first), in device pixels.
    QImage Frame() const { return frame_; }
    // Whether OpenGL was tried and could not draw the scene: the still picture stays.
    bool GlFailed() const { return glFailed_; }
    // The ring's roll about its own axis, in degrees.
    double RingAngle() const;

  protected:
    // What shows before the first frame and where OpenGL fails; a plain haze by default.
    virtual void PaintStill(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    bool StartGl();
    void DrawFrame();
    void ReleaseGl();

    std::unique_ptr<TitleSceneRenderer> renderer_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> target_;
    QTimer* frameTimer_ = nullptr;
    QElapsedTimer clock_;
    QImage frame_;
    bool glReady_ = false;
    bool glFailed_ = false;
    bool firstFrameAsked_ = false; // several paints before the first frame ask for it once
    int framesDrawn_ = 0;
};

} // namespace zel
