/*
 * Shows the city hub: a built-in map picture with invisible click areas that lead to the arena,
 * school, chat pages, casino, options and the merchant's shop. Each action asks the navigator to
 * open its destination. Most actions then hide the city, but chat and options open over it. Hidden
 * labels and buttons below the map carry the same actions. The school and the casino reload the
 * profile first, so they start from the stored money and records.
 */
#include "screens/gorod.h"

#include "screens/Cazino.h"
#include "screens/ChatPages.h"
#include "screens/Skola.h"
#include "screens/arena.h"
#include "screens/book.h"
#include "screens/home.h"
#include "screens/options.h"
#include "ui/controls.h"
#include "ui/frame.h"
#include "ui/picture.h"

#include <QPushButton>

namespace zel {

TForm6::TForm6(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Город"), {210, 17}, {702, 566}, Border::ToolWindow}) {
    SetBackgroundColour(this, QColor(128, 128, 0));
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{702, 566, true, true, false, true, {}, {}});
    Image1 = new PictureBox(this, 43, 43, 616, 480);
    Image1->SetAutoSize(true);
    Image1->SetPicture(QPixmap(QStringLiteral(":/city/gorod.bmp"), "BMP"));

    // Each hot spot is a picture box with only a hint and no picture of its own, laid over the map
    // as a click area. Two of them, Image4 and Image7, both lead to the arena.
    auto spot = [this](int x, int y, int w, int h, const char* hint) {
        auto* box = new PictureBox(this, x, y, w, h);
        box->SetHint(QString::fromUtf8(hint));
        return box;
    };
    Image4 = spot(232, 40, 33, 89, "Арена");
    Image5 = spot(56, 56, 121, 145, "Школа");
    Image6 = spot(320, 96, 121, 89, "Чат");
    Image7 = spot(480, 440, 65, 73, "Арена");
    Image8 = spot(192, 344, 129, 105, "Казино");
    Image9 = spot(40, 272, 121, 105, "Опции");
    Image10 = spot(520, 120, 129, 145, "Дом купца");
    Wire(Image4, &PictureBox::clicked, [this] { Arena(); });
    Wire(Image7, &PictureBox::clicked, [this] { Arena(); });
    Wire(Image5, &PictureBox::clicked, [this] { School(); });
    Wire(Image6, &PictureBox::clicked, [this] { Chat(); });
    Wire(Image8, &PictureBox::clicked, [this] { Casino(); });
    Wire(Image9, &PictureBox::clicked, [this] { Options(); });
    Wire(Image10, &PictureBox::clicked, [this] { Shop(); });

    const QFont font = CaptionFont(15, true);
    const QColor silver(192, 192, 192);
    Label6 = MakeLabel(this, 120, 540, QStringLiteral("Школа"), font, silver);
    Label1 = MakeLabel(this, 200, 540, QStringLiteral("Казино"), font, silver);
    Label2 = MakeLabel(this, 280, 540, QStringLiteral("Арена"), font, silver);
    Label3 = MakeLabel(this, 352, 540, QStringLiteral("Магазин"), font, silver);
    Label4 = MakeLabel(this, 440, 540, QStringLiteral("Чат"), font, silver);
    Label5 = MakeLabel(this, 504, 540, QStringLiteral("Опции"), font, silver);
    Wire(Label6, &TextLabel::clicked, [this] { School(); });
    Wire(Label1, &TextLabel::clicked, [this] { Casino(); });
    Wire(Label2, &TextLabel::clicked, [this] { Arena(); });
    Wire(Label3, &TextLabel::clicked, [this] { Shop(); });
    Wire(Label4, &TextLabel::clicked, [this] { Chat(); });
    Wire(Label5, &TextLabel::clicked, [this] { Options(); });
    // Icons beside the hidden labels, in label order: school, casino, arena, shop, chat, options.
    const std::pair<int, const char*> icons[] = {{168, "ikona_shkola"},  {248, "ikona_kazino"}, {320, "ikona_arena"},
                                                 {408, "ikona_magazin"}, {472, "ikona_chat"},   {544, "ikona_opcii"}};
    // The icons are built hidden, and no pointer to them is kept, so nothing can show them later.
    for (const auto& [x, name] : icons) {
        auto* icon = new PictureBox(this, x, 532, 32, 32);
        icon->SetPicture(QPixmap(QStringLiteral(":/city/%1.bmp").arg(QLatin1String(name)), "BMP"));
        icon->hide();
    }
    // Of the four side buttons, only "Дом" gets an action wired here; "Больница", "Таверна" and
    // "Церковь" do nothing when clicked.
    SpeedButton3 = MakeButton(this, 568, 400, 100, 25, QStringLiteral("Дом"), true);
    SpeedButton7 = MakeButton(this, 568, 424, 100, 25, QStringLiteral("Больница"), true);
    SpeedButton5 = MakeButton(this, 568, 448, 100, 25, QStringLiteral("Таверна"), true);
    SpeedButton6 = MakeButton(this, 568, 472, 100, 25, QStringLiteral("Церковь"), true);
    Wire(SpeedButton3, &QPushButton::clicked, [this] { Home(); });
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label1, Label2, Label3, Label4, Label5, SpeedButton3,
                                                      SpeedButton7, SpeedButton5, SpeedButton6}) {
        w->setFont(font);
        w->hide();
    }
    Handle([this] { FormCreate(); });
}

TForm6::~TForm6() = default;

void TForm6::FormCreate() {
    Frame->Load();
}

// The destination is shown first and the city hidden after; Casino, Shop and Home use the same
// order.
void TForm6::Arena() {
    Screens().Nav().Show(ScreenId::Arena);
    hide();
}

void TForm6::School() {
    Screens().Account().LoadProfile();
    Screens().Nav().OpenSchool();
    hide();
}

// Chat and Options leave the city visible under the window they open.
void TForm6::Chat() {
    Screens().Nav().OpenPages();
}

void TForm6::Casino() {
    Screens().Account().LoadProfile();
    Screens().Nav().Show(ScreenId::Casino);
    hide();
}

void TForm6::Options() {
    Screens().Nav().Show(ScreenId::Options);
}

void TForm6::Shop() {
    Screens().Nav().OpenShop();
    hide();
}

void TForm6::Home() {
    Screens().Nav().Show(ScreenId::Home);
    hide();
}

// Same close sequence as the spellbook: the transfer link is dropped, then the main form closes.
void TForm6::FormClose() {
    Screens().Account().DisconnectTransfer();
    Screens().Nav().CloseMainForm();
}

} // namespace zel
