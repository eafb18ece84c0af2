/*
 * Shows the title scene by rendering it offscreen and painting the result as an ordinary picture.
 * An OpenGL 3.3 core context on an offscreen surface draws each frame through TitleSceneRenderer
 * into a framebuffer object, which is read back into frame_ for paintEvent. The first paint with
 * no frame queues DrawFrame; showEvent starts the frame timer and hideEvent stops it. DrawFrame
 * tries StartGl once, and glReady_ and glFailed_ record the outcome so a failure leaves the still
 * picture in place.
 */
#include "app/scene/titlescene.h"

#include "app/scene/titlescenerenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTimer>

namespace zel {

namespace {

QSurfaceFormat SceneFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    return format;
}

// A context of the scene's format made current on an offscreen surface, or the reason why not.
QString MakeCurrentContext(QOpenGLContext& context, QOffscreenSurface& surface) {
    context.setFormat(SceneFormat());
    if (!context.create()) {
        return QStringLiteral("no OpenGL context can be made");
    }
    // Creation can succeed with an older context than requested, so the version is checked
    // afterwards; the pair comparison rejects 3.2 but accepts 4.0.
    if (context.format().version() < qMakePair(3, 3)) {
        return QStringLiteral("OpenGL %1.%2 is too old for the title scene")
            .arg(context.format().majorVersion())
            .arg(context.format().minorVersion());
    }
    // The surface takes the format the context really got, so the two match for makeCurrent.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) {
        return QStringLiteral("the OpenGL context cannot be made current");
    }
    return {};
}

} // namespace

TitleScene::TitleScene(QWidget* parent) : QWidget(parent), renderer_(std::make_unique<TitleSceneRenderer>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameTimer_ = new QTimer(this);
    // Integer division: 1000 / 15 gives 66 ms, about 15.2 frames a second.
    frameTimer_->setInterval(1000 / kFramesPerSecond);
    connect(frameTimer_, &QTimer::timeout, this, &TitleScene::DrawFrame);
}

TitleScene::~TitleScene() {
    ReleaseGl();
}

bool TitleScene::PlatformMayHaveGl() {
    const QString platform = QGuiApplication::platformName();
    for (const char* without : {"offscreen", "minimal", "vnc"}) {
        if (platform == QLatin1String(without)) {
            return false;
        }
    }
    return true;
}

bool TitleScene::GlAvailable() {
    if (!PlatformMayHaveGl()) {
        return false;
    }
    // The function-local static runs the probe once per process; the probe's context and surface
    // are destroyed when the lambda returns.
    static const bool works = [] {
        QOpenGLContext context;
        QOffscreenSurface surface;
        const QString failure = MakeCurrentContext(context, surface);
        if (!failure.isEmpty()) {
            qCInfo(lcScene) << failure;
            return false;
        }
        context.doneCurrent();
        return true;
    }();
    return works;
}

void TitleScene::SetRingTexture(const QImage& picture) {
    renderer_->SetRingTexture(picture);
}

void TitleScene::SetBackdrop(const QImage& picture) {
    renderer_->SetBackdrop(picture);
}

double TitleScene::RingAngle() const {
    return renderer_->RingAngle();
}

bool TitleScene::StartGl() {
    context_ = std::make_unique<QOpenGLContext>();
    surface_ = std::make_unique<QOffscreenSurface>();
    QString failure = MakeCurrentContext(*context_, *surface_);
    // The renderer creates GL objects, so it must initialize while the context is current.
    if (failure.isEmpty() && !renderer_->Initialize()) {
        failure = QStringLiteral("the scene cannot be drawn with this OpenGL");
        context_->doneCurrent();
    }
    if (!failure.isEmpty()) {
        qCInfo(lcScene) << failure << "- the still title picture stays";
        // On failure neither context_ nor surface_ survives, and no context is left current.
        surface_.reset();
        context_.reset();
        return false;
    }
    qCInfo(lcScene) << "drawing with OpenGL" << context_->format().majorVersion() << context_->format().minorVersion()
                    << reinterpret_cast<const char*>(context_->functions()->glGetString(GL_RENDERER));
    context_->doneCurrent();
    return true;
}

void TitleScene::DrawFrame() {
    if (!isVisible()) {
        return;
    }
    // StartGl runs at most once; glFailed_ keeps a failed start from being retried.
    if (!glReady_ && !glFailed_) {
        glReady_ = StartGl();
        glFailed_ = !glReady_;
    }
    // frame_ stays null, so the repaint shows the still picture.
    if (!glReady_) {
        frameTimer_->stop();
        update();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // An 800x600 widget at ratio 1.5 gives 1200x900 device pixels.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty() || !context_->makeCurrent(surface_.get())) {
        return;
    }
    // The buffer is remade only when the pixel size changes; its depth attachment serves the
    // renderer's depth test.
    if (!target_ || target_->size() != pixels) {
        target_ = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::Depth);
    }
    target_->bind();
    // The clock, not the frame count, moves the scene: 5 degrees of ring a second at any rate.
    const double seconds = clock_.isValid() ? static_cast<double>(clock_.nsecsElapsed()) / 1e9 : 0.0;
    // The first frame after showEvent invalidates the clock advances by 0 seconds.
    clock_.start();
    renderer_->Advance(seconds);
    renderer_->Render(pixels.width(), pixels.height(), static_cast<float>(ratio));
    // Read back while the buffer is bound and the context current, so this precedes release and
    // doneCurrent.
    frame_ = target_->toImage();
    frame_.setDevicePixelRatio(ratio);
    target_->release();
    context_->doneCurrent();
    ++framesDrawn_;
    update();
}

void TitleScene::ReleaseGl() {
    if (!glReady_) {
        return;
    }
    // The buffer and the renderer's GL objects can only be deleted with the context current; if
    // that fails they are not released here.
    if (context_->makeCurrent(surface_.get())) {
        target_.reset();
        renderer_->Release();
        context_->doneCurrent();
    }
    glReady_ = false;
}

void TitleScene::PaintStill(QPainter& painter) {
    painter.fillRect(rect(), QColor(35, 142, 107)); // the scene's haze
}

void TitleScene::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull()) {
        PaintStill(painter);
        // The first frame, and OpenGL's start (the slow part), come once the window shows.
        if (!glReady_ && !glFailed_ && !firstFrameAsked_) {
            firstFrameAsked_ = true;
            // The zero-delay shot runs after this paint returns, so the haze shows before the slow
            // GL start.
            QTimer::singleShot(0, this, &TitleScene::DrawFrame);
        }
    } else {
        painter.drawImage(QPoint(0, 0), frame_);
    }
}

void TitleScene::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After a failure the timer stays off for good.
    if (glFailed_) {
        return;
    }
    // Time spent hidden does not count: the scene goes on where it stopped.
    clock_.invalidate();
    frameTimer_->start();
}

void TitleScene::hideEvent(QHideEvent* event) {
    frameTimer_->stop();
    QWidget::hideEvent(event);
}

} // namespace zel
