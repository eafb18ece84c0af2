/*
 * Builds and drives the duel screen, which shows the duel state held in GameState. The constructor
 * lays out every widget from the fixed tables kSlots and kCells, then runs FormCreate through
 * Handle to load the pictures, the card catalogue and the options. RedrawBattle reads GameState to
 * fill the six hand panels, the resource cells, both Life figures and the towers' heights.
 * ShowTurnChanges marks the last turn's deltas until the single-shot changesTimer_ calls
 * HideTurnChanges. Clicks and the keys 1 to 6, Enter and Space are handed to free functions such
 * as PlayCard and EndTurn, which change GameState.
 */
#include "screens/Unit1.h"

#include "battle/cards.h"
#include "battle/turncycle.h"
#include "battle/turnreport.h"
#include "core/error.h"
#include "core/textfile.h"
#include "screens/options.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/text.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace zel {
namespace {

// Colour of the whole form, and also of the hidden chat list and entry.
const QColor kBattleBackground(156, 127, 83);
// Colour of the growth figures in the cells and of the "рост" part of a cell's change caption.
const QColor kGrowthColour(128, 128, 0);

// Hand slot geometry: frame, illustration, large captions (y; x of lines 4, 5, 6), heading,
// description lines (x; y of lines 8 to 14).
struct SlotLayout {
    QPoint frame;
    QPoint illustration;
    int largeY;
    // One x per large caption; all three share largeY.
    std::array<int, 3> largeX;
    QPoint heading;
    int linesX;
    std::array<int, 7> linesY;
};

constexpr std::array<int, 7> kRowsTop = {147, 160, 174, 186, 200, 214, 224};
constexpr std::array<int, 7> kRowsMiddle = {379, 392, 406, 418, 432, 446, 456};
constexpr std::array<int, 7> kRowsBottom = {611, 624, 638, 650, 664, 678, 688};

// Entry s is hand slot s + 1 for clicks and keys: even entries form the left column (x 5), odd
// entries the right (x 160), and each pair is one row, top to bottom.
const std::array<SlotLayout, 6> kSlots = {{
    {{5, 6}, {11, 28}, 109, {16, 64, 112}, {8, 5}, 13, kRowsTop},
    {{160, 6}, {166, 28}, 109, {176, 216, 264}, {163, 5}, 169, kRowsTop},
    {{5, 240}, {11, 262}, 344, {24, 64, 112}, {8, 237}, 13, kRowsMiddle},
    {{160, 240}, {166, 262}, 344, {176, 216, 264}, {164, 237}, 169, kRowsMiddle},
    {{5, 476}, {11, 498}, 580, {16, 64, 112}, {8, 477}, 13, kRowsBottom},
    {{160, 476}, {166, 498}, 580, {176, 216, 264}, {166, 477}, 169, kRowsBottom},
}};

// The nine resource cells: area, hint, growth and value stats with their figures' places.
struct CellLayout {
    QRect area;
    const char* hint;
    // Member pointers let one table both read the figures in RedrawBattle and find the stat's
    // index through StatIndexOf in ShowTurnChanges.
    std::int32_t TFighterStats::*growth;
    QPoint growthAt;
    std::int32_t TFighterStats::*value;
    QPoint valueAt;
};

// Three columns of three cells: x 768, 848 and 936, each running top to bottom.
const std::array<CellLayout, 9> kCells = {{
    {{768, 456, 81, 81}, "Мана", &TFighterStats::ManaGrowth, {772, 503}, &TFighterStats::Mana, {772, 518}},
    {{768, 536, 81, 81}, "Камень", &TFighterStats::StoneGrowth, {772, 585}, &TFighterStats::Stone, {772, 600}},
    {{768, 616, 81, 89}, "Существа", &TFighterStats::CreatureGrowth, {772, 666}, &TFighterStats::Creatures, {772, 682}},
    {{848, 456, 89, 81}, "Башня", &TFighterStats::LifeGrowth, {856, 503}, &TFighterStats::Life, {856, 520}},
    {{848, 536, 89, 81}, "Защита1", &TFighterStats::Defense1Growth, {856, 585}, &TFighterStats::Defense1, {856, 598}},
    {{848, 616, 89, 89}, "Защита2", &TFighterStats::Defense2Growth, {856, 666}, &TFighterStats::Defense2, {856, 680}},
    {{936, 456, 81, 81},
     "Антиатака",
     &TFighterStats::AntiAttackGrowth,
     {936, 503},
     &TFighterStats::AntiAttack,
     {936, 518}},
    {{936, 536, 81, 81},
     "Вампиризм1",
     &TFighterStats::Vampirism1Growth,
     {936, 585},
     &TFighterStats::Vampirism1,
     {936, 602}},
    {{936, 616, 81, 89},
     "Вампиризм2",
     &TFighterStats::Vampirism2Growth,
     {936, 666},
     &TFighterStats::Vampirism2,
     {936, 686}},
}};

// Indexed by stat number: index 0, "Башня", is the tower Life whose delta ShowTurnChanges reads as
// OwnDelta(0).
const std::array<const char*, TFighterStats::kCount> kStatCaptions = {
    "Башня",          "Мана",       "Камень",     "Существа",         "Защита1",      "Защита2",
    "Антиатака",      "рост маны",  "рост камня", "рост существ",     "рост защиты1", "рост защиты2",
    "рост антиатаки", "рост башни", "Вампиризм1", "рост вампиризма1", "Вампиризм2",   "рост вампиризма2",
};

// Red for a loss and green for a gain, on the change captions and on the turn caption.
const QColor kLossColour(170, 20, 20);
const QColor kGainColour(20, 110, 20);
// The feedback's captions sit on a pale plate, readable over the dark wood and the field.
const QString kPlateStyle = QStringLiteral("background: rgba(240, 228, 196, 215); border-radius: 4px;");

// Only positive values get an explicit sign: 5 gives "+5", -3 gives "-3" and 0 gives "0".
QString Signed(std::int32_t delta) {
    return delta > 0 ? QStringLiteral("+%1").arg(delta) : QString::number(delta);
}

// A rich-text span, so it shows its colour only in labels set to Qt::RichText, such as
// CellChanges.
QString ColouredDelta(std::int32_t delta) {
    const QColor colour = delta < 0 ? kLossColour : kGainColour;
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), Signed(delta));
}

// The place of a member in the stats' order, for the cells' table that names members.
int StatIndexOf(std::int32_t TFighterStats::*member) {
    // The probe is used only to compare addresses. The result is the k whose probe[k] is the very
    // member the pointer names; a member matching no index gives -1.
    TFighterStats probe;
    for (int k = 0; k < TFighterStats::kCount; ++k) {
        if (&probe[k] == &(probe.*member)) {
            return k;
        }
    }
    return -1;
}

// Sets the whole style sheet, so the plate is restated together with the new text colour.
void SetPlate(QWidget* label, const QColor& text) {
    label->setStyleSheet(kPlateStyle + QStringLiteral(" color: %1;").arg(text.name()));
}

// The cost ovals of the card frame pictures: the first one's centre in the frame and the step
// to the next; the figures are drawn at a size that fits inside them.
constexpr int kCostOvalCentreX = 30;
// For i = 0 to 2, the oval centres lie at x 30, 76 and 122 inside the frame picture, all at y 126.
constexpr int kCostOvalCentreY = 126;
constexpr int kCostOvalStep = 46;
constexpr int kCostFigurePixels = 26;

// A bold 11-pixel condensed face for the cell figures, so that each fits its cell's width.
QFont CellFigureFont() {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

const QString kFlatButtonStyle = QStringLiteral(
    "QPushButton { color: rgb(250, 240, 210); background: rgba(40, 25, 10, 170); border: none; border-radius: 3px; }"
    "QPushButton:hover { background: rgba(70, 45, 20, 200); }");

// The y of the tower top and body at Life 0; each point of Life raises both by kPixelsPerLife.
constexpr int kTowerTopBase = 595;
constexpr int kTowerBodyBase = 687;
constexpr int kPixelsPerLife = 6;

// Every hand, field and panel picture is made here; transparent is set only for the card frames
// and the tower tops.
PictureBox* Picture(QWidget* parent, int x, int y, int w, int h, bool stretch, bool transparent = false) {
    auto* box = new PictureBox(parent, x, y, w, h);
    box->SetStretch(stretch);
    box->SetTransparent(transparent);
    return box;
}

// "L" is only the first text; Fill, SetCaption and SetNumber replace it.
TextLabel* Caption(QWidget* parent, int x, int y, int w, int h, int pixels, bool bold = false) {
    auto* label = new TextLabel(parent, x, y, QStringLiteral("L"), w, h);
    label->setFont(CaptionFont(pixels, bold));
    return label;
}

} // namespace

// An index outside the table gives an empty caption, so that change's text then begins with the
// space before its delta.
QString StatCaption(int stat) {
    return stat >= 0 && stat < TFighterStats::kCount ? QString::fromUtf8(kStatCaptions[static_cast<std::size_t>(stat)])
                                                     : QString();
}

// own selects changes.own, otherwise changes.opponent. Each change becomes "caption delta", and
// the parts are joined by ", ", so no changes give an empty string.
QString DescribeChanges(const TurnChanges& changes, bool own) {
    QStringList parts;
    for (const StatChange& c : own ? changes.own : changes.opponent) {
        parts << StatCaption(c.stat) + QLatin1Char(' ') + Signed(c.Delta());
    }
    return parts.join(QStringLiteral(", "));
}

// Maps record lines to widgets: 2 is the illustration, 3 the frame, 4 to 6 the cost figures, 7 the
// heading, and 8 to 14 the description.
void CardPanel::Fill(const TKarta& card) {
    illustration->LoadFromFile(card.Line(2));
    frame->LoadFromFile(card.Line(3));
    for (int i = 0; i < 3; ++i) {
        large[static_cast<std::size_t>(i)]->SetCaption(card.Line(4 + i));
    }
    heading->SetCaption(card.Line(7));
    for (int i = 0; i < 7; ++i) {
        lines[static_cast<std::size_t>(i)]->SetCaption(card.Line(8 + i));
    }
}

// Empties every picture and caption of the panel; RedrawBattle uses it for an empty slot or a name
// without a text record.
void CardPanel::Clear() {
    illustration->ClearPicture();
    frame->ClearPicture();
    for (auto* label : large) {
        label->SetCaption(QString());
    }
    heading->SetCaption(QString());
    for (auto* label : lines) {
        label->SetCaption(QString());
    }
}

// Widgets are created in stacking order, each later one above the earlier ones it overlaps.
// FormCreate runs only at the end, once every widget it touches exists.
TForm1::TForm1(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Зеллурия"), {163, 193}, {1021, 713}, Border::ToolWindow}) {
    SetBackgroundColour(this, kBattleBackground);

    // Left panel: background, then each slot's frame under its illustration and captions.
    Image1 = Picture(this, 0, 0, 313, 713, true);
    for (std::size_t s = 0; s < kSlots.size(); ++s) {
        const SlotLayout& at = kSlots[s];
        CardPanel& panel = Panels[s];
        // The frame is made before its illustration, so the illustration starts out above it.
        panel.frame = Picture(this, at.frame.x(), at.frame.y(), 145, 232, true, true);
        panel.illustration = Picture(this, at.illustration.x(), at.illustration.y(), 132, 86, true);
        for (std::size_t i = 0; i < 3; ++i) {
            TextLabel* figure = Caption(this, at.largeX[i], at.largeY, 50, 43, kCostFigurePixels, true);
            // The figure stands centred in its cost oval of the frame picture; the caption's
            // place is the layout's, so only its drawing area moves.
            const QPoint centre = at.frame +
                                  QPoint(kCostOvalCentreX + kCostOvalStep * static_cast<int>(i), kCostOvalCentreY) -
                                  figure->pos();
            // Slot 1, figure 0: the oval centre (35, 132) minus the caption's place (16, 109)
            // gives (19, 23). With the 50×43 caption, left 0 and top 3 give margins 0, 3, 12, 0,
            // so the text area spans x 0 to 38 and y 3 to 43, centred at (19, 23).
            const int left = std::max(0, 2 * centre.x() - figure->width());
            const int top = std::max(0, 2 * centre.y() - figure->height());
            figure->setContentsMargins(left, top, figure->width() - 2 * centre.x() + left,
                                       figure->height() - 2 * centre.y() + top);
            figure->setAlignment(Qt::AlignCenter);
            panel.large[i] = figure;
        }
        panel.heading = Caption(this, at.heading.x(), at.heading.y(), 140, 20, 16);
        for (std::size_t i = 0; i < 7; ++i) {
            panel.lines[i] = Caption(this, at.linesX, at.linesY[i], 125, 20, 16);
        }
        // Slots are numbered from 1, matching the keys 1 to 6 in BattleKeyDown.
        const int slot = static_cast<int>(s) + 1;
        Wire(panel.frame, &PictureBox::clicked, [this, slot] { CardClick(slot); });
        Wire(panel.illustration, &PictureBox::clicked, [this, slot] { CardClick(slot); });
    }
    // Captions lie above every picture of the hand, whichever slot they belong to.
    for (auto& panel : Panels) {
        panel.illustration->raise();
        for (auto* label : panel.large) {
            label->raise();
        }
        panel.heading->raise();
        for (auto* label : panel.lines) {
            label->raise();
        }
    }

    // Field: background, tower bodies, tower tops, the Life boxes.
    Image3 = Picture(this, 312, 0, 449, 713, true);
    // The towers are placed at their Life-0 bases; RedrawBattle moves them up with the Life.
    Image4 = Picture(this, 378, kTowerBodyBase, 45, 614, false);
    Image5 = Picture(this, 603, kTowerBodyBase, 45, 614, false);
    Image17 = Picture(this, 368, kTowerTopBase, 68, 93, false, true);
    Image18 = Picture(this, 591, kTowerTopBase, 68, 93, false, true);
    // These white boxes come after the tower pictures, so they cover the tower bases. Label18 and
    // Label19, made next, sit on them.
    for (int x : {384, 608}) {
        auto* box = new QFrame(this);
        box->setGeometry(x, 688, 33, 25);
        box->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    }
    Label18 = new TextLabel(this, 393, 693, QStringLiteral("L"));
    Label19 = new TextLabel(this, 615, 693, QStringLiteral("L"));
    for (auto* label : {Label18, Label19}) {
        label->setFont(CaptionFont(17, true));
        label->SetCaption(QStringLiteral("0"));
    }

    // Right panel.
    Image6 = Picture(this, 760, 0, 265, 713, true);
    // Image15 is never filled; Image16 is the opponent's portrait loaded by LoadOpponentPicture.
    Image15 = Picture(this, 760, 0, 98, 98, true);
    Image16 = Picture(this, 923, 0, 98, 98, true);
    Label22 = new TextLabel(this, 768, 96, QStringLiteral("Label22"));
    Label28 = new TextLabel(this, 928, 96, QStringLiteral("Label28"));
    Label22->hide();
    Label28->hide();

    // The resource panel is made before the cells, so every cell area and figure lies above it.
    Image38 = Picture(this, 760, 448, 257, 257, false);
    Image38->SetAutoSize(true);
    // The placeholders show only until RedrawBattle sets each figure with SetNumber.
    static const char* kPlaceholders[] = {"Mana1", "Mana2", "Mana3"};
    for (std::size_t i = 0; i < kCells.size(); ++i) {
        const CellLayout& at = kCells[i];
        Cell& cell = Cells[i];
        cell.area = Picture(this, at.area.x(), at.area.y(), at.area.width(), at.area.height(), false);
        cell.area->SetHint(QString::fromUtf8(at.hint));
        // Each figure is centred across its cell, whichever side of the cell its place is on, in
        // a narrow sans serif whose digits stand high in the line: a 3-digit or negative figure
        // then keeps a clear margin of plate on every side, even at the lowest places.
        const QFont figureFont = CellFigureFont();
        const int lineHeight = QFontMetrics(figureFont).height();
        const auto figure = [&](const QPoint& place) {
            // The width puts the label's centre on the cell's centre. For the first cell (x 768,
            // width 81) and a place at x 772, the width is 1536 + 81 − 1544 = 73, so the centre is
            // 772 + 36.5 = 808.5 = 768 + 40.5.
            const int width = 2 * at.area.x() + at.area.width() - 2 * place.x();
            auto* label =
                new TextLabel(this, place.x(), place.y(), QString::fromLatin1(kPlaceholders[i % 3]), width, lineHeight);
            label->setFont(figureFont);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            return label;
        };
        cell.growth = figure(at.growthAt);
        cell.value = figure(at.valueAt);
        SetTextColour(cell.growth, kGrowthColour);
        SetTextColour(cell.value, Qt::black);
        // The figures let the pointer through to the cell, whose hint then shows.
        cell.growth->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell.value->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    const QFont buttonFont = CaptionFont(15);
    SpeedButton5 = MakeButton(this, 760, 176, 105, 25, QStringLiteral("Выйти из битвы"), true);
    Button10 = MakeButton(this, 760, 200, 105, 25, QStringLiteral("Завершить ход"));
    SpeedButton2 = MakeButton(this, 760, 224, 105, 25, QStringLiteral("Город"), true);
    SpeedButton1 = MakeButton(this, 760, 248, 105, 25, QStringLiteral("Чат"), true);
    for (auto* button : {SpeedButton5, Button10, SpeedButton2, SpeedButton1}) {
        button->setFont(buttonFont);
    }
    // The flat buttons lie on dark stone: light letters on a dark plate keep them readable.
    for (auto* button : {SpeedButton5, SpeedButton2, SpeedButton1}) {
        button->setStyleSheet(kFlatButtonStyle);
    }
    // Each button only forwards to its handler, and each handler hands the work to a free function
    // of the duel or to the navigation.
    Wire(SpeedButton5, &QPushButton::clicked, [this] { SpeedButton5Click(); });
    Wire(Button10, &QPushButton::clicked, [this] { Button10Click(); });
    Wire(SpeedButton2, &QPushButton::clicked, [this] { SpeedButton2Click(); });
    Wire(SpeedButton1, &QPushButton::clicked, [this] { SpeedButton1Click(); });

    // Whose turn, the turn's changes and the duel log.
    TurnLabel = new TextLabel(this, 872, 180, QString(), 145, 26);
    TurnLabel->setFont(CaptionFont(20, true));
    TurnLabel->setAlignment(Qt::AlignCenter);
    TurnLabel->setStyleSheet(kPlateStyle);
    // These start at y 0; ShowTurnChanges moves each one to sit just above its tower top.
    OwnTowerChange = new TextLabel(this, 368, 0, QString(), 68, 30);
    OpponentTowerChange = new TextLabel(this, 591, 0, QString(), 68, 30);
    for (auto* label : {OwnTowerChange, OpponentTowerChange}) {
        label->setFont(CaptionFont(24, true));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(kPlateStyle);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
    }
    for (std::size_t i = 0; i < kCells.size(); ++i) {
        const QRect& area = kCells[i].area;
        // A plate inset by 4 pixels in the top of each cell, right-aligned and rich text so that
        // ColouredDelta's colours show.
        auto* label = new TextLabel(this, area.x() + 4, area.y() + 4, QString(), area.width() - 8, 22);
        label->setTextFormat(Qt::RichText);
        label->setFont(CaptionFont(16, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(kPlateStyle);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        CellChanges[i] = label;
    }
    OpponentChanges = new TextLabel(this, 762, 104, QString(), 253, 68);
    OpponentChanges->setFont(CaptionFont(15, true));
    OpponentChanges->setWordWrap(true);
    OpponentChanges->setStyleSheet(kPlateStyle);
    OpponentChanges->hide();
    LogButton = MakeButton(this, 872, 248, 105, 25, QStringLiteral("Журнал"), true);
    LogButton->setFont(buttonFont);
    LogButton->setStyleSheet(kFlatButtonStyle);
    Wire(LogButton, &QPushButton::clicked, [this] { LogButtonClick(); });
    DuelLog = new QListWidget(this);
    DuelLog->setGeometry(762, 278, 253, 166);
    DuelLog->setFont(CaptionFont(14));
    DuelLog->setWordWrap(true);
    DuelLog->hide();
    // Single-shot, so the changes hide once per ShowTurnChanges. start restarts it when a new
    // turn's changes come before the old ones have hidden.
    changesTimer_.setSingleShot(true);
    connect(&changesTimer_, &QTimer::timeout, this, &TForm1::HideTurnChanges);
    // The keys reach the form, not whichever button was clicked last.
    for (auto* button : {SpeedButton5, Button10, SpeedButton2, SpeedButton1, LogButton}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    // StrongFocus lets the form itself take the keyboard, so keyPressEvent receives the battle
    // keys.
    setFocusPolicy(Qt::StrongFocus);

    // Chat strip: built and working, never shown.
    ListBox1 = new ListBox(this, 424, 616, 57, 27);
    Edit2 = new LineEdit(this, 420, 643, 61, 21, QStringLiteral("привет"));
    Edit2->setFrame(false);
    SpeedButton3 = MakeButton(this, 448, 648, 41, 25, QStringLiteral("Отправить"), true);
    SpeedButton4 = MakeButton(this, 416, 608, 41, 25, QStringLiteral("Отчистить"), true);
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Edit2}) {
        SetBackgroundColour(w, kBattleBackground);
        w->setFont(CaptionFont(15));
    }
    Wire(SpeedButton3, &QPushButton::clicked, [this] { SpeedButton3Click(); });
    Wire(SpeedButton4, &QPushButton::clicked, [this] { SpeedButton4Click(); });
    // Key presses from the chat entry run through Handle, like the button handlers.
    connect(Edit2, &LineEdit::keyDown, this, [this](int key) { Handle([this, key] { Edit2KeyDown(key); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Edit2, SpeedButton3, SpeedButton4}) {
        w->hide();
    }

    Handle([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    GameState& g = Game();
    // Parks the screen out of view before anything loads; Unpark brings it to x 0 for a duel.
    Park();
    Image1->LoadFromFile("CEDFENCE1.JPG");
    Image6->LoadFromFile("CEDFENCE1.JPG");
    Image3->LoadFromFile("900004.JPG");
    Image4->LoadFromFile("tower.bmp");
    Image5->LoadFromFile("tower.bmp");
    Image17->LoadFromFile("tower1.bmp");
    Image18->LoadFromFile("tower2.bmp");
    Image38->LoadFromFile("resors.bmp");
    // The catalogue goes into GameState, where PlayCard and the rest of the duel code can reach
    // it.
    LoadCardCatalogue(g.CardCatalogue);
    ReadOptions(Screens());
}

void TForm1::Park() {
    move(ParkedLeft, 0);
}

void TForm1::Unpark() {
    move(0, 0);
    activateWindow(); // the keys 1 to 6, Enter and Space reach the duel
}

// Reads only GameState and decides nothing; calling it again with the same state redraws the same
// screen.
void TForm1::RedrawBattle() {
    const GameState& g = Game();
    const TFighterStats& own = g.PlayerStats;

    Label18->SetNumber(own.Life);
    for (std::size_t i = 0; i < kCells.size(); ++i) {
        Cells[i].growth->SetNumber(own.*kCells[i].growth);
        Cells[i].value->SetNumber(own.*kCells[i].value);
    }
    Label19->SetNumber(g.OpponentStats.Life); // the only figure of the opponent shown anywhere

    for (std::size_t s = 0; s < Panels.size(); ++s) {
        const std::string& name = g.Hand[s];
        // An empty name skips the lookup, and any slot without a record is cleared below.
        const TKarta* card = name.empty() ? nullptr : FindCardText(g.CardTexts, name);
        if (card) {
            Panels[s].Fill(*card);
        } else {
            Panels[s].Clear(); // no record: an empty panel rather than a card not in the hand
        }
    }

    // The Life moves both pieces of each tower: at Life 20 the top goes to 595 − 120 = 475 and the
    // body to 687 − 120 = 567. A negative Life moves them below their bases.
    Image17->SetTop(kTowerTopBase - kPixelsPerLife * own.Life);
    Image4->SetTop(kTowerBodyBase - kPixelsPerLife * own.Life);
    Image18->SetTop(kTowerTopBase - kPixelsPerLife * g.OpponentStats.Life);
    Image5->SetTop(kTowerBodyBase - kPixelsPerLife * g.OpponentStats.Life);

    // The end-turn button shows only on the own turn. BattleKeyDown checks whether it is hidden,
    // so Enter and Space follow the button's visibility.
    Button10->setVisible(g.MyTurn);
    UpdateTurnCaption();
}

// A settled duel outranks whose turn it is: with settled or BattleOver set, MyTurn is not read.
void TForm1::UpdateTurnCaption(bool settled) {
    const GameState& g = Game();
    if (settled || g.BattleOver) {
        TurnLabel->SetCaption(QStringLiteral("Дуэль окончена"));
        SetPlate(TurnLabel, Qt::black);
    } else if (g.MyTurn) {
        TurnLabel->SetCaption(QStringLiteral("Ваш ход"));
        SetPlate(TurnLabel, kGainColour);
    } else {
        TurnLabel->SetCaption(QStringLiteral("Ход соперника"));
        SetPlate(TurnLabel, kLossColour);
    }
}

// Each mark shows only for a nonzero delta, and a zero one hides a mark left from an earlier turn.
// The timer is restarted at the end.
void TForm1::ShowTurnChanges(const TurnChanges& changes) {
    const GameState& g = Game();
    const auto tower = [](TextLabel* label, std::int32_t delta, std::int32_t life) {
        if (delta == 0) {
            label->hide();
            return;
        }
        label->SetCaption(Signed(delta));
        SetPlate(label, delta < 0 ? kLossColour : kGainColour);
        // The mark sits its own height above the tower top. At Life 20 it goes to 595 − 120 − 30 =
        // 445; a very high Life is clamped at 0.
        label->move(label->x(), std::max(0, kTowerTopBase - kPixelsPerLife * life - label->height()));
        label->show();
        label->raise();
    };
    tower(OwnTowerChange, changes.OwnDelta(0), g.PlayerStats.Life);
    tower(OpponentTowerChange, changes.OpponentDelta(0), g.OpponentStats.Life);

    for (std::size_t i = 0; i < kCells.size(); ++i) {
        // Both the value and the growth stat of the cell are mapped to their stat numbers, so the
        // deltas come from the same changes as the tower's.
        const std::int32_t value = changes.OwnDelta(StatIndexOf(kCells[i].value));
        const std::int32_t growth = changes.OwnDelta(StatIndexOf(kCells[i].growth));
        QStringList parts;
        // The growth part comes first, then the coloured value delta, separated by a space.
        if (growth != 0) {
            parts
                << QStringLiteral("<span style=\"color:%1\">рост %2</span>").arg(kGrowthColour.name(), Signed(growth));
        }
        if (value != 0) {
            parts << ColouredDelta(value);
        }
        TextLabel* label = CellChanges[i];
        if (parts.isEmpty()) {
            label->hide();
        } else {
            label->setText(parts.join(QLatin1Char(' ')));
            label->show();
            label->raise();
        }
    }

    // Every change of the opponent goes into one wrapped line, towers included.
    const QString others = DescribeChanges(changes, false);
    if (others.isEmpty()) {
        OpponentChanges->hide();
    } else {
        OpponentChanges->SetCaption(QStringLiteral("Соперник: ") + others);
        OpponentChanges->show();
        OpponentChanges->raise();
    }
    changesTimer_.start(kChangesShownMs);
}

// Stops the timer too, so a pending timeout cannot fire after the marks were already hidden.
void TForm1::HideTurnChanges() {
    changesTimer_.stop();
    OwnTowerChange->hide();
    OpponentTowerChange->hide();
    for (auto* label : CellChanges) {
        label->hide();
    }
    OpponentChanges->hide();
}

// The log only grows; nothing here removes its lines.
void TForm1::AddDuelLogLine(const QString& line) {
    DuelLog->addItem(line);
    DuelLog->scrollToBottom();
}

void TForm1::LogButtonClick() {
    // Toggles the log. A log just shown is raised above the panel and scrolled to its latest line.
    DuelLog->setVisible(DuelLog->isHidden());
    if (DuelLog->isVisible()) {
        DuelLog->raise();
        DuelLog->scrollToBottom();
    }
}

// x() is 0 only after Unpark, since Park moves the screen to ParkedLeft.
bool TForm1::OwnMoveInView() {
    const GameState& g = Game();
    return x() == 0 && g.MyTurn && !g.BattleOver;
}

void TForm1::BattleKeyDown(int key) {
    if (!OwnMoveInView()) {
        return;
    }
    // Qt's digit key codes are consecutive, so Key_3 − Key_0 gives slot 3.
    if (key >= Qt::Key_1 && key <= Qt::Key_6) {
        CardClick(key - Qt::Key_0);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !Button10->isHidden()) {
        Button10Click();
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool battleKey =
        (key >= Qt::Key_1 && key <= Qt::Key_6) || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Other keys go to the base screen. Auto-repeats are dropped too, so holding a digit plays its
    // card only once.
    if (!battleKey || event->isAutoRepeat()) {
        Screen::keyPressEvent(event);
        return;
    }
    event->accept();
    // The key is accepted at once, and the move itself runs through Handle, like the mouse
    // handlers.
    Handle([this, key] { BattleKeyDown(key); });
}

// The slot is 1 to 6; PlayCard decides what playing it does.
void TForm1::CardClick(int slot) {
    PlayCard(Game(), slot);
}

void TForm1::SpeedButton5Click() {
    LeaveBattle(Game());
}

void TForm1::Button10Click() {
    EndTurn(Game());
}

void TForm1::SpeedButton2Click() {
    GoToCity(Game());
}

void TForm1::SpeedButton1Click() {
    Screens().Nav().OpenPages();
}

// The entry is emptied only when ComposeChat returns true, so a line that was not sent stays for
// another try.
void TForm1::SendChatLine() {
    if (ComposeChat(Game(), *this, Edit2->Text())) {
        Edit2->clear();
    }
}

void TForm1::SpeedButton3Click() {
    SendChatLine();
}

void TForm1::SpeedButton4Click() {
    ListBox1->ClearLines();
}

void TForm1::Edit2KeyDown(int key) {
    // Only key code 13 sends; any other key does nothing here.
    if (key == 13) {
        SendChatLine();
    }
}

void TForm1::AppendChatLine(const std::string& line) {
    ListBox1->AddLine(line);
    // Drops the oldest lines first, until the list holds at most kChatListMaxLines.
    while (ListBox1->Count() > kChatListMaxLines) {
        ListBox1->DeleteLine(0);
    }
}

void TForm1::SetOpponentName(const std::string& caption) {
    Label28->SetCaption(caption);
}

void TForm1::LoadOpponentPicture(const std::string& fileName) {
    // Any name that is not bare is refused before the file is opened, so the portrait is
    // unchanged.
    if (!IsBareName(fileName)) {
        return;
    }
    try {
        Image16->LoadFromFile(fileName);
    } catch (const GameError&) {
        // the portrait keeps its previous picture
    }
}

void TForm1::FormClose() {
    // The program ends even when the transfer connection fails to close; its error still shows.
    try {
        Screens().Account().DisconnectTransfer();
    } catch (...) {
        Screens().Nav().EndProgram();
        // The error passes on to the caller only after the program has been told to end.
        throw;
    }
    Screens().Nav().EndProgram();
}

} // namespace zel
