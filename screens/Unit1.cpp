#include "screens/Unit1.h"

#include "battle/cards.h"
#include "battle/turncycle.h"
#include "core/error.h"
#include "core/textfile.h"
#include "screens/options.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/text.h"

#include <QFrame>
#include <QPushButton>

#include <algorithm>

namespace zel {
namespace {

const QColor kBattleBackground(156, 127, 83);
const QColor kGrowthColour(128, 128, 0);

// Hand slot geometry: frame, illustration, large captions (y; x of lines 4, 5, 6), heading,
// description lines (x; y of lines 8 to 14).
struct SlotLayout {
    QPoint frame;
    QPoint illustration;
    int largeY;
    std::array<int, 3> largeX;
    QPoint heading;
    int linesX;
    std::array<int, 7> linesY;
};

constexpr std::array<int, 7> kRowsTop = {147, 160, 174, 186, 200, 214, 224};
constexpr std::array<int, 7> kRowsMiddle = {379, 392, 406, 418, 432, 446, 456};
constexpr std::array<int, 7> kRowsBottom = {611, 624, 638, 650, 664, 678, 688};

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
    std::int32_t TFighterStats::*growth;
    QPoint growthAt;
    std::int32_t TFighterStats::*value;
    QPoint valueAt;
};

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

constexpr int kTowerTopBase = 595;
constexpr int kTowerBodyBase = 687;
constexpr int kPixelsPerLife = 6;

PictureBox* Picture(QWidget* parent, int x, int y, int w, int h, bool stretch, bool transparent = false) {
    auto* box = new PictureBox(parent, x, y, w, h);
    box->SetStretch(stretch);
    box->SetTransparent(transparent);
    return box;
}

TextLabel* Caption(QWidget* parent, int x, int y, int w, int h, int pixels, bool bold = false) {
    auto* label = new TextLabel(parent, x, y, QStringLiteral("L"), w, h);
    label->setFont(CaptionFont(pixels, bold));
    return label;
}

} // namespace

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

TForm1::TForm1(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Зеллурия"), {163, 193}, {1021, 713}, Border::ToolWindow}) {
    SetBackgroundColour(this, kBattleBackground);

    // Left panel: background, then each slot's frame under its illustration and captions.
    Image1 = Picture(this, 0, 0, 313, 713, true);
    for (std::size_t s = 0; s < kSlots.size(); ++s) {
        const SlotLayout& at = kSlots[s];
        CardPanel& panel = Panels[s];
        panel.frame = Picture(this, at.frame.x(), at.frame.y(), 145, 232, true, true);
        panel.illustration = Picture(this, at.illustration.x(), at.illustration.y(), 132, 86, true);
        for (std::size_t i = 0; i < 3; ++i) {
            panel.large[i] = Caption(this, at.largeX[i], at.largeY, 50, 43, 40);
        }
        panel.heading = Caption(this, at.heading.x(), at.heading.y(), 140, 20, 16);
        for (std::size_t i = 0; i < 7; ++i) {
            panel.lines[i] = Caption(this, at.linesX, at.linesY[i], 125, 20, 16);
        }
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
    Image4 = Picture(this, 378, kTowerBodyBase, 45, 614, false);
    Image5 = Picture(this, 603, kTowerBodyBase, 45, 614, false);
    Image17 = Picture(this, 368, kTowerTopBase, 68, 93, false, true);
    Image18 = Picture(this, 591, kTowerTopBase, 68, 93, false, true);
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
    Image15 = Picture(this, 760, 0, 98, 98, true);
    Image16 = Picture(this, 923, 0, 98, 98, true);
    Label22 = new TextLabel(this, 768, 96, QStringLiteral("Label22"));
    Label28 = new TextLabel(this, 928, 96, QStringLiteral("Label28"));
    Label22->hide();
    Label28->hide();

    Image38 = Picture(this, 760, 448, 257, 257, false);
    Image38->SetAutoSize(true);
    static const char* kPlaceholders[] = {"Mana1", "Mana2", "Mana3"};
    for (std::size_t i = 0; i < kCells.size(); ++i) {
        const CellLayout& at = kCells[i];
        Cell& cell = Cells[i];
        cell.area = Picture(this, at.area.x(), at.area.y(), at.area.width(), at.area.height(), false);
        cell.area->SetHint(QString::fromUtf8(at.hint));
        cell.growth = new TextLabel(this, at.growthAt.x(), at.growthAt.y(), QString::fromLatin1(kPlaceholders[i % 3]));
        cell.value = new TextLabel(this, at.valueAt.x(), at.valueAt.y(), QString::fromLatin1(kPlaceholders[i % 3]));
        cell.growth->setFont(CaptionFont(17, true));
        cell.value->setFont(CaptionFont(17, true));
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
    Wire(SpeedButton5, &QPushButton::clicked, [this] { SpeedButton5Click(); });
    Wire(Button10, &QPushButton::clicked, [this] { Button10Click(); });
    Wire(SpeedButton2, &QPushButton::clicked, [this] { SpeedButton2Click(); });
    Wire(SpeedButton1, &QPushButton::clicked, [this] { SpeedButton1Click(); });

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
    connect(Edit2, &LineEdit::keyDown, this, [this](int key) { Handle([this, key] { Edit2KeyDown(key); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Edit2, SpeedButton3, SpeedButton4}) {
        w->hide();
    }

    Handle([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    GameState& g = Game();
    Park();
    Image1->LoadFromFile("CEDFENCE1.JPG");
    Image6->LoadFromFile("CEDFENCE1.JPG");
    Image3->LoadFromFile("900004.JPG");
    Image4->LoadFromFile("tower.bmp");
    Image5->LoadFromFile("tower.bmp");
    Image17->LoadFromFile("tower1.bmp");
    Image18->LoadFromFile("tower2.bmp");
    Image38->LoadFromFile("resors.bmp");
    LoadCardCatalogue(g.CardCatalogue);
    ReadOptions(Screens());
}

void TForm1::Park() {
    move(ParkedLeft, 0);
}

void TForm1::Unpark() {
    move(0, 0);
}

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
        const TKarta* card = name.empty() ? nullptr : FindCardText(g.CardTexts, name);
        if (card) {
            Panels[s].Fill(*card);
        } else {
            Panels[s].Clear(); // no record: an empty panel rather than a card not in the hand
        }
    }

    Image17->SetTop(kTowerTopBase - kPixelsPerLife * own.Life);
    Image4->SetTop(kTowerBodyBase - kPixelsPerLife * own.Life);
    Image18->SetTop(kTowerTopBase - kPixelsPerLife * g.OpponentStats.Life);
    Image5->SetTop(kTowerBodyBase - kPixelsPerLife * g.OpponentStats.Life);

    Button10->setVisible(g.MyTurn);
}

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
    if (key == 13) {
        SendChatLine();
    }
}

void TForm1::AppendChatLine(const std::string& line) {
    ListBox1->AddLine(line);
    while (ListBox1->Count() > kChatListMaxLines) {
        ListBox1->DeleteLine(0);
    }
}

void TForm1::SetOpponentName(const std::string& caption) {
    Label28->SetCaption(caption);
}

void TForm1::LoadOpponentPicture(const std::string& fileName) {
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
        throw;
    }
    Screens().Nav().EndProgram();
}

} // namespace zel
