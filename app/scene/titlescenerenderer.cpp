#include "app/scene/titlescenerenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcScene, "zel.scene", QtInfoMsg)

namespace zel {

namespace {

// The scene's fixed figures, in scene units, degrees and colour fractions.
const QVector3D kCameraPosition(0, 0, 2);
constexpr float kDepthOfView = 100;
constexpr float kFocalLength = 50;
// The focal length is a lens's on a screen of 96 dots per inch: it sets the near plane, and the
// viewport's own size in inches the field of view (about 67 degrees for the login screen).
constexpr float kNominalDpi = 96;
const QVector3D kLightPosition(0, 0, 0);
const QVector3D kLightDiffuse(0.502f, 0.349f, 0.169f);
// Nothing else lights the scene: the light has no ambient part, and the little that keeps the
// unlit side from pure black is the scene's ambient glow on the default material.
const QVector3D kAmbient(0.04f, 0.04f, 0.04f);
const QVector3D kFogColour(0.137f, 0.557f, 0.420f);
// The haze thickens from the camera on, so that the far backdrop greens a little.
constexpr float kFogStart = 0;
constexpr float kFogEnd = 50;

constexpr float kRingInner = 2.0f;
constexpr float kRingOuter = 2.2f;
const QVector3D kRingCentre(0, 0, -1.5f);
constexpr double kRingDegreesPerSecond = 5;
constexpr int kRingSegments = 72; // the outer edge strays less than a third of a pixel from a circle

constexpr float kBackdropSize = 10;
const QVector3D kBackdropCentre(0, 0, -5.5f);

const QVector3D kTitlePosition(-2, 1.4f, -1.4f);
const QVector3D kSilver(0.753f, 0.753f, 0.753f);
const QVector3D kDefaultMaterial(0.8f, 0.8f, 0.8f);
constexpr float kLabelScale = 0.5f;
// The text is flat; darker copies of it drawn into its picture, each shifted a little towards
// the middle of the view as deeper layers would be, give its letters some depth. Baked into
// one picture, they cost a software renderer nothing per frame.
constexpr int kTextLayers = 5;
constexpr double kTextDepthEm = 0.045; // the deepest copy's shift, in ems

constexpr double kEmissionInterval = 0.1; // seconds between two bursts of new flames
constexpr int kFlamesPerBurst = 44;
// A frame later than this is treated as this long, so that the fire never leaps after a stall.
constexpr double kLongestStep = 0.1;

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
out vec3 worldPosition;
out vec2 uv;
out float eyeDistance;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vec4 eye = view * world;
    worldPosition = world.xyz;
    uv = texCoord;
    eyeDistance = length(eye.xyz);
    gl_Position = projection * eye;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 worldPosition;
in vec2 uv;
in float eyeDistance;
uniform sampler2D picture;
uniform vec3 normal;
uniform vec3 diffuse;
uniform vec3 ambient;
uniform vec3 lightPosition;
uniform vec3 lightDiffuse;
uniform vec3 fogColour;
uniform float fogStart;
uniform float fogEnd;
uniform float alphaCut;
out vec4 colour;
void main() {
    vec4 texel = texture(picture, uv);
    if (texel.a < alphaCut) {
        discard;
    }
    float facing = max(dot(normal, normalize(lightPosition - worldPosition)), 0.0);
    vec3 lit = texel.rgb * (ambient + diffuse * lightDiffuse * facing);
    float fog = clamp((fogEnd - eyeDistance) / (fogEnd - fogStart), 0.0, 1.0);
    colour = vec4(mix(fogColour, lit, fog), texel.a);
}
)";

const char* const kFireVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in float age;
layout(location = 2) in float size;
uniform mat4 view;
uniform mat4 projection;
uniform float pixelsPerUnitAtOne;
out float life;
void main() {
    vec4 eye = view * vec4(position, 1.0);
    life = age;
    gl_PointSize = size * pixelsPerUnitAtOne / max(-eye.z, 0.1);
    gl_Position = projection * eye;
}
)";

// Hot and small where a flame is born, redder and fainter as it rises and evaporates.
const char* const kFireFragment = R"(#version 330 core
in float life;
out vec4 colour;
void main() {
    // Narrower than tall, and pointed upwards: a tongue of flame rather than a ball.
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    d.x *= 1.3 + 0.5 * (1.0 - gl_PointCoord.y);
    float r2 = dot(d, d);
    if (r2 > 1.0) {
        discard;
    }
    float soft = (1.0 - r2) * (1.0 - r2) * (1.0 - r2);
    vec3 core = vec3(1.0, 0.85, 0.45);
    vec3 flame = vec3(1.0, 0.38, 0.05);
    vec3 ember = vec3(0.45, 0.04, 0.0);
    vec3 tint = mix(mix(core, flame, min(life / 0.3, 1.0)), ember, max((life - 0.3) / 0.7, 0.0));
    float fade = min(life * 12.0, 1.0) * (1.0 - life) * (1.0 - 0.3 * life);
    colour = vec4(tint, soft * fade * 0.85);
}
)";

std::unique_ptr<QOpenGLShaderProgram> BuildProgram(const char* vertex, const char* fragment, const char* what) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link()) {
        qCWarning(lcScene, "the %s shader does not build: %s", what, qPrintable(program->log()));
        return nullptr;
    }
    return program;
}

std::unique_ptr<QOpenGLTexture> MakeTexture(const QImage& picture) {
    auto texture = std::make_unique<QOpenGLTexture>(picture.convertToFormat(QImage::Format_RGBA8888),
                                                    QOpenGLTexture::DontGenerateMipMaps);
    // No mipmaps: every picture is drawn near its own size or larger, and trilinear filtering
    // costs a software renderer a fifth of its frame.
    texture->setMinificationFilter(QOpenGLTexture::Linear);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    return texture;
}

void PushVertex(std::vector<float>& out, float x, float y, float z, float u, float v) {
    out.insert(out.end(), {x, y, z, u, v});
}

} // namespace

TitleSceneRenderer::TitleSceneRenderer() = default;

TitleSceneRenderer::~TitleSceneRenderer() = default;

TitleSceneRenderer::Mesh TitleSceneRenderer::MakeMesh(const std::vector<float>& vertices, unsigned mode) {
    Mesh mesh;
    mesh.mode = mode;
    mesh.count = static_cast<int>(vertices.size() / 5);
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return mesh;
}

void TitleSceneRenderer::DeleteMesh(Mesh& mesh) {
    if (mesh.vbo) {
        glDeleteBuffers(1, &mesh.vbo);
    }
    if (mesh.vao) {
        glDeleteVertexArrays(1, &mesh.vao);
    }
    mesh = Mesh{};
}

TitleSceneRenderer::Text TitleSceneRenderer::MakeText(const QString& text, int pixelSize, const QVector3D& position,
                                                      float scale, const QVector3D& colour, bool flames) {
    // The text is drawn once into a picture whose em is pixelSize pixels: one em is one scene
    // unit (before the scale), and the text stands on its baseline at its position.
    QFont font(QStringLiteral("Monotype Corsiva"));
    font.setPixelSize(pixelSize);
    font.setItalic(true);
    const QFontMetricsF metrics(font);
    const double pad = pixelSize * 0.2; // room for the italic's overhang, the depth and the smoothing
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * pad, metrics.ascent() + metrics.descent() + 2 * pad);
    QImage picture(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        // Towards the middle of the view: right of it for text left of the middle, and so on;
        // the picture's y runs downwards.
        const QVector2D inwards = QVector2D(-position.x(), position.y()).normalized();
        for (int layer = kTextLayers; layer >= 0; --layer) {
            const double shift = kTextDepthEm * pixelSize * layer / kTextLayers;
            const int grey = layer == 0 ? 255 : 70 + 12 * (kTextLayers - layer);
            painter.setPen(QColor(grey, grey, grey));
            painter.drawText(QPointF(pad + inwards.x() * shift, pad + metrics.ascent() + inwards.y() * shift), text);
        }
    }

    Text made;
    made.position = position;
    made.scale = scale;
    made.colour = colour;
    const float left = static_cast<float>(-pad / pixelSize);
    const float right = static_cast<float>((picture.width() - pad) / pixelSize);
    const float top = static_cast<float>((pad + metrics.ascent()) / pixelSize);
    const float bottom = static_cast<float>(top - double(picture.height()) / pixelSize);
    std::vector<float> quad;
    PushVertex(quad, left, bottom, 0, 0, 1);
    PushVertex(quad, right, bottom, 0, 1, 1);
    PushVertex(quad, left, top, 0, 0, 0);
    PushVertex(quad, right, top, 0, 1, 0);
    made.quad = MakeMesh(quad, GL_TRIANGLE_STRIP);

    if (flames) {
        // Flames are born on the letters, more of them along their upper edges.
        const int step = std::max(1, pixelSize / 48);
        for (int y = step; y < picture.height(); y += step) {
            for (int x = 0; x < picture.width(); x += step) {
                const int alpha = qAlpha(picture.pixel(x, y));
                if (alpha < 140) {
                    continue;
                }
                const QVector2D point(static_cast<float>((x - pad) / pixelSize),
                                      static_cast<float>((pad + metrics.ascent() - y) / pixelSize));
                if (qAlpha(picture.pixel(x, y - step)) < 60) {
                    made.flamePoints.insert(made.flamePoints.end(), 4, point);
                } else {
                    made.flamePoints.push_back(point);
                }
            }
        }
    }
    made.texture = MakeTexture(picture);
    return made;
}

bool TitleSceneRenderer::Initialize() {
    if (!initializeOpenGLFunctions()) {
        qCWarning(lcScene, "the context offers no OpenGL 3.3 core functions");
        return false;
    }
    lit_ = BuildProgram(kLitVertex, kLitFragment, "lit");
    fire_ = BuildProgram(kFireVertex, kFireFragment, "fire");
    if (!lit_ || !fire_) {
        return false;
    }

    std::vector<float> ring;
    for (int i = 0; i <= kRingSegments; ++i) {
        const float angle = static_cast<float>(2 * M_PI * i / kRingSegments);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // The ring's picture is laid flat over the ring's square, as on a disc.
        for (float radius : {kRingOuter, kRingInner}) {
            const float x = radius * c;
            const float y = radius * s;
            PushVertex(ring, x, y, 0, 0.5f + x / (2 * kRingOuter), 0.5f - y / (2 * kRingOuter));
        }
    }
    ring_ = MakeMesh(ring, GL_TRIANGLE_STRIP);

    const float half = kBackdropSize / 2;
    std::vector<float> square;
    PushVertex(square, -half, -half, 0, 0, 1);
    PushVertex(square, half, -half, 0, 1, 1);
    PushVertex(square, -half, half, 0, 0, 0);
    PushVertex(square, half, half, 0, 1, 0);
    backdrop_ = MakeMesh(square, GL_TRIANGLE_STRIP);

    glGenVertexArrays(1, &particleMesh_.vao);
    glGenBuffers(1, &particleMesh_.vbo);
    glBindVertexArray(particleMesh_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, particleMesh_.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    particleMesh_.mode = GL_POINTS;

    QImage white(1, 1, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    white_ = MakeTexture(white);

    texts_.clear();
    texts_.push_back(MakeText(QStringLiteral("Orvandus"), 128, kTitlePosition, 1, kSilver, true));
    texts_.push_back(MakeText(QStringLiteral("Соедениться"), 64, QVector3D(-1.2f, 0.5f, -1.4f), kLabelScale,
                              kDefaultMaterial, false));
    texts_.push_back(
        MakeText(QStringLiteral("Зайти"), 64, QVector3D(-0.6f, -1.1f, -1.4f), kLabelScale, kDefaultMaterial, false));
    texts_.push_back(MakeText(QStringLiteral("Регистрация"), 64, QVector3D(-1.2f, -1.5f, -1.4f), kLabelScale,
                              kDefaultMaterial, false));

    view_.setToIdentity();
    view_.lookAt(kCameraPosition, QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    ready_ = true;
    return true;
}

void TitleSceneRenderer::Release() {
    if (!ready_) {
        return;
    }
    DeleteMesh(ring_);
    DeleteMesh(backdrop_);
    DeleteMesh(particleMesh_);
    DeleteStill();
    for (Text& text : texts_) {
        DeleteMesh(text.quad);
    }
    texts_.clear();
    ringTexture_.reset();
    backdropTexture_.reset();
    white_.reset();
    lit_.reset();
    fire_.reset();
    ready_ = false;
}

void TitleSceneRenderer::SetRingTexture(const QImage& picture) {
    pendingRing_ = picture;
}

void TitleSceneRenderer::SetBackdrop(const QImage& picture) {
    pendingBackdrop_ = picture;
}

void TitleSceneRenderer::Upload(std::optional<QImage>& pending, std::unique_ptr<QOpenGLTexture>& texture) {
    if (!pending) {
        return;
    }
    texture = pending->isNull() ? nullptr : MakeTexture(*pending);
    pending.reset();
    stillValid_ = false;
}

void TitleSceneRenderer::DeleteStill() {
    if (stillFbo_) {
        glDeleteFramebuffers(1, &stillFbo_);
    }
    if (stillColour_) {
        glDeleteTextures(1, &stillColour_);
    }
    stillFbo_ = 0;
    stillColour_ = 0;
    stillValid_ = false;
}

void TitleSceneRenderer::BakeStill(int width, int height, unsigned target) {
    if (!stillFbo_ || stillSize_ != QSize(width, height)) {
        DeleteStill();
        glGenTextures(1, &stillColour_);
        glBindTexture(GL_TEXTURE_2D, stillColour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &stillFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, stillColour_, 0);
        stillSize_ = QSize(width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    // A textured surface shows its picture under the light as it is; without its picture it
    // keeps the default material's grey.
    QMatrix4x4 backdrop;
    backdrop.translate(kBackdropCentre);
    DrawLit(backdrop_, backdrop, backdropTexture_.get(), backdropTexture_ ? QVector3D(1, 1, 1) : kDefaultMaterial, 0);
    // The labels stand still and clear of the ring and the fire, within the ring's opening.
    for (std::size_t i = 1; i < texts_.size(); ++i) {
        DrawText(texts_[i]);
    }
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    stillValid_ = true;
}

void TitleSceneRenderer::Advance(double seconds) {
    seconds = std::max(0.0, seconds);
    ringAngle_ = std::fmod(ringAngle_ + kRingDegreesPerSecond * seconds, 360.0);

    const auto step = static_cast<float>(std::min(seconds, kLongestStep));
    for (Particle& p : flames_) {
        p.age += step;
        // Flames speed up as they rise and sway a little from side to side.
        p.velocity.setY(p.velocity.y() + 0.35f * step);
        p.velocity.setX(p.velocity.x() + std::uniform_real_distribution<float>(-0.6f, 0.6f)(flicker_) * step);
        p.position += p.velocity * step;
    }
    flames_.erase(std::remove_if(flames_.begin(), flames_.end(), [](const Particle& p) { return p.age >= p.life; }),
                  flames_.end());
    sinceEmission_ += step;
    while (sinceEmission_ >= kEmissionInterval) {
        sinceEmission_ -= kEmissionInterval;
        EmitFlames();
    }
}

void TitleSceneRenderer::EmitFlames() {
    if (texts_.empty() || texts_.front().flamePoints.empty()) {
        return;
    }
    const Text& title = texts_.front();
    std::uniform_int_distribution<std::size_t> pick(0, title.flamePoints.size() - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kFlamesPerBurst; ++i) {
        const QVector2D at = title.flamePoints[pick(flicker_)] * title.scale;
        Particle p;
        // Just behind the letters' face: the letters hide the roots of the flames and stay
        // readable, and the flames rise above them.
        p.position = title.position + QVector3D(at.x(), at.y(), -0.02f);
        p.velocity = QVector3D((unit(flicker_) - 0.5f) * 0.10f, 0.30f + 0.40f * unit(flicker_), 0);
        p.life = 0.5f + 0.6f * unit(flicker_);
        p.size = 0.18f + 0.22f * unit(flicker_);
        // Part of the flames start already a little grown, so the fire does not pulse with
        // each burst.
        const float head = 0.12f * unit(flicker_) * p.life;
        p.age = head;
        p.position += p.velocity * head;
        flames_.push_back(p);
    }
}

void TitleSceneRenderer::DrawLit(const Mesh& mesh, const QMatrix4x4& model, QOpenGLTexture* texture,
                                 const QVector3D& diffuse, float alphaCut) {
    lit_->setUniformValue("model", model);
    lit_->setUniformValue("normal", model.mapVector(QVector3D(0, 0, 1)).normalized());
    lit_->setUniformValue("diffuse", diffuse);
    lit_->setUniformValue("alphaCut", alphaCut);
    (texture ? texture : white_.get())->bind(0);
    glBindVertexArray(mesh.vao);
    glDrawArrays(mesh.mode, 0, mesh.count);
}

void TitleSceneRenderer::DrawText(const Text& text) {
    QMatrix4x4 model;
    model.translate(text.position);
    model.scale(text.scale);
    DrawLit(text.quad, model, text.texture.get(), text.colour, 0.04f);
}

void TitleSceneRenderer::DrawFire(float pixelsPerUnitAtOne) {
    if (flames_.empty()) {
        return;
    }
    std::vector<float> points;
    points.reserve(flames_.size() * 5);
    for (const Particle& p : flames_) {
        const float t = p.age / p.life;
        // Evaporation: a flame shrinks as it ages.
        const float size = p.size * (1.0f - 0.6f * t);
        points.insert(points.end(), {p.position.x(), p.position.y(), p.position.z(), t, size});
    }
    fire_->bind();
    fire_->setUniformValue("view", view_);
    fire_->setUniformValue("projection", projection_);
    fire_->setUniformValue("pixelsPerUnitAtOne", pixelsPerUnitAtOne);
    glBindVertexArray(particleMesh_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, particleMesh_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(flames_.size()));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_PROGRAM_POINT_SIZE);
}

void TitleSceneRenderer::Render(int width, int height, float devicePixelRatio) {
    if (!ready_ || width <= 0 || height <= 0) {
        return;
    }
    Upload(pendingRing_, ringTexture_);
    Upload(pendingBackdrop_, backdropTexture_);

    // The frustum of a lens of the given focal length over a viewport measured in inches.
    const float logicalWidth = width / devicePixelRatio;
    const float logicalHeight = height / devicePixelRatio;
    const float largest = std::max(logicalWidth, logicalHeight);
    const float nearPlane = kFocalLength * 2 * kNominalDpi / (25.4f * largest);
    const float halfWidth = logicalWidth / (2 * largest);
    const float halfHeight = logicalHeight / (2 * largest);
    projection_.setToIdentity();
    projection_.frustum(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, nearPlane + kDepthOfView);

    // Whatever the owner bound is where the frame goes (a widget's or a benchmark's buffer).
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const auto target = static_cast<unsigned>(bound);

    glClearColor(kFogColour.x(), kFogColour.y(), kFogColour.z(), 1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);

    lit_->bind();
    lit_->setUniformValue("view", view_);
    lit_->setUniformValue("projection", projection_);
    lit_->setUniformValue("picture", 0);
    lit_->setUniformValue("ambient", kAmbient);
    lit_->setUniformValue("lightPosition", kLightPosition);
    lit_->setUniformValue("lightDiffuse", kLightDiffuse);
    lit_->setUniformValue("fogColour", kFogColour);
    lit_->setUniformValue("fogStart", kFogStart);
    lit_->setUniformValue("fogEnd", kFogEnd);

    // The backdrop and the labels never change and nothing moving passes in front of them:
    // they are lit once into a picture of their own, and each frame starts as a copy of that,
    // which costs a software renderer a fraction of lighting a whole view's pixels again.
    if (!stillValid_ || stillSize_ != QSize(width, height)) {
        BakeStill(width, height, target);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);

    QMatrix4x4 ring;
    ring.translate(kRingCentre);
    ring.rotate(static_cast<float>(ringAngle_), 0, 0, 1);
    DrawLit(ring_, ring, ringTexture_.get(), ringTexture_ ? QVector3D(1, 1, 1) : kDefaultMaterial, 0);

    // The title stands in front of the ring's upper edge, so it is drawn over it every frame.
    if (!texts_.empty()) {
        DrawText(texts_.front());
    }

    DrawFire(0.5f * height * projection_(1, 1));
    glBindVertexArray(0);
}

} // namespace zel
