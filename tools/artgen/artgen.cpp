// zelluria-artgen: draws every picture the client loads - card illustrations and frames, the
// battle field and towers, the resource panel, the screen frame, the login textures, the
// registration window's parchment, the music switch, the player's portrait and the town map
// with its icons - into the data folder.
// The card pictures follow the card files: each illustration shows what its card does.
// Everything is drawn from fixed seeds, so a run gives the same pictures every time.
//
// Usage: zelluria-artgen DATA_DIR [--contact-sheet FILE.png]

#include "battle/cards.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "paint.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace zel::art {
namespace {

// Output folder, set by Run before anything is drawn. Save writes into it, and CardPanel reads
// saved frames and pictures back from it.
std::string g_dir;

void Save(const QImage& img, const std::string& name) {
    const std::string path = g_dir + "/" + name;
    // Only a .jpg or .JPG ending selects JPEG, at quality 88; every other name is written as BMP
    // at Qt's default setting.
    const bool jpeg = name.ends_with(".jpg") || name.ends_with(".JPG");
    // BMP stays 24-bit: the screens read plain Windows bitmaps.
    const QImage out = img.convertToFormat(QImage::Format_RGB888);
    if (!out.save(QString::fromStdString(path), jpeg ? "JPG" : "BMP", jpeg ? 88 : -1)) {
        // Any failed write throws, which main turns into exit code 1; pictures already saved stay
        // on disk.
        throw GameError("cannot write " + path);
    }
}

QString FromWindows1251(const std::string& text) {
    // Card texts are stored in Windows-1251 and pass through UTF-8 on their way to a QString for
    // drawing.
    return QString::fromStdString(Utf8FromCp1251(text));
}

QFont Calligraphic(int pixels, bool bold = false) {
    QFont f(QStringLiteral("Z003"));
    f.setPixelSize(pixels);
    f.setItalic(true);
    f.setBold(bold);
    return f;
}

QFont Serif(int pixels, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// ---- battle screen -------------------------------------------------------------------------

void SidePanel() {
    QImage img = NewImage(313, 713, Qt::black);
    PaintStone(img, img.rect(), 11, QColor(128, 108, 84), 34);
    QPainter p(&img);
    // A dark inner edge so the card panels stand out from the wall.
    QLinearGradient g(0, 0, 313, 0);
    // Alpha 60 at both the left and the right side, fading to nothing at the middle.
    g.setColorAt(0, QColor(0, 0, 0, 60));
    g.setColorAt(0.5, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(img.rect(), g);
    p.end();
    Save(img, "CEDFENCE1.JPG");
}

void Field() {
    QImage img = NewImage(449, 713, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 560);
    sky.setColorAt(0, QColor(40, 60, 120));
    sky.setColorAt(0.6, QColor(150, 140, 170));
    sky.setColorAt(1, QColor(235, 180, 120));
    p.fillRect(img.rect(), sky);
    // A fixed seed keeps the stars and the hill jitter the same on every run. The hills draw from
    // the same generator after the stars, so changing the star count moves the hills too.
    Random r(uint64_t{900004});
    for (int i = 0; i < 60; ++i) {
        DrawStar(p, QPointF(r.Range(0, 449), r.Range(0, 250)), r.Range(0.8, 2.2), QColor(255, 255, 230, 200));
    }
    // Two rows of hills, far then near.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hills;
        const double base = layer == 0 ? 560 : 620;
        hills.moveTo(0, 713);
        for (int x = 0; x <= 449; x += 8) {
            // Each point is the row's base minus a 40-pixel sine wave, with period 60 for the far
            // row and 90 for the near row, the near row shifted in phase by 2, less up to 6 pixels
            // of jitter.
            hills.lineTo(x, base - 40 * std::sin(x / (60.0 + 30 * layer) + layer * 2) - r.Range(0, 6));
        }
        hills.lineTo(449, 713);
        p.setPen(Qt::NoPen);
        p.setBrush(layer == 0 ? QColor(80, 90, 110) : QColor(70, 100, 50));
        p.drawPath(hills);
    }
    QLinearGradient ground(0, 660, 0, 713);
    ground.setColorAt(0, QColor(92, 120, 56));
    ground.setColorAt(1, QColor(60, 80, 36));
    // The ground strip covers the last 53 rows, from 660 down, over the lower part of the near
    // hills.
    p.fillRect(QRectF(0, 660, 449, 53), ground);
    p.end();
    AddNoise(img, 4, 3);
    Save(img, "900004.JPG");
}

void TowerBody() {
    QImage img = NewImage(45, 614, Qt::black);
    PaintStone(img, img.rect(), 77, QColor(150, 140, 125), 15);
    QPainter p(&img);
    QLinearGradient g(0, 0, 45, 0);
    g.setColorAt(0, QColor(255, 255, 255, 40));
    g.setColorAt(0.4, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // Windows are drawn at y = 40, 130, …, 580, seven in all, each a dark rounded arch with a lit
    // pane inside it.
    for (int y = 40; y < 614; y += 90) {
        p.setPen(QPen(QColor(40, 30, 20), 1));
        p.setBrush(QColor(30, 20, 15));
        QPainterPath window;
        window.addRoundedRect(QRectF(17, y, 11, 20), 5, 5);
        p.drawPath(window);
        p.setBrush(QColor(250, 200, 90, 160));
        p.drawRect(QRectF(19, y + 8, 7, 10));
    }
    p.end();
    Save(img, "tower.bmp");
}

void TowerTop(const std::string& name, const QColor& roof, const QColor& banner) {
    // The image starts filled with the key colour, so everything the top does not paint counts as
    // transparent.
    QImage img = NewImage(68, 93, kKey);
    QPainter p(&img);
    // No smoothing: a blended edge would leave a fringe of near-key colour round the top.
    const QRectF platform(6, 66, 57, 27);
    QImage stone = NewImage(57, 27, Qt::black);
    PaintStone(stone, stone.rect(), 5, QColor(150, 140, 125), 9);
    p.drawImage(platform.topLeft(), stone);
    p.setPen(QPen(QColor(40, 35, 30), 1));
    p.setBrush(QColor(140, 130, 118));
    // Five merlons, 9 wide on a 12-pixel step, span x = 6 to 63, the same span as the 57-pixel
    // platform.
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(6 + i * 12, 58, 9, 8));
    }
    const QPolygonF cone({QPointF(10, 60), QPointF(59, 60), QPointF(34.5, 14)});
    p.setBrush(roof);
    p.drawPolygon(cone);
    p.setPen(QPen(roof.darker(160), 1));
    // Three ridge lines run from the apex to base points 12.25 apart, at x = 22.25, 34.5 and
    // 46.75.
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(34.5, 14), QPointF(10 + i * 12.25, 60));
    }
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.drawLine(QPointF(34.5, 15), QPointF(34.5, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(banner);
    p.drawPolygon(QPolygonF({QPointF(35.5, 2), QPointF(52, 6), QPointF(35.5, 11)}));
    p.end();
    // The bottom-left pixel is forced to the key colour. CardPanel reads the key from this corner
    // pixel of a frame, and this picture follows the same convention.
    img.setPixelColor(0, 92, kKey);
    Save(img, name);
}

// Each cell of the resource panel: its hint word, an emblem, and a light plate below for the
// growth and value figures the screen writes over it. Neighbouring cells share a one-pixel
// border, which leaves the plate room to reach three pixels short of the cell's lower edge:
// the lowest figure (a value written 66 pixels down an 81-pixel cell) keeps plate below it.
void ResourcePanel() {
    QImage img = NewImage(261, 265, Qt::black);
    PaintStone(img, img.rect(), 38, QColor(110, 92, 70), 22);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    struct Cell {
        int x, y, w, h;
        const char* word;
        int emblem;
    };
    // Columns are 81, 89 and 81 wide, starting at 8, 88 and 176. Since 8 + 81 = 89, each cell
    // starts on the last pixel of its neighbour; rows overlap the same way.
    const Cell cells[] = {
        {8, 8, 81, 81, "Мана", 0},        {8, 88, 81, 81, "Камень", 1},       {8, 168, 81, 89, "Существа", 2},
        {88, 8, 89, 81, "Башня", 3},      {88, 88, 89, 81, "Защита1", 4},     {88, 168, 89, 89, "Защита2", 5},
        {176, 8, 81, 81, "Антиатака", 6}, {176, 88, 81, 81, "Вампиризм1", 7}, {176, 168, 81, 89, "Вампиризм2", 8},
    };
    // All dark backgrounds are laid down before any plate, so a later cell's background cannot
    // cover an earlier cell's plate, emblem or word.
    for (const Cell& c : cells) {
        p.fillRect(QRect(c.x, c.y, c.w, c.h), QColor(60, 40, 20));
    }
    for (const Cell& c : cells) {
        // Whole-pixel edges without a pen: every plate pixel is the plate's own colour.
        p.setPen(Qt::NoPen);
        p.fillRect(QRect(c.x + 1, c.y + 1, c.w - 2, c.h - 2), QColor(226, 208, 166));
        p.setBrush(QColor(150, 120, 80));
        // The darker rim plate runs from y + 44 to the cell's last row but one, and the light
        // plate sits one pixel inside it. For an 81-tall cell, the light plate spans rows 45 to 79
        // of the cell.
        p.drawRoundedRect(QRectF(c.x + 3, c.y + 44, c.w - 6, c.h - 45), 4, 4);
        p.setBrush(QColor(245, 235, 205));
        p.drawRoundedRect(QRectF(c.x + 4, c.y + 45, c.w - 8, c.h - 47), 3, 3);
        p.setPen(QPen(QColor(150, 120, 80), 1)); // the emblems draw with the pen they find
        // A 26-pixel box, centred across the cell and spanning y + 17 to y + 43, ends just above
        // the plate.
        const QRectF icon(c.x + c.w / 2.0 - 13, c.y + 17, 26, 26);
        switch (c.emblem) {
        case 0:
            DrawGem(p, icon, QColor(60, 90, 220));
            break;
        case 1:
            DrawBlock(p, icon.adjusted(2, 4, -2, 0));
            break;
        case 2:
            DrawPaw(p, icon, QColor(70, 140, 60));
            break;
        case 3:
            DrawTower(p, icon, QColor(60, 80, 190));
            break;
        case 4:
            DrawShield(p, icon, QColor(50, 80, 160), false);
            break;
        case 5:
            DrawShield(p, icon, QColor(120, 40, 40), true);
            break;
        case 6:
            DrawSpikes(p, icon);
            break;
        case 7:
            DrawDrop(p, icon.adjusted(4, 0, -4, 0));
            break;
        default:
            DrawBat(p, icon, QColor(60, 40, 70));
            break;
        }
        p.setFont(Calligraphic(12, true));
        p.setPen(QColor(70, 40, 20));
        p.drawText(QRectF(c.x + 4, c.y + 3, c.w - 8, 14), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(c.word));
    }
    p.end();
    Save(img, "resors.bmp");
}

// ---- cards ---------------------------------------------------------------------------------

struct School {
    const char* file;
    QColor rim;
    QColor sky;
};

// The four frame files with their rim and sky colours; CardFrame draws each one, and Illustration
// takes its sky tint from here.
const School kSchools[] = {
    {"ramka_mana.bmp", QColor(50, 70, 170), QColor(70, 90, 170)},
    {"ramka_kamen.bmp", QColor(110, 105, 95), QColor(140, 130, 110)},
    {"ramka_tvari.bmp", QColor(50, 120, 50), QColor(80, 130, 70)},
    {"ramka_zoloto.bmp", QColor(170, 130, 40), QColor(170, 140, 70)},
};

// Matches the frame file name exactly. Any other name gets the last entry's colours instead of an
// error.
const School& SchoolOf(const std::string& frameFile) {
    for (const School& s : kSchools) {
        if (frameFile == s.file) {
            return s;
        }
    }
    return kSchools[3];
}

// The frame's places follow the card panel: heading band, picture window, three cost circles
// (mana, stone, creatures) under the large figures, and the parchment of the text lines.
void CardFrame(const School& school) {
    QImage img = NewImage(145, 232, kKey);
    QImage parchment = NewImage(145, 232, Qt::black);
    // Seeding from the file name gives each school its own parchment grain that repeats from run
    // to run.
    PaintParchment(parchment, Random(std::string(school.file)).Next(), QColor(226, 206, 160));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(0.5, 0.5, 144, 231), 9, 9);
    // The parchment is clipped to the rounded card outline, so the corners keep the key colour.
    p.setClipPath(card);
    p.drawImage(0, 0, parchment);
    p.setClipping(false);
    p.setPen(QPen(school.rim, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, 141, 228), 8, 8);
    p.setPen(QPen(school.rim.lighter(160), 1));
    p.drawRoundedRect(QRectF(5, 5, 135, 222), 6, 6);
    // Heading band.
    QLinearGradient band(0, 2, 0, 20);
    band.setColorAt(0, school.rim.lighter(190));
    band.setColorAt(1, school.rim.lighter(140));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(6, 3, 133, 17), 4, 4);
    // Picture window.
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.setBrush(QColor(40, 30, 20));
    p.drawRect(QRectF(5, 21, 134, 88));
    // Cost circles behind the large figures.
    const QColor costs[3] = {QColor(120, 150, 240), QColor(170, 170, 165), QColor(120, 190, 110)};
    for (int i = 0; i < 3; ++i) {
        // The circles start at x = 12, 58 and 104, each 36 wide, so the last ends at 140, inside
        // the 145-pixel frame.
        const QRectF circle(12 + i * 46, 111, 36, 30);
        p.setPen(QPen(costs[i].darker(170), 2));
        p.setBrush(costs[i].lighter(150));
        p.drawEllipse(circle);
    }
    p.setPen(QPen(school.rim, 1));
    p.drawLine(QPointF(12, 142), QPointF(133, 142));
    p.end();
    // The bottom-left pixel is reset to the key after the antialiased rim strokes, because
    // CardPanel takes the key from exactly this pixel.
    img.setPixelColor(0, 231, kKey);
    Save(img, school.file);
}

// Kinds 0 to 8 draw the same emblems as the resource panel, and any other kind draws an upward
// arrow. Only kind 3 draws from r, taking two values for the tower colour.
void Emblem(QPainter& p, int kind, const QRectF& box, Random& r) {
    switch (kind) {
    case 0:
        DrawGem(p, box, QColor(60, 90, 220));
        break;
    case 1:
        DrawBlock(p, box);
        break;
    case 2:
        DrawPaw(p, box, QColor(90, 160, 70));
        break;
    case 3:
        DrawTower(p, box, QColor(r.Int(40, 200), 60, r.Int(60, 200)));
        break;
    case 4:
        DrawShield(p, box, QColor(50, 80, 160), false);
        break;
    case 5:
        DrawShield(p, box, QColor(140, 40, 40), true);
        break;
    case 6:
        DrawSpikes(p, box);
        break;
    case 7:
        DrawDrop(p, box.adjusted(box.width() * 0.15, 0, -box.width() * 0.15, 0));
        break;
    case 8:
        DrawBat(p, box, QColor(50, 30, 60));
        break;
    default:
        DrawArrowUp(p, box, QColor(240, 210, 80));
        break;
    }
}

// The picture of a card: a landscape in the colours of its school, its main deed drawn large
// and its other effects as small emblems along the bottom; an hourglass when it ends the turn.
void Illustration(const TSvoystvaKart& card, const std::string& file, const School& school) {
    // Seeding by the card's name gives each card a repeatable picture. Every later draw depends on
    // how many values were taken before it.
    Random r(card.Name);
    QImage img = NewImage(132, 86, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 86);
    // The hue moves by up to 25 either way and wraps into 0..359 through +360 and %. Saturation
    // and brightness are clamped so the sky never goes grey or black.
    const QColor top = QColor::fromHsv((school.sky.hue() + r.Int(-25, 25) + 360) % 360,
                                       std::clamp(school.sky.saturation() + r.Int(-30, 30), 30, 255),
                                       std::clamp(school.sky.value() + r.Int(-40, 20), 60, 255));
    sky.setColorAt(0, top.darker(160));
    sky.setColorAt(1, top.lighter(140));
    p.fillRect(img.rect(), sky);
    for (int i = 0; i < r.Int(3, 12); ++i) {
        DrawStar(p, QPointF(r.Range(0, 132), r.Range(0, 40)), r.Range(0.8, 1.8), QColor(255, 255, 220, 180));
    }
    QPainterPath hills;
    hills.moveTo(0, 86);
    const double phase = r.Range(0, 6.28);
    const double height = r.Range(58, 70);
    for (int x = 0; x <= 132; x += 4) {
        hills.lineTo(x, height - 8 * std::sin(x / r.Range(14, 30) + phase));
    }
    hills.lineTo(132, 86);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(r.Int(70, 130), r.Int(80, 160), r.Int(60, 120)));
    p.drawPath(hills);

    const TFighterStats& d = card.Deltas;
    // The attack becomes a positive amount; a card whose Attack is not negative counts as not
    // attacking.
    const int attack = card.Attack < 0 ? -card.Attack : 0;
    std::vector<int> minor;
    const QRectF main(30, 6, 72, 66);
    if (attack > 0) {
        // Costs are negative deltas, so this asks whether the card spends more mana than
        // creatures. For example, Mana −5 and Creatures 0 give 5 > 0 and a flame; the reverse
        // gives fighters.
        const bool spell = -d.Mana > -d.Creatures;
        if (spell) {
            // A mana cost above 10 gets a fixed orange core; cheaper spells get a random hue
            // between red and yellow.
            const QColor core = d.Mana < -10 ? QColor(255, 120, 40) : QColor::fromHsv(r.Int(0, 60), 230, 255);
            DrawFlame(p, main.adjusted(8, 4, -8, -4), core);
            // One spark for every 4 points of attack, at most 6. An attack of 9 gives 2 sparks.
            for (int i = 0; i < std::min(attack / 4, 6); ++i) {
                DrawStar(p, QPointF(r.Range(20, 112), r.Range(10, 60)), r.Range(2, 4), QColor(255, 250, 200));
            }
        } else {
            // A band of fighters: more and bigger for a stronger attack; the kind (skin, armour,
            // horns or helmet) follows the card's name.
            const int fighters = attack <= 5 ? 1 : (attack <= 11 ? 2 : 3);
            const QColor skins[] = {QColor(110, 170, 80), QColor(90, 130, 70), QColor(230, 190, 150),
                                    QColor(150, 120, 100), QColor(170, 60, 50)};
            const QColor skin = skins[r.Int(0, 4)];
            const QColor armour = QColor::fromHsv(r.Int(0, 359), r.Int(60, 160), r.Int(90, 170));
            const bool horns = r.Chance(40);
            const bool helmet = !horns && r.Chance(60);
            const double size = std::min(1.0, 0.6 + attack / 40.0);
            // Attack 9 gives 2 fighters at size 0.6 + 9/40 = 0.825, so each is 33 × 54.45. Their x
            // values are 66 − 16.5 ± 17 = 32.5 and 66.5, and the second stands 4 pixels lower.
            for (int i = 0; i < fighters; ++i) {
                const double fw = 40 * size;
                const double fh = 66 * size;
                const double fx = 66 - fw / 2 + (i - (fighters - 1) / 2.0) * 34;
                DrawWarrior(p, QRectF(fx, 74 - fh + (i % 2) * 4, fw, fh), skin, armour, horns, helmet);
            }
        }
    } else if (d.Life > 0 || d.LifeGrowth > 0) {
        // Life 10 gives h = 0.72 + 10/40 = 0.97. Growth counts four times, and anything from 11.2
        // up is capped at full height. The tower's foot stays at y = 76.
        const double h = std::min(1.0, 0.72 + std::max(d.Life, 4 * d.LifeGrowth) / 40.0);
        const QRectF t(main.center().x() - 34, main.bottom() + 4 - 70 * h, 68, 70 * h);
        DrawTower(p, t, school.rim.lighter(130));
    } else if (d.ManaGrowth + d.StoneGrowth + d.CreatureGrowth > 0) {
        // Mana growth is preferred to stone growth, and stone growth to creature growth.
        const int kind = d.ManaGrowth > 0 ? 0 : (d.StoneGrowth > 0 ? 1 : 2);
        Emblem(p, kind, QRectF(34, 14, 50, 52), r);
        DrawArrowUp(p, QRectF(84, 12, 22, 40), QColor(250, 220, 90));
    } else if (d.Defense1 > 0 || d.Defense1Growth > 0) {
        Emblem(p, 4, QRectF(40, 8, 52, 62), r);
    } else if (d.Defense2 > 0 || d.Defense2Growth > 0) {
        Emblem(p, 5, QRectF(40, 8, 52, 62), r);
    } else if (d.AntiAttack > 0 || d.AntiAttackGrowth > 0) {
        Emblem(p, 6, QRectF(38, 8, 56, 56), r);
    } else if (d.Vampirism1 > 0 || d.Vampirism1Growth > 0) {
        Emblem(p, 7, QRectF(44, 8, 44, 58), r);
    } else if (d.Vampirism2 > 0 || d.Vampirism2Growth > 0) {
        Emblem(p, 8, QRectF(30, 14, 72, 46), r);
    } else {
        // Resources gained: a heap of what the card gives.
        int i = 0;
        // Deltas 1 to 3 that are positive draw emblem kinds 0 to 2, each 30 pixels further right,
        // alternately 8 pixels lower.
        for (int k : {1, 2, 3}) {
            if (d[k] > 0) {
                Emblem(p, k - 1, QRectF(24 + i * 30, 22 + (i % 2) * 8, 34, 36), r);
                ++i;
            }
        }
    }
    // Small emblems for the other effects.
    const int stats[][2] = {{4, 4}, {5, 5}, {6, 6}, {14, 7}, {16, 8}, {7, 0}, {8, 1}, {9, 2}, {13, 3}};
    for (const auto& s : stats) {
        if (d[s[0]] > 0) {
            minor.push_back(s[1]);
        }
    }
    // An attacking card that also raises Life adds the tower emblem.
    if (attack > 0 && d.Life > 0) {
        minor.push_back(3);
    }
    int x = 4;
    // Entries from the second on are drawn 22 pixels apart while x stays below 100, at x = 4, 26,
    // 48, 70 and 92, so at most five appear.
    for (std::size_t i = 1; i < minor.size() && x < 100; ++i) {
        Emblem(p, minor[i], QRectF(x, 62, 20, 20), r);
        x += 22;
    }
    // The first entry is drawn only when it is the sole one and the card attacks; it then lands at
    // x = 4.
    if (minor.size() == 1 && attack > 0) {
        Emblem(p, minor[0], QRectF(x, 62, 20, 20), r);
    }
    if (card.TurnMark == "t") {
        DrawHourglass(p, QRectF(112, 4, 16, 22));
    }
    p.end();
    Save(img, file);
}

// ---- screen frame --------------------------------------------------------------------------

QImage FrameStone(int w, int h, std::uint64_t seed) {
    QImage img = NewImage(w, h, Qt::black);
    PaintStone(img, img.rect(), seed, QColor(120, 104, 82), 14);
    return img;
}

void Bevel(QPainter& p, const QRectF& r, bool horizontal) {
    QLinearGradient g =
        horizontal ? QLinearGradient(0, r.top(), 0, r.bottom()) : QLinearGradient(r.left(), 0, r.right(), 0);
    // The light edge falls on the top or left and the shadow on the bottom or right, depending on
    // which way the strip runs.
    g.setColorAt(0, QColor(255, 255, 255, 50));
    g.setColorAt(0.5, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(r, g);
}

void FrameEdges() {
    // bok4 top, bok2 bottom: 60 x 43; bok1 left, bok3 right: 43 x 60. A gold rule on the inner side.
    struct Edge {
        const char* file;
        int w, h;
        bool horizontal;
        double rule; // coordinate of the inner rule
    };
    // Top and left pieces draw their rule at 38, on the side that faces the screen's inside;
    // bottom and right pieces draw it at 5 for the same reason.
    const Edge edges[] = {
        {"bok4.bmp", 60, 43, true, 38},
        {"bok2.bmp", 60, 43, true, 5},
        {"bok1.bmp", 43, 60, false, 38},
        {"bok3.bmp", 43, 60, false, 5},
    };
    for (const Edge& e : edges) {
        // Seeding from the file name gives each edge its own stone pattern, repeated on every run.
        QImage img = FrameStone(e.w, e.h, Random(std::string(e.file)).Next());
        QPainter p(&img);
        Bevel(p, img.rect(), e.horizontal);
        p.setPen(QPen(QColor(200, 160, 70), 3));
        if (e.horizontal) {
            p.drawLine(QPointF(0, e.rule), QPointF(e.w, e.rule));
        } else {
            p.drawLine(QPointF(e.rule, 0), QPointF(e.rule, e.h));
        }
        p.end();
        Save(img, e.file);
    }
}

// Corners are L-shaped: the 43-pixel band along two sides, and the inner square. The
// top-right corner is shown transparent, so its inner square carries the key colour.
void FrameCorners() {
    struct Corner {
        const char* file;
        bool top, left;
    };
    const Corner corners[] = {
        {"ugol4.bmp", true, true},
        {"ugol3.bmp", true, false},
        {"ugol2.bmp", false, false},
        {"ugol1.bmp", false, true},
    };
    for (const Corner& c : corners) {
        QImage img = FrameStone(102, 102, Random(std::string(c.file)).Next());
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The 59-pixel inner square sits at offset 43 on each side where the band does not run.
        // The top-left corner, for example, gets its square at (43, 43).
        const QRectF inner(c.left ? 43 : 0, c.top ? 43 : 0, 59, 59);
        const bool transparent = std::string(c.file) == "ugol3.bmp";
        if (transparent) {
            // Antialiasing is off while the key square is filled, so its border pixels are exactly
            // the key and not a blend.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(inner, kKey);
            p.setRenderHint(QPainter::Antialiasing);
        } else {
            QImage parchment = NewImage(59, 59, Qt::black);
            PaintParchment(parchment, 2, QColor(214, 190, 140));
            p.drawImage(inner.topLeft(), parchment);
        }
        p.setPen(QPen(QColor(200, 160, 70), 3));
        const double ry = c.top ? 38 : 64;
        const double rx = c.left ? 38 : 64;
        // Rules lie at 38, matching the top and left edges, or at 64 = 59 + 5, matching the bottom
        // and right edges' rule at 5. For the top-left corner this gives lines from (38, 38) to
        // (102, 38) and down to (38, 102).
        p.drawLine(QPointF(c.left ? rx : 0, ry), QPointF(c.left ? 102 : rx, ry));
        p.drawLine(QPointF(rx, c.top ? ry : 0), QPointF(rx, c.top ? 102 : ry));
        // A boss of gilded stone where the bands meet.
        const QPointF boss(c.left ? 20 : 82, c.top ? 20 : 82);
        QRadialGradient g(boss - QPointF(4, 4), 18);
        g.setColorAt(0, QColor(255, 230, 140));
        g.setColorAt(1, QColor(140, 100, 30));
        p.setPen(QPen(QColor(70, 50, 20), 1.5));
        p.setBrush(g);
        p.drawEllipse(boss, 15, 15);
        DrawGem(p, QRectF(boss.x() - 8, boss.y() - 8, 16, 16), QColor(170, 30, 40));
        p.end();
        if (transparent) {
            // Only the transparent corner gets the key in its bottom-left pixel, as the other
            // transparent pictures do.
            img.setPixelColor(0, 101, kKey);
        }
        Save(img, c.file);
    }
}

void Background() {
    QImage img = NewImage(168, 168, Qt::black);
    PaintParchment(img, 168, QColor(214, 190, 140));
    Save(img, "backgr2.bmp");
}

// ---- login screen, options, portrait ----------------------------------------------------------

void LoginPicture() {
    QImage img = NewImage(497, 491, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 491);
    sky.setColorAt(0, QColor(20, 24, 60));
    sky.setColorAt(0.7, QColor(90, 70, 110));
    sky.setColorAt(1, QColor(200, 130, 80));
    p.fillRect(img.rect(), sky);
    Random r(std::string("ferstwin"));
    for (int i = 0; i < 120; ++i) {
        DrawStar(p, QPointF(r.Range(0, 497), r.Range(0, 300)), r.Range(0.6, 2.0), QColor(255, 255, 230, 200));
    }
    // A castle on a hill.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 40));
    QPainterPath hill;
    hill.moveTo(0, 491);
    hill.quadTo(250, 330, 497, 420);
    hill.lineTo(497, 491);
    p.drawPath(hill);
    // Each row gives a tower's x, top y and width. The body is 200 tall, and the roof overhangs by
    // 4 pixels and peaks 40 above the top.
    const double towers[][3] = {{300, 250, 30}, {345, 210, 34}, {395, 245, 30}, {440, 280, 26}};
    for (const auto& t : towers) {
        p.drawRect(QRectF(t[0], t[1], t[2], 200));
        p.drawPolygon(
            QPolygonF({QPointF(t[0] - 4, t[1]), QPointF(t[0] + t[2] + 4, t[1]), QPointF(t[0] + t[2] / 2, t[1] - 40)}));
    }
    p.drawRect(QRectF(300, 300, 166, 150));
    p.setBrush(QColor(250, 200, 90));
    for (int i = 0; i < 6; ++i) {
        // Six lit windows at random spots on the castle, drawn from the same seeded generator as
        // the stars.
        p.drawRect(QRectF(r.Range(305, 455), r.Range(260, 400), 4, 7));
    }
    p.setFont(Calligraphic(54, true));
    DrawHaloText(p, QRectF(0, 14, 497, 70), Qt::AlignCenter, QString::fromUtf8("Зеллурия"), QColor(240, 200, 90),
                 QColor(40, 20, 10));
    // Plaques under the clickable places of this layer.
    const QRectF plaques[] = {{8, 96, 289, 33}, {0, 144, 305, 33}, {125, 288, 70, 25}, {93, 312, 145, 25}};
    // The captions of the buttons these places stand for, spelled as the buttons spell them.
    const char* words[] = {"Соедениться с сервером", "Разъедениться", "Зайти", "Регистрация"};
    p.setFont(Calligraphic(20, true));
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(200, 160, 70), 2));
        p.setBrush(QColor(60, 40, 30, 200));
        p.drawRoundedRect(plaques[i].adjusted(1, 1, -1, -1), 6, 6);
        DrawHaloText(p, plaques[i], Qt::AlignCenter, QString::fromUtf8(words[i]), QColor(240, 220, 170),
                     QColor(0, 0, 0));
    }
    // The door out.
    const QRectF door(270, 280, 47, 57);
    p.setPen(QPen(QColor(200, 160, 70), 2));
    p.setBrush(QColor(70, 40, 20));
    QPainterPath arch;
    arch.moveTo(door.bottomLeft());
    arch.lineTo(door.left(), door.top() + 20);
    arch.quadTo(door.center().x(), door.top() - 12, door.right(), door.top() + 20);
    arch.lineTo(door.bottomRight());
    arch.closeSubpath();
    p.drawPath(arch);
    p.setFont(Calligraphic(14, true));
    DrawHaloText(p, door.adjusted(0, 24, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8("Выход"),
                 QColor(240, 220, 170), QColor(0, 0, 0));
    p.end();
    Save(img, "ferstwin.bmp");
}

// The registration window is too small for the stone frame of the town screens: the same
// parchment with a thin dark edge, and a pale band under the note on its lower line.
void RegistrationPicture() {
    QImage img = NewImage(253, 236, Qt::black);
    PaintParchment(img, 253, QColor(214, 190, 140));
    QPainter p(&img);
    // A pale band across rows 192 to 204.
    p.fillRect(QRect(0, 192, 253, 13), QColor(245, 235, 205, 200));
    p.setPen(QColor(90, 60, 30));
    p.setBrush(Qt::NoBrush);
    // The rectangle is 252 × 235, so the one-pixel outline lands on the last row and column of the
    // 253 × 236 picture.
    p.drawRect(QRect(0, 0, 252, 235));
    p.end();
    Save(img, "registr.bmp");
}

void Textures() {
    QImage stone = NewImage(256, 256, Qt::black);
    PaintStone(stone, stone.rect(), 256, QColor(128, 128, 124), 32);
    Save(stone, "STONEGRY.JPG");
    QImage grass = NewImage(256, 256, Qt::black);
    PaintGrass(grass, 7);
    Save(grass, "Grass256_test07.jpg");
}

// The on state is gold. The off state is grey with a red slash. They are saved as XINGPL.bmp and
// XINGPL1.bmp.
void MusicSwitch(bool on) {
    QImage img = NewImage(32, 32, kKey);
    QPainter p(&img);
    p.setBrush(on ? QColor(230, 190, 60) : QColor(120, 110, 100));
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.drawEllipse(QRectF(1, 1, 29, 29));
    DrawNote(p, QRectF(7, 6, 18, 20), on ? QColor(60, 30, 10) : QColor(50, 50, 50));
    if (!on) {
        p.setPen(QPen(QColor(190, 20, 20), 3));
        p.drawLine(QPointF(5, 5), QPointF(26, 26));
    }
    p.end();
    // Key colour in the bottom-left pixel, as in the other pictures that start key-filled.
    img.setPixelColor(0, 31, kKey);
    Save(img, on ? "XINGPL.bmp" : "XINGPL1.bmp");
}

void Portrait() {
    QImage img = NewImage(98, 98, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(49, 40, 70);
    g.setColorAt(0, QColor(200, 170, 120));
    g.setColorAt(1, QColor(90, 60, 40));
    p.fillRect(img.rect(), g);
    // A hooded wanderer.
    p.setPen(QPen(QColor(30, 20, 15), 1.5));
    p.setBrush(QColor(70, 50, 90));
    QPainterPath cloak;
    cloak.moveTo(12, 98);
    cloak.quadTo(18, 55, 49, 14);
    cloak.quadTo(80, 55, 86, 98);
    cloak.closeSubpath();
    p.drawPath(cloak);
    p.setBrush(QColor(230, 190, 150));
    p.drawEllipse(QPointF(49, 50), 14, 17);
    p.setBrush(QColor(40, 30, 25));
    p.drawEllipse(QPointF(44, 47), 2, 2);
    p.drawEllipse(QPointF(54, 47), 2, 2);
    p.setPen(QPen(QColor(120, 60, 50), 1.5));
    // Angles are in sixteenths of a degree: the arc starts at 200° and sweeps 140° through the
    // bottom, making a smile.
    p.drawArc(QRectF(43, 52, 12, 8), 200 * 16, 140 * 16);
    p.setPen(QPen(QColor(200, 160, 70), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 95, 95));
    p.end();
    Save(img, "foto1.bmp");
}

// ---- town ----------------------------------------------------------------------------------

struct Place {
    const char* sign;
    QRectF area; // in map coordinates: the hot spot less the map's offset of 43
    QColor roof;
    int icon;
};

void House(QPainter& p, const QRectF& a, const QColor& roof, Random& r) {
    // The wall takes the middle 84% of the width and runs from 42% to 92% of the height.
    const QRectF wall(a.left() + a.width() * 0.08, a.top() + a.height() * 0.42, a.width() * 0.84, a.height() * 0.5);
    // The stone image is cut to whole pixels; each house takes its seed from the shared generator,
    // so houses differ but repeat from run to run.
    QImage stone = NewImage(static_cast<int>(wall.width()), static_cast<int>(wall.height()), Qt::black);
    PaintStone(stone, stone.rect(), r.Next(), QColor(190, 170, 140), 8);
    p.drawImage(wall.topLeft(), stone);
    p.setPen(QPen(QColor(50, 35, 20), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(wall);
    p.setBrush(roof);
    // The roof spans the full area width, from 2 pixels below the wall top up to a peak at 8% of
    // the height.
    p.drawPolygon(QPolygonF({QPointF(a.left(), wall.top() + 2), QPointF(a.right(), wall.top() + 2),
                             QPointF(a.center().x(), a.top() + a.height() * 0.08)}));
    p.setBrush(QColor(80, 50, 25));
    const QRectF door(wall.center().x() - 7, wall.bottom() - 18, 14, 18);
    p.drawRoundedRect(door, 4, 4);
    p.setBrush(QColor(250, 210, 110));
    p.drawRect(QRectF(wall.left() + 8, wall.top() + 8, 10, 9));
    p.drawRect(QRectF(wall.right() - 18, wall.top() + 8, 10, 9));
}

void Sign(QPainter& p, const QRectF& a, const QString& word) {
    p.setFont(Serif(12));
    const QFontMetricsF fm(p.font());
    // The board is the text width plus 12 pixels and 17 tall, ending one pixel below the area's
    // bottom edge.
    const double w = fm.horizontalAdvance(word) + 12;
    const QRectF board(a.center().x() - w / 2, a.bottom() - 16, w, 17);
    p.setPen(QPen(QColor(60, 35, 15), 1.5));
    p.setBrush(QColor(235, 215, 160));
    p.drawRoundedRect(board, 3, 3);
    p.setPen(QColor(60, 30, 10));
    p.drawText(board, Qt::AlignCenter, word);
}

void TownIcon(int kind, const std::string& file) {
    // The fill colour shows only in the corners outside the rounded plate. Kind i draws the icon
    // for file i of the list in TownMap.
    QImage img = NewImage(32, 32, QColor(120, 130, 60));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 160, 70), 2));
    p.setBrush(QColor(60, 45, 30));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    Random r(file);
    switch (kind) {
    case 0: { // school: an open book
        p.setPen(QPen(QColor(60, 30, 10), 1));
        p.setBrush(QColor(240, 230, 200));
        p.drawPolygon(QPolygonF({QPointF(5, 9), QPointF(16, 11), QPointF(16, 25), QPointF(5, 23)}));
        p.drawPolygon(QPolygonF({QPointF(27, 9), QPointF(16, 11), QPointF(16, 25), QPointF(27, 23)}));
        break;
    }
    case 1: // casino: a die
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(QColor(245, 245, 240));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3);
        p.setBrush(QColor(20, 20, 20));
        for (const auto& pt : {QPointF(11, 11), QPointF(16, 16), QPointF(21, 21)}) {
            p.drawEllipse(pt, 1.8, 1.8);
        }
        break;
    case 2:
        DrawSword(p, QRectF(4, 4, 24, 24), 45);
        DrawSword(p, QRectF(4, 4, 24, 24), -45);
        break;
    case 3:
        DrawGem(p, QRectF(7, 6, 18, 20), QColor(220, 180, 40));
        break;
    case 4: // chat: a speech scroll
        p.setPen(QPen(QColor(60, 30, 10), 1));
        p.setBrush(QColor(240, 230, 200));
        p.drawRoundedRect(QRectF(5, 7, 22, 14), 4, 4);
        p.drawPolygon(QPolygonF({QPointF(10, 21), QPointF(15, 21), QPointF(9, 27)}));
        break;
    default:
        DrawNote(p, QRectF(8, 6, 16, 20), QColor(240, 210, 120));
        break;
    }
    p.end();
    Save(img, file);
}

void TownMap() {
    QImage img = NewImage(616, 480, Qt::black);
    PaintGrass(img, 616);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One generator feeds both the trees and the house stones, so the order of the draws fixes the
    // whole map.
    Random r(std::string("gorod"));
    // The river and the roads between the places.
    p.setPen(QPen(QColor(60, 100, 170), 18, Qt::SolidLine, Qt::RoundCap));
    QPainterPath river;
    river.moveTo(616, 300);
    river.cubicTo(520, 280, 470, 380, 380, 480);
    p.drawPath(river);
    const QPointF square(300, 250);
    const QPointF doors[] = {{205, 90}, {73, 150}, {337, 130}, {469, 460}, {213, 395}, {57, 320}, {541, 210}};
    // All wide dark strokes go down before any dotted light ones. Otherwise a later road's dark
    // stroke would cover an earlier road's dotted centre where they meet at the square.
    for (const QPointF& d : doors) {
        p.setPen(QPen(QColor(165, 140, 100), 14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(square, d);
    }
    for (const QPointF& d : doors) {
        p.setPen(QPen(QColor(195, 175, 135), 9, Qt::DotLine, Qt::RoundCap));
        p.drawLine(square, d);
    }
    p.setPen(QPen(QColor(120, 100, 70), 2));
    p.setBrush(QColor(190, 170, 130));
    p.drawEllipse(square, 34, 26);
    p.setBrush(QColor(90, 140, 200));
    p.drawEllipse(square, 10, 8);
    // Trees where no place stands.
    const QRectF places[] = {{189, -3, 33, 89},    {13, 13, 121, 145},  {277, 53, 121, 89}, {437, 397, 65, 73},
                             {149, 301, 129, 105}, {-3, 229, 121, 105}, {477, 77, 129, 145}};
    for (int i = 0; i < 70; ++i) {
        // The position is drawn before the check, so rejected tries still advance r and the layout
        // repeats. Of the 70 tries, only those more than 50 pixels from the square and outside
        // every area grown by 12 get a tree.
        const QPointF t(r.Range(10, 606), r.Range(10, 470));
        bool free = QLineF(t, square).length() > 50;
        for (const QRectF& a : places) {
            free = free && !a.adjusted(-12, -12, 12, 12).contains(t);
        }
        if (!free) {
            continue;
        }
        p.setPen(QPen(QColor(70, 45, 20), 3));
        p.drawLine(t, t + QPointF(0, 10));
        p.setPen(QPen(QColor(20, 60, 20), 1));
        p.setBrush(QColor::fromHsv(r.Int(85, 125), 170, r.Int(80, 140)));
        p.drawEllipse(t, r.Range(7, 12), r.Range(7, 11));
    }
    // The places under the hot spots.
    // Arena (top): a tall watch tower with a flag.
    DrawTower(p, QRectF(190, 0, 32, 78), QColor(170, 40, 40));
    Sign(p, QRectF(150, 0, 110, 88), QString::fromUtf8("Арена"));
    // Arena (bottom right): the fighting ring.
    p.setPen(QPen(QColor(90, 60, 30), 3));
    p.setBrush(QColor(200, 180, 120));
    p.drawEllipse(QRectF(441, 400, 57, 50));
    DrawSword(p, QRectF(455, 404, 30, 36), 40);
    DrawSword(p, QRectF(455, 404, 30, 36), -40);
    Sign(p, QRectF(420, 400, 100, 70), QString::fromUtf8("Арена"));
    struct Building {
        QRectF area;
        QColor roof;
        const char* sign;
    };
    const Building buildings[] = {
        {{18, 18, 110, 120}, QColor(60, 80, 170), "Школа"},       {{282, 58, 112, 70}, QColor(60, 140, 140), "Чат"},
        {{154, 306, 120, 84}, QColor(170, 40, 120), "Казино"},    {{6, 234, 110, 84}, QColor(110, 110, 110), "Опции"},
        {{482, 82, 120, 124}, QColor(190, 130, 30), "Дом купца"},
    };
    for (const Building& b : buildings) {
        House(p, b.area, b.roof, r);
        // The sign's area is stretched 16 pixels down, so the board hangs just below the house.
        Sign(p, b.area.adjusted(0, 0, 0, 16), QString::fromUtf8(b.sign));
    }
    p.end();
    Save(img, "gorod.bmp");
    const char* icons[] = {"ikona_shkola.bmp",  "ikona_kazino.bmp", "ikona_arena.bmp",
                           "ikona_magazin.bmp", "ikona_chat.bmp",   "ikona_opcii.bmp"};
    for (int i = 0; i < 6; ++i) {
        TownIcon(i, icons[i]);
    }
}

// ---- contact sheet -------------------------------------------------------------------------

// One card panel as the battle screen lays it out (positions relative to the frame).
QImage CardPanel(const TKarta& face) {
    // The background colour matches the sheet's, and shows where the frame is keyed out.
    QImage panel = NewImage(145, 232, QColor(156, 127, 83));
    QPainter p(&panel);
    p.setRenderHint(QPainter::Antialiasing);
    QImage frame(QString::fromStdString(g_dir + "/" + face.Line(3)));
    frame = frame.convertToFormat(QImage::Format_ARGB32);
    // The key is read from the frame's bottom-left pixel, and every exact match becomes fully
    // transparent.
    const QRgb key = frame.pixel(0, frame.height() - 1);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) == key) {
                frame.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    p.drawImage(QRect(0, 0, 145, 232), frame);
    p.drawImage(QRect(6, 22, 132, 86), QImage(QString::fromStdString(g_dir + "/" + face.Line(2))));
    p.setPen(Qt::black);
    p.setFont(Calligraphic(36));
    for (int i = 0; i < 3; ++i) {
        p.drawText(QRectF(11 + i * 48, 103, 50, 43), Qt::AlignLeft | Qt::AlignTop, FromWindows1251(face.Line(4 + i)));
    }
    p.setFont(Calligraphic(15));
    p.drawText(QRectF(3, -1, 140, 20), Qt::AlignLeft | Qt::AlignTop, FromWindows1251(face.Line(7)));
    const int rows[] = {141, 154, 168, 180, 194, 208, 218};
    for (int i = 0; i < 7; ++i) {
        p.drawText(QRectF(8, rows[i], 125, 20), Qt::AlignLeft | Qt::AlignTop, FromWindows1251(face.Line(8 + i)));
    }
    p.end();
    return panel;
}

void ContactSheet(const TCardTexts& texts, const std::string& file) {
    const int columns = 10;
    // Rows are rounded up: for 25 kinds, (25 + 9) / 10 = 3 rows, giving a 1505 × 716 sheet of 150
    // × 237 cells.
    const int rows = (kCardKinds + columns - 1) / columns;
    QImage sheet = NewImage(columns * 150 + 5, rows * 237 + 5, QColor(156, 127, 83));
    QPainter p(&sheet);
    for (int i = 0; i < kCardKinds; ++i) {
        p.drawImage(5 + (i % columns) * 150, 5 + (i / columns) * 237, CardPanel(texts[static_cast<std::size_t>(i)]));
    }
    p.end();
    // The sheet goes straight to the given path as PNG, not through Save, so it is not placed in
    // the data folder.
    if (!sheet.save(QString::fromStdString(file), "PNG")) {
        throw GameError("cannot write " + file);
    }
}

int Run(const std::string& dir, const std::string& sheet) {
    // The folder is set first, because Save and CardPanel both use it.
    g_dir = dir;
    TCardCatalogue catalogue;
    TCardTexts texts;
    LoadCardCatalogue(catalogue, dir + "/svoystvakart.ini");
    LoadCardTexts(texts, dir + "/karti.txt");

    SidePanel();
    Field();
    TowerBody();
    TowerTop("tower1.bmp", QColor(50, 70, 180), QColor(240, 210, 60));
    TowerTop("tower2.bmp", QColor(170, 35, 35), QColor(30, 30, 30));
    ResourcePanel();
    for (const School& s : kSchools) {
        CardFrame(s);
    }
    std::set<std::string> drawn;
    for (const TKarta& face : texts) {
        const TSvoystvaKart* card = FindCard(catalogue, face.Line(1));
        if (card == nullptr) {
            throw GameError("card text without a definition: " + face.Line(1));
        }
        // Every card text must name its own picture file; a second use of the same name stops the
        // run before it would be overwritten.
        if (!drawn.insert(face.Line(2)).second) {
            throw GameError("two cards share the picture " + face.Line(2));
        }
        Illustration(*card, face.Line(2), SchoolOf(face.Line(3)));
    }
    FrameEdges();
    FrameCorners();
    Background();
    LoginPicture();
    RegistrationPicture();
    Textures();
    MusicSwitch(true);
    MusicSwitch(false);
    Portrait();
    TownMap();
    // The contact sheet comes last, because it reads back the frames and pictures written above;
    // an empty name skips it.
    if (!sheet.empty()) {
        ContactSheet(texts, sheet);
    }
    return 0;
}

} // namespace
} // namespace zel::art

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // With no platform chosen, the offscreen one is used, so no display is needed; an explicit
        // choice is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    std::string dir;
    std::string sheet;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --contact-sheet followed by a value takes that value. The first other argument is the
        // folder, and a second one clears the folder so the usage is printed; a trailing
        // --contact-sheet with no value is taken as an ordinary argument.
        if (arg == "--contact-sheet" && i + 1 < argc) {
            sheet = argv[++i];
        } else if (dir.empty()) {
            dir = arg;
        } else {
            dir.clear();
            break;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: zelluria-artgen DATA_DIR [--contact-sheet FILE.png]\n");
        // Exit code 2 is for a bad command line, 1 for any error during the run, and 0 when
        // everything was written.
        return 2;
    }
    try {
        return zel::art::Run(dir, sheet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelluria-artgen: %s\n", e.what());
        return 1;
    }
}
