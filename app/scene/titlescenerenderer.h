#pragma once
// The login screen's title scene drawn with plain OpenGL 3.3 core: the textured backdrop, the
// stone ring that turns at 5 degrees per second, the burning title "Orvandus" with its
// particle fire, and the three small labels, under one omni light, in a green haze. It draws
// into whatever framebuffer is bound in the current context; keeping the clock, the frame rate
// and the window belongs to its owner (TitleScene, or a benchmark with an offscreen buffer).

#include <QImage>
#include <QLoggingCategory>
#include <QMatrix4x4>
#include <QOpenGLFunctions_3_3_Core>
#include <QSize>
#include <QString>
#include <QVector2D>
#include <QVector3D>

#include <memory>
#include <optional>
#include <random>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcScene)

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace zel {

class TitleSceneRenderer : protected QOpenGLFunctions_3_3_Core {
  public:
    TitleSceneRenderer();
    ~TitleSceneRenderer();
    TitleSceneRenderer(const TitleSceneRenderer&) = delete;
    TitleSceneRenderer& operator=(const TitleSceneRenderer&) = delete;

    // Both need the context current. Initialize returns false when the context cannot run the
    // scene (no 3.3 core functions, a shader that does not build).
    bool Initialize();
    void Release();

    // Kept until the next Render, which uploads them; a null image takes the texture away.
    void SetRingTexture(const QImage& picture);
    void SetBackdrop(const QImage& picture);
    bool HasRingTexture() const { return ringTexture_ != nullptr; }
    bool HasBackdrop() const { return backdropTexture_ != nullptr; }

    // Moves the scene on by the seconds elapsed since the previous frame: the ring turns by
    // 5 degrees a second whatever the frame rate; the fire lives and dies by the same clock.
    void Advance(double seconds);
    double RingAngle() const { return ringAngle_; }

    // Draws one frame into the bound framebuffer, of the given size in device pixels.
    void Render(int width, int height, float devicePixelRatio);

  private:
    struct Mesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int count = 0;
        unsigned mode = 0;
    };
    struct Text {
        Mesh quad;
        std::unique_ptr<QOpenGLTexture> texture;
        QVector3D position;
        float scale = 1;
        QVector3D colour;
        // Points on the letters (in the text's own units) where the fire starts.
        std::vector<QVector2D> flamePoints;
    };
    struct Particle {
        QVector3D position;
        QVector3D velocity;
        float age = 0;
        float life = 1;
        float size = 0.1f;
    };

    Mesh MakeMesh(const std::vector<float>& vertices, unsigned mode);
    void DeleteMesh(Mesh& mesh);
    Text MakeText(const QString& text, int pixelSize, const QVector3D& position, float scale, const QVector3D& colour,
                  bool flames);
    void Upload(std::optional<QImage>& pending, std::unique_ptr<QOpenGLTexture>& texture);
    void DrawLit(const Mesh& mesh, const QMatrix4x4& model, QOpenGLTexture* texture, const QVector3D& diffuse,
                 float alphaCut);
    void DrawText(const Text& text);
    void DrawFire(float pixelsPerUnitAtOne);
    void EmitFlames();
    void BakeStill(int width, int height, unsigned target);
    void DeleteStill();

    bool ready_ = false;
    std::unique_ptr<QOpenGLShaderProgram> lit_;
    std::unique_ptr<QOpenGLShaderProgram> fire_;
    Mesh ring_;
    Mesh backdrop_;
    Mesh particleMesh_;
    std::unique_ptr<QOpenGLTexture> ringTexture_;
    std::unique_ptr<QOpenGLTexture> backdropTexture_;
    std::unique_ptr<QOpenGLTexture> white_;
    std::optional<QImage> pendingRing_;
    std::optional<QImage> pendingBackdrop_;
    // The backdrop and labels lit once, at the view's size; each frame starts as a copy of it.
    unsigned stillFbo_ = 0;
    unsigned stillColour_ = 0;
    QSize stillSize_;
    bool stillValid_ = false;
    std::vector<Text> texts_; // the title first, then the labels
    QMatrix4x4 view_;
    QMatrix4x4 projection_;

    double ringAngle_ = 0;
    double sinceEmission_ = 0;
    std::vector<Particle> flames_;
    // The fire's own generator: a decoration must not draw from the game's generator, or
    // it would change every card and casino draw that follows.
    std::minstd_rand flicker_{20260412};
};

} // namespace zel
