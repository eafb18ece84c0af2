#pragma once
// Drawing helpers of the picture generator: a seeded random source that gives the same
// numbers everywhere, the stone and parchment textures every screen shares, and the small
// emblems (gem, block, paw, tower, shield, ...) that card pictures and the resource panel use.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cstdint>
#include <string>

namespace zel::art {

// SplitMix64: portable, so the pictures do not depend on a library's distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    explicit Random(const std::string& text);
    std::uint64_t Next();
    double Unit();                         // [0, 1)
    double Range(double low, double high); // [low, high)
    int Int(int low, int high);            // [low, high]
    bool Chance(int percent) { return Int(1, 100) <= percent; }

  private:
    std::uint64_t state_;
};

// The colour a transparent picture leaves out; the client takes it from the bottom-left pixel.
inline const QColor kKey(255, 0, 255);

QImage NewImage(int w, int h, const QColor& fill);

// Courses of irregular dressed stone with mortar joints and a little grain.
void PaintStone(QImage& img, const QRectF& area, std::uint64_t seed, const QColor& base, double blockHeight);
// Aged parchment with blotches and darkened edges.
void PaintParchment(QImage& img, std::uint64_t seed, const QColor& base);
// Per-pixel grain, +-amount in each channel.
void AddNoise(QImage& img, std::uint64_t seed, int amount);
// Blades of grass over a green ground.
void PaintGrass(QImage& img, std::uint64_t seed);

// Emblems, each drawn to fit `box`.
void DrawGem(QPainter& p, const QRectF& box, const QColor& color);
void DrawBlock(QPainter& p, const QRectF& box);
void DrawPaw(QPainter& p, const QRectF& box, const QColor& color);
void DrawTower(QPainter& p, const QRectF& box, const QColor& roof);
void DrawShield(QPainter& p, const QRectF& box, const QColor& field, bool barred);
void DrawSpikes(QPainter& p, const QRectF& box);
void DrawDrop(QPainter& p, const QRectF& box);
void DrawBat(QPainter& p, const QRectF& box, const QColor& color);
void DrawSword(QPainter& p, const QRectF& box, double angleDegrees);
void DrawFlame(QPainter& p, const QRectF& box, const QColor& core);
void DrawArrowUp(QPainter& p, const QRectF& box, const QColor& color);
void DrawHourglass(QPainter& p, const QRectF& box);
void DrawStar(QPainter& p, const QPointF& centre, double radius, const QColor& color);
// A standing fighter with a blade; `horns` for the wilder kinds, `helmet` for soldiers.
void DrawWarrior(QPainter& p, const QRectF& box, const QColor& skin, const QColor& armour, bool horns, bool helmet);
void DrawNote(QPainter& p, const QRectF& box, const QColor& color);

// Text with a one-pixel dark halo, legible on any texture.
void DrawHaloText(QPainter& p, const QRectF& box, int flags, const QString& text, const QColor& color,
                  const QColor& halo);

} // namespace zel::art
