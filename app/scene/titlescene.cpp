#include "app/scene/titlescene.h"

#include "app/scene/titlescenerenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QTimer>

namespace zel {

namespace {

QSurfaceFormat SceneFormat() {
    // Core profile for this view only: the rest of the program (and the web view, which shares
    // contexts with it) keeps the platform's default format.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

bool CoreContextWorks() {
    QOpenGLContext context;
    context.setFormat(SceneFormat());
    if (!context.create()) {
        qCInfo(lcScene) << "no OpenGL context can be made";
        return false;
    }
    const auto version = context.format().version();
    if (version < qMakePair(3, 3)) {
        qCInfo(lcScene) << "OpenGL" << version << "is too old for the title scene";
        return false;
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) {
        qCInfo(lcScene) << "the OpenGL context cannot be made current";
        return false;
    }
    context.doneCurrent();
    return true;
}

} // namespace

TitleScene::TitleScene(QWidget* parent) : QOpenGLWidget(parent), renderer_(std::make_unique<TitleSceneRenderer>()) {
    setFormat(SceneFormat());
    frameTimer_ = new QTimer(this);
    frameTimer_->setInterval(1000 / kFramesPerSecond);
    connect(frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

TitleScene::~TitleScene() {
    // The base class destroys the context after this body: its notice must not reach a scene
    // that is no longer one.
    if (QOpenGLContext* gl = context()) {
        disconnect(gl, nullptr, this, nullptr);
    }
    ReleaseGl();
}

bool TitleScene::GlAvailable() {
    const QString platform = QGuiApplication::platformName();
    for (const char* without : {"offscreen", "minimal", "vnc"}) {
        if (platform == QLatin1String(without)) {
            return false;
        }
    }
    static const bool works = CoreContextWorks();
    return works;
}

void TitleScene::SetRingTexture(const QImage& picture) {
    renderer_->SetRingTexture(picture);
    update();
}

void TitleScene::SetBackdrop(const QImage& picture) {
    renderer_->SetBackdrop(picture);
    update();
}

double TitleScene::RingAngle() const {
    return renderer_->RingAngle();
}

void TitleScene::initializeGL() {
    // A widget moved to another window gets a new context: the old one's objects go first.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TitleScene::ReleaseGl, Qt::UniqueConnection);
    glReady_ = renderer_->Initialize();
    if (glReady_) {
        const QSurfaceFormat got = context()->format();
        qCInfo(lcScene) << "drawing with OpenGL" << got.majorVersion() << got.minorVersion()
                        << reinterpret_cast<const char*>(context()->functions()->glGetString(GL_RENDERER));
    }
}

void TitleScene::ReleaseGl() {
    if (!glReady_) {
        return;
    }
    makeCurrent();
    renderer_->Release();
    doneCurrent();
    glReady_ = false;
}

void TitleScene::paintGL() {
    if (!glReady_) {
        return;
    }
    // The clock, not the frame count, moves the scene: 5 degrees of ring a second at any rate.
    const double seconds = clock_.isValid() ? clock_.nsecsElapsed() / 1e9 : 0.0;
    clock_.start();
    renderer_->Advance(seconds);
    const qreal ratio = devicePixelRatioF();
    renderer_->Render(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), static_cast<float>(ratio));
    ++framesDrawn_;
}

void TitleScene::showEvent(QShowEvent* event) {
    QOpenGLWidget::showEvent(event);
    // Time spent hidden does not count: the scene goes on where it stopped.
    clock_.invalidate();
    frameTimer_->start();
}

void TitleScene::hideEvent(QHideEvent* event) {
    frameTimer_->stop();
    QOpenGLWidget::hideEvent(event);
}

} // namespace zel
