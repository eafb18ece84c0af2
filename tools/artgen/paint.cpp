/*
 * Procedural drawing helpers for generated game art, built on Qt's QPainter and QImage. A small
 * seeded Random generator drives the texture painters (stone, parchment, grass), so the same seed
 * always yields the same image; each painter finishes its QPainter and then runs AddNoise over the
 * raw pixels. The Draw* functions paint icons and figures into a caller-supplied box on a
 * caller-owned QPainter, scaling every coordinate from the box size. DrawWarrior reuses DrawSword,
 * and DrawHaloText outlines text for legibility.
 */
#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace zel::art {

// Folds each byte of text into the state by xor then multiply, so different strings give different
// starting states and an empty string leaves the initial constant.
Random::Random(const std::string& text) : state_(1469598103934665603ull) {
    for (unsigned char c : text) {
        state_ = (state_ ^ c) * 1099511628211ull;
    }
}

// Advances the state by a fixed odd step, then scrambles the result with two xor-shift-multiply
// rounds; the state itself only ever moves by the step, so sequences are repeatable.
std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits and divides by 2^53, so the result is in [0, 1) and never reaches 1.
double Random::Unit() {
    return static_cast<double>(Next() >> 11) / 9007199254740992.0;
}
// Uniform in [low, high); high itself is never returned.
double Random::Range(double low, double high) {
    return low + (high - low) * Unit();
}
int Random::Int(int low, int high) {
    return low + static_cast<int>(Unit() * (high - low + 1));
}

// Format_RGB32 stores one 32-bit QRgb per pixel, which AddNoise's scanline cast depends on.
QImage NewImage(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

namespace {

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

// Adds the same delta to all three channels, clamped to 0..255, so the colour brightens or darkens
// without a hue shift; the result is fully opaque.
QColor Shade(const QColor& c, int delta) {
    return QColor(Clamp255(c.red() + delta), Clamp255(c.green() + delta), Clamp255(c.blue() + delta));
}

} // namespace

// Precondition: img must use a 32-bit-per-pixel format (as NewImage makes), since each scanline is
// read as QRgb. Adds one random delta to all channels of each pixel, jittering brightness only.
// With amount 0 every delta is 0, but one draw per pixel is still made. Any alpha in the pixel is
// discarded by qRgb.
void AddNoise(QImage& img, std::uint64_t seed, int amount) {
    Random r(seed);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int d = r.Int(-amount, amount);
            const QRgb c = line[x];
            line[x] = qRgb(Clamp255(qRed(c) + d), Clamp255(qGreen(c) + d), Clamp255(qBlue(c) + d));
        }
    }
}

// blockHeight must be positive, or the row loop never advances. Blocks are not clipped to area, so
// the last block of a row and the last row can spill past it.
void PaintStone(QImage& img, const QRectF& area, std::uint64_t seed, const QColor& base, double blockHeight) {
    Random r(seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The darker fill stays visible as mortar in the 1.5-pixel margin left around every block.
    p.fillRect(area, Shade(base, -55)); // mortar
    for (double y = area.top(); y < area.bottom(); y += blockHeight) {
        // Each row starts up to 1.5 block heights left of the area, so vertical joints are
        // staggered from row to row.
        double x = area.left() - r.Range(0, blockHeight * 1.5);
        while (x < area.right()) {
            // Widths of 1.1 to 2.3 block heights; with blockHeight 16 a block is 17.6 to 36.8
            // pixels wide before its 3-pixel inset.
            const double w = blockHeight * r.Range(1.1, 2.3);
            const QRectF block(x + 1.5, y + 1.5, w - 3, blockHeight - 3);
            const QColor c = Shade(base, r.Int(-22, 22));
            QLinearGradient g(block.topLeft(), block.bottomRight());
            g.setColorAt(0, Shade(c, 18));
            g.setColorAt(1, Shade(c, -18));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(block, 3, 3);
            p.setPen(QPen(Shade(c, 30), 1));
            // A thin lighter line just inside the top edge acts as a highlight on each block.
            p.drawLine(block.topLeft() + QPointF(2, 1), block.topRight() + QPointF(-2, 1));
            x += w;
        }
    }
    // The painter must be ended before AddNoise writes pixels directly through scanLine.
    p.end();
    // Noise uses seed ^ 0x5555 rather than seed, so its random stream differs from the one that
    // laid out the blocks.
    AddNoise(img, seed ^ 0x5555, 6);
}

void PaintParchment(QImage& img, std::uint64_t seed, const QColor& base) {
    Random r(seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), base);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(r.Range(0, img.width()), r.Range(0, img.height()));
        // Radius grows with image width: a 96-pixel image gives spots of radius 8 to 42.
        const double rad = r.Range(8, img.width() / 3.0 + 10);
        QRadialGradient g(c, rad);
        // The shade range -28..10 leans darker, so most spots read as stains.
        QColor spot = Shade(base, r.Int(-28, 10));
        // Alpha 60 at the centre fading to 0 at the radius makes each spot a soft blotch that
        // blends with its neighbours.
        spot.setAlpha(60);
        g.setColorAt(0, spot);
        spot.setAlpha(0);
        g.setColorAt(1, spot);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, rad, rad);
    }
    p.end();
    AddNoise(img, seed ^ 0x7777, 5);
}

void PaintGrass(QImage& img, std::uint64_t seed) {
    Random r(seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(58, 96, 40));
    // Blade count scales with area: 64x64 gives 4096 / 12 = 341 blades.
    const int blades = img.width() * img.height() / 12;
    for (int i = 0; i < blades; ++i) {
        const QPointF a(r.Range(0, img.width()), r.Range(0, img.height()));
        // Blades always rise upward (negative y) by 3 to 9 pixels and lean up to 3 pixels either
        // way.
        const QPointF b = a + QPointF(r.Range(-3, 3), -r.Range(3, 9));
        p.setPen(QPen(QColor(r.Int(40, 90), r.Int(100, 160), r.Int(30, 60)), r.Range(0.6, 1.4)));
        p.drawLine(a, b);
    }
    p.end();
    // Reuses seed for the noise; the generator built there starts its own stream independent of
    // the blades drawn above.
    AddNoise(img, seed, 4);
}

void DrawGem(QPainter& p, const QRectF& box, const QColor& color) {
    const QPointF c = box.center();
    const double w = box.width() / 2;
    const double h = box.height() / 2;
    // A five-sided cut gem: tip at the top, shoulders at 20% above centre, and a narrower base at
    // 60% of the half-width.
    const QPolygonF gem({c + QPointF(0, -h), c + QPointF(w, -h * 0.2), c + QPointF(w * 0.6, h),
                         c + QPointF(-w * 0.6, h), c + QPointF(-w, -h * 0.2)});
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, color.lighter(170));
    g.setColorAt(0.5, color);
    g.setColorAt(1, color.darker(180));
    p.setPen(QPen(color.darker(250), 1.2));
    p.setBrush(g);
    p.drawPolygon(gem);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // A translucent white stroke across the upper-left facet serves as the glint.
    p.drawLine(c + QPointF(-w * 0.5, -h * 0.2), c + QPointF(0, -h * 0.75));
}

void DrawBlock(QPainter& p, const QRectF& box) {
    // Works on the largest square centred in box, so non-square boxes do not distort the cube.
    const double s = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // d is the depth offset for the oblique top and side faces, a quarter of the side.
    const double d = s * 0.25;
    const QPolygonF top(
        {r.topLeft() + QPointF(0, d), r.topLeft() + QPointF(d, 0), r.topRight(), r.topRight() + QPointF(-d, d)});
    const QPolygonF side({r.topRight(), r.bottomRight() + QPointF(0, -d), r.bottomRight() + QPointF(-d, 0),
                          r.topRight() + QPointF(-d, d)});
    const QRectF front(r.left(), r.top() + d, s - d, s - d);
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(QColor(150, 150, 145));
    // Front face first, then top and side, so the lighter top and darker side overlap its edges
    // cleanly.
    p.drawRect(front);
    p.setBrush(QColor(190, 190, 182));
    p.drawPolygon(top);
    p.setBrush(QColor(110, 110, 105));
    p.drawPolygon(side);
    // A horizontal seam across the front and a vertical seam in its lower half, drawn with the
    // outline pen still set.
    p.drawLine(front.center() - QPointF(front.width() / 2, 0), front.center() + QPointF(front.width() / 2, 0));
    p.drawLine(front.center(), front.center() + QPointF(0, front.height() / 2));
}

void DrawPaw(QPainter& p, const QRectF& box, const QColor& color) {
    const double s = std::min(box.width(), box.height());
    const QPointF c = box.center();
    p.setPen(QPen(color.darker(200), 1));
    p.setBrush(color);
    p.drawEllipse(c + QPointF(0, s * 0.18), s * 0.26, s * 0.22);
    const double toes[4][2] = {{-0.3, -0.12}, {-0.11, -0.3}, {0.11, -0.3}, {0.3, -0.12}};
    for (const auto& t : toes) {
        p.drawEllipse(c + QPointF(t[0] * s, t[1] * s), s * 0.1, s * 0.13);
    }
}

void DrawTower(QPainter& p, const QRectF& box, const QColor& roof) {
    const double w = box.width();
    const double h = box.height();
    // The body takes the middle half of the width and the bottom 65% of the height.
    const QRectF body(box.left() + w * 0.25, box.top() + h * 0.35, w * 0.5, h * 0.65);
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(175, 165, 150));
    g.setColorAt(1, QColor(105, 98, 90));
    p.setPen(QPen(QColor(50, 45, 40), 1));
    p.setBrush(g);
    p.drawRect(body);
    // Three merlons, each a fifth of the body width, start at thirds across the top edge and stand
    // h * 0.06 tall.
    for (int i = 0; i < 3; ++i) {
        const double bx = body.left() + i * body.width() / 3;
        p.drawRect(QRectF(bx, body.top() - h * 0.06, body.width() / 5, h * 0.06));
    }
    p.setBrush(QColor(40, 30, 20));
    p.drawRoundedRect(QRectF(body.center().x() - w * 0.05, body.top() + h * 0.15, w * 0.1, h * 0.14), 2, 2);
    // The roof base sits on the tops of the merlons and overhangs the body by 4% of the width on
    // each side; its apex is the box top.
    const QPolygonF cone({QPointF(body.left() - w * 0.04, body.top() - h * 0.06),
                          QPointF(body.right() + w * 0.04, body.top() - h * 0.06),
                          QPointF(body.center().x(), box.top())});
    p.setBrush(roof);
    p.drawPolygon(cone);
}

void DrawShield(QPainter& p, const QRectF& box, const QColor& field, bool barred) {
    const double w = box.width();
    const double h = box.height();
    QPainterPath path;
    // The outline starts at the top-left corner, crosses the top, then two cubic curves meet at
    // the bottom centre point and return to the start.
    path.moveTo(box.left() + w * 0.1, box.top() + h * 0.08);
    path.lineTo(box.right() - w * 0.1, box.top() + h * 0.08);
    path.cubicTo(box.right() - w * 0.1, box.top() + h * 0.6, box.center().x() + w * 0.2, box.top() + h * 0.85,
                 box.center().x(), box.bottom());
    path.cubicTo(box.center().x() - w * 0.2, box.top() + h * 0.85, box.left() + w * 0.1, box.top() + h * 0.6,
                 box.left() + w * 0.1, box.top() + h * 0.08);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, field.lighter(150));
    g.setColorAt(1, field.darker(160));
    // Rim width scales with the box but never drops below 1.5: w = 32 gives 1.6.
    p.setPen(QPen(QColor(220, 190, 90), std::max(1.5, w / 20)));
    p.setBrush(g);
    p.drawPath(path);
    // barred selects a thick horizontal bar at 40% height; otherwise a vertical stripe runs down
    // the centre.
    if (barred) {
        p.setPen(QPen(QColor(220, 190, 90), std::max(2.0, w / 9)));
        p.drawLine(QPointF(box.left() + w * 0.18, box.top() + h * 0.4),
                   QPointF(box.right() - w * 0.18, box.top() + h * 0.4));
    } else {
        p.setPen(QPen(QColor(220, 190, 90), std::max(1.5, w / 14)));
        p.drawLine(QPointF(box.center().x(), box.top() + h * 0.14), QPointF(box.center().x(), box.bottom() - h * 0.1));
    }
}

void DrawSpikes(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2;
    QPolygonF star;
    // Sixteen vertices 22.5 degrees apart alternate full and 0.45 radius, giving eight spikes.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(QColor(190, 195, 210));
    p.drawPolygon(star);
    p.setBrush(QColor(120, 160, 220));
    p.drawEllipse(c, r * 0.35, r * 0.35);
}

void DrawDrop(QPainter& p, const QRectF& box) {
    const double w = box.width();
    const double h = box.height();
    QPainterPath path;
    // Starts at the top point and closes back on it through three cubics: right flank, rounded
    // bottom, left flank.
    path.moveTo(box.center().x(), box.top());
    path.cubicTo(box.center().x() + w * 0.1, box.top() + h * 0.3, box.right(), box.top() + h * 0.5,
                 box.right() - w * 0.1, box.top() + h * 0.72);
    path.cubicTo(box.right() - w * 0.2, box.bottom(), box.left() + w * 0.2, box.bottom(), box.left() + w * 0.1,
                 box.top() + h * 0.72);
    path.cubicTo(box.left(), box.top() + h * 0.5, box.center().x() - w * 0.1, box.top() + h * 0.3, box.center().x(),
                 box.top());
    // The gradient centre sits left of and below the box centre, so the lit area appears
    // off-centre.
    QRadialGradient g(box.center() + QPointF(-w * 0.15, h * 0.1), w * 0.7);
    g.setColorAt(0, QColor(240, 60, 60));
    g.setColorAt(1, QColor(110, 0, 10));
    p.setPen(QPen(QColor(70, 0, 0), 1));
    p.setBrush(g);
    p.drawPath(path);
}

void DrawBat(QPainter& p, const QRectF& box, const QColor& color) {
    const QPointF c = box.center();
    const double w = box.width() / 2;
    const double h = box.height() / 2;
    QPainterPath path;
    // The outline runs clockwise from the notch between the ears through the right ear, the right
    // wing's scalloped edge, the bottom point and the mirrored left side.
    path.moveTo(c + QPointF(0, -h * 0.35));
    path.lineTo(c + QPointF(w * 0.25, -h * 0.6));
    path.lineTo(c + QPointF(w * 0.3, -h * 0.3));
    path.quadTo(c + QPointF(w * 0.8, -h * 0.8), c + QPointF(w, -h * 0.2));
    path.quadTo(c + QPointF(w * 0.75, -h * 0.05), c + QPointF(w * 0.7, h * 0.3));
    path.quadTo(c + QPointF(w * 0.5, h * 0.05), c + QPointF(w * 0.35, h * 0.35));
    path.quadTo(c + QPointF(w * 0.2, h * 0.1), c + QPointF(0, h * 0.6));
    path.quadTo(c + QPointF(-w * 0.2, h * 0.1), c + QPointF(-w * 0.35, h * 0.35));
    path.quadTo(c + QPointF(-w * 0.5, h * 0.05), c + QPointF(-w * 0.7, h * 0.3));
    path.quadTo(c + QPointF(-w * 0.75, -h * 0.05), c + QPointF(-w, -h * 0.2));
    path.quadTo(c + QPointF(-w * 0.8, -h * 0.8), c + QPointF(-w * 0.3, -h * 0.3));
    path.lineTo(c + QPointF(-w * 0.25, -h * 0.6));
    path.closeSubpath();
    p.setPen(QPen(color.darker(200), 1));
    p.setBrush(color);
    p.drawPath(path);
    // Eyes are drawn with no pen so the outline pen does not enlarge the small dots.
    p.setBrush(QColor(255, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-w * 0.08, -h * 0.2), w * 0.04, w * 0.04);
    p.drawEllipse(c + QPointF(w * 0.08, -h * 0.2), w * 0.04, w * 0.04);
}

void DrawSword(QPainter& p, const QRectF& box, double angleDegrees) {
    // Translating to the box centre and rotating lets the sword be drawn upright around the
    // origin; restore() returns the caller's transform, pen and brush unchanged.
    p.save();
    p.translate(box.center());
    p.rotate(angleDegrees);
    // l is half the larger box side; the blade runs from l * 0.35 below the centre to its tip at
    // -l, with half-width b = 9% of l.
    const double l = std::max(box.width(), box.height()) * 0.5;
    const double b = l * 0.09;
    const QPolygonF blade(
        {QPointF(-b, l * 0.35), QPointF(-b, -l * 0.8), QPointF(0, -l), QPointF(b, -l * 0.8), QPointF(b, l * 0.35)});
    QLinearGradient g(QPointF(-b, 0), QPointF(b, 0));
    g.setColorAt(0, QColor(235, 235, 245));
    g.setColorAt(1, QColor(130, 135, 150));
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(g);
    p.drawPolygon(blade);
    p.setBrush(QColor(200, 160, 60));
    // Guard, grip and pommel follow down the hilt in that order, each starting where the previous
    // part ends.
    p.drawRect(QRectF(-l * 0.28, l * 0.35, l * 0.56, l * 0.08));
    p.setBrush(QColor(90, 50, 30));
    p.drawRect(QRectF(-b * 0.9, l * 0.43, b * 1.8, l * 0.4));
    p.setBrush(QColor(200, 160, 60));
    p.drawEllipse(QPointF(0, l * 0.88), b * 1.3, b * 1.3);
    p.restore();
}

void DrawFlame(QPainter& p, const QRectF& box, const QColor& core) {
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2;
    // Colour runs from near-white at the centre through core to a darker core and fades to fully
    // transparent at the edge.
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(255, 255, 220));
    g.setColorAt(0.35, core);
    g.setColorAt(0.8, core.darker(170));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void DrawArrowUp(QPainter& p, const QRectF& box, const QColor& color) {
    const double w = box.width();
    const double h = box.height();
    // Seven points: the tip at top centre, the head occupying the top 45% of the height, and a
    // shaft spanning the middle 40% of the width.
    const QPolygonF arrow({QPointF(box.center().x(), box.top()), QPointF(box.right(), box.top() + h * 0.45),
                           QPointF(box.right() - w * 0.3, box.top() + h * 0.45),
                           QPointF(box.right() - w * 0.3, box.bottom()), QPointF(box.left() + w * 0.3, box.bottom()),
                           QPointF(box.left() + w * 0.3, box.top() + h * 0.45),
                           QPointF(box.left(), box.top() + h * 0.45)});
    p.setPen(QPen(color.darker(220), 1));
    p.setBrush(color);
    p.drawPolygon(arrow);
}

void DrawHourglass(QPainter& p, const QRectF& box) {
    const double w = box.width();
    const double h = box.height();
    p.setPen(QPen(QColor(70, 40, 20), 1.5));
    p.setBrush(QColor(230, 210, 150, 200));
    // Two triangles meeting at a waist 10% of the width wide, inset 15% horizontally and 10%
    // vertically to leave room for the caps.
    const QPolygonF glass({box.topLeft() + QPointF(w * 0.15, h * 0.1), box.topRight() + QPointF(-w * 0.15, h * 0.1),
                           box.center() + QPointF(w * 0.05, 0), box.bottomRight() + QPointF(-w * 0.15, -h * 0.1),
                           box.bottomLeft() + QPointF(w * 0.15, -h * 0.1), box.center() - QPointF(w * 0.05, 0)});
    p.drawPolygon(glass);
    // The caps fill the top and bottom 10% of the box, drawn after the glass so they cover its
    // ends.
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(QRectF(box.left(), box.top(), w, h * 0.1));
    p.drawRect(QRectF(box.left(), box.bottom() - h * 0.1, w, h * 0.1));
}

void DrawStar(QPainter& p, const QPointF& centre, double radius, const QColor& color) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Starting at -90 degrees puts the first outer point straight up; ten steps of 36 degrees
        // alternate outer and 0.42-radius inner points, giving five points.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? radius : radius * 0.42;
        star << centre + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(star);
}

void DrawWarrior(QPainter& p, const QRectF& box, const QColor& skin, const QColor& armour, bool horns, bool helmet) {
    const double w = box.width();
    const double h = box.height();
    const double cx = box.center().x();
    const QPen outline(QColor(30, 20, 15), 1);
    p.setPen(outline);
    // Legs, body, arms.
    p.setBrush(armour.darker(150));
    // Legs are drawn before the body so the torso overlaps their tops.
    p.drawRect(QRectF(cx - w * 0.17, box.top() + h * 0.68, w * 0.13, h * 0.32));
    p.drawRect(QRectF(cx + w * 0.04, box.top() + h * 0.68, w * 0.13, h * 0.32));
    p.setBrush(armour);
    p.drawRoundedRect(QRectF(cx - w * 0.24, box.top() + h * 0.32, w * 0.48, h * 0.4), w * 0.08, w * 0.08);
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(cx - w * 0.36, box.top() + h * 0.34, w * 0.12, h * 0.3), w * 0.05, w * 0.05);
    p.drawRoundedRect(QRectF(cx + w * 0.24, box.top() + h * 0.34, w * 0.12, h * 0.3), w * 0.05, w * 0.05);
    // Head.
    const QPointF head(cx, box.top() + h * 0.2);
    const double r = std::min(w, h) * 0.16;
    // Horns are drawn before the head so the head covers their bases.
    if (horns) {
        p.setBrush(QColor(235, 225, 200));
        p.drawPolygon(QPolygonF({head + QPointF(-r * 0.6, -r * 0.5), head + QPointF(-r * 1.4, -r * 1.6),
                                 head + QPointF(-r * 0.2, -r * 0.9)}));
        p.drawPolygon(QPolygonF(
            {head + QPointF(r * 0.6, -r * 0.5), head + QPointF(r * 1.4, -r * 1.6), head + QPointF(r * 0.2, -r * 0.9)}));
    }
    p.setBrush(skin);
    p.drawEllipse(head, r, r * 1.1);
    if (helmet) {
        p.setBrush(QColor(170, 175, 185));
        // Angles are in sixteenths of a degree, so 0 to 180 * 16 fills the half of the ellipse
        // above its centre line (head.y - 0.25r); the eyes at head.y + 0.05r lie below it and stay
        // visible.
        p.drawChord(QRectF(head.x() - r * 1.1, head.y() - r * 1.25, r * 2.2, r * 2.0), 0, 180 * 16);
    }
    // Eyes are drawn last on the head with no pen, so neither the outline nor the helmet covers
    // them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 10, 10));
    p.drawEllipse(head + QPointF(-r * 0.38, r * 0.05), r * 0.14, r * 0.14);
    p.drawEllipse(head + QPointF(r * 0.38, r * 0.05), r * 0.14, r * 0.14);
    // The blade in the right hand.
    DrawSword(p, QRectF(cx + w * 0.18, box.top() + h * 0.05, w * 0.3, h * 0.62), 15);
}

void DrawNote(QPainter& p, const QRectF& box, const QColor& color) {
    const double w = box.width();
    const double h = box.height();
    p.setPen(QPen(color, std::max(1.5, w / 12)));
    p.setBrush(color);
    // The thick pen also outlines each note head, making it slightly larger than its radii.
    p.drawEllipse(QPointF(box.left() + w * 0.3, box.bottom() - h * 0.2), w * 0.16, h * 0.12);
    p.drawEllipse(QPointF(box.left() + w * 0.75, box.bottom() - h * 0.3), w * 0.16, h * 0.12);
    p.drawLine(QPointF(box.left() + w * 0.44, box.bottom() - h * 0.22),
               QPointF(box.left() + w * 0.44, box.top() + h * 0.15));
    p.drawLine(QPointF(box.left() + w * 0.89, box.bottom() - h * 0.32),
               QPointF(box.left() + w * 0.89, box.top() + h * 0.05));
    // The beam uses a thicker pen than the stems and joins their tops, sloping up to the right.
    p.setPen(QPen(color, std::max(2.5, w / 7)));
    p.drawLine(QPointF(box.left() + w * 0.44, box.top() + h * 0.17),
               QPointF(box.left() + w * 0.89, box.top() + h * 0.07));
}

void DrawHaloText(QPainter& p, const QRectF& box, int flags, const QString& text, const QColor& color,
                  const QColor& halo) {
    // The text is drawn eight times in the halo colour, shifted one pixel toward each neighbour,
    // then once in the main colour on top; that order yields a one-pixel outline around every
    // glyph.
    p.setPen(halo);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                p.drawText(box.translated(dx, dy), flags, text);
            }
        }
    }
    p.setPen(color);
    p.drawText(box, flags, text);
}

} // namespace zel::art
