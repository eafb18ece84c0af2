/*
 * Builds the pages screen: a placeholder area that the PageBrowser role is attached to when the
 * screen is created, and six captions along the bottom. Three of the captions navigate, one
 * reloads, one stops and one hides the screen. Each navigation asks the role for the page's
 * address by its WebPage value, then sets the window title to match.
 */
#include "screens/ChatPages.h"

#include "ui/controls.h"
#include "ui/frame.h"

namespace zel {

TForm2::TForm2(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Зеллурия"), {407, 394}, {1020, 707}, Border::ToolWindow}) {
    SetBackgroundColour(this, QColor(128, 128, 0));
    // The frame gets no side measures here, unlike the casino's and the school's frames.
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{1020, 707, false, false, true, false, {}, {}});
    WebBrowser1 = new QWidget(this);
    // The page area ends at y = 664, above the caption row at y = 680, so the captions stay clear
    // of it.
    WebBrowser1->setGeometry(0, 0, 1020, 664);
    SetBackgroundColour(WebBrowser1, QColor(40, 34, 28)); // until a page shows: the site's stone

    const QFont font = CaptionFont(15, true);
    const QColor silver(192, 192, 192);
    Label2 = MakeLabel(this, 168, 680, QStringLiteral("Чат"), font, silver);
    Label3 = MakeLabel(this, 248, 680, QStringLiteral("Форум"), font, silver);
    Label1 = MakeLabel(this, 352, 680, QStringLiteral("Зеллурия"), font, silver);
    Label4 = MakeLabel(this, 472, 680, QStringLiteral("Обновить"), font, silver);
    Label5 = MakeLabel(this, 584, 680, QStringLiteral("Стоп"), font, silver);
    Label6 = MakeLabel(this, 664, 680, QStringLiteral("Выйти"), font, silver);
    Wire(Label1, &TextLabel::clicked, [this] { Label1Click(); });
    Wire(Label2, &TextLabel::clicked, [this] { Label2Click(); });
    Wire(Label3, &TextLabel::clicked, [this] { Label3Click(); });
    Wire(Label4, &TextLabel::clicked, [this] { Label4Click(); });
    Wire(Label5, &TextLabel::clicked, [this] { Label5Click(); });
    Wire(Label6, &TextLabel::clicked, [this] { Label6Click(); });
    Handle([this] { FormCreate(); });
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
    // Attaching happens before Frame->Load. Every navigation, reload and stop goes through the
    // role, so these clicks act on whatever the role has attached here.
    Screens().Pages().Attach(WebBrowser1);
    Frame->Load();
}

void TForm2::Label1Click() {
    Screens().Pages().Navigate(Screens().Pages().Address(WebPage::Home));
    // The title is set as soon as the navigation is asked for, not when the page has finished
    // loading.
    setWindowTitle(QStringLiteral("Зеллурия: Главная"));
}

void TForm2::Label2Click() {
    Screens().Pages().Navigate(Screens().Pages().Address(WebPage::Chat));
    setWindowTitle(QStringLiteral("Зеллурия: Чат"));
}

void TForm2::Label3Click() {
    Screens().Pages().Navigate(Screens().Pages().Address(WebPage::Forum));
    setWindowTitle(QStringLiteral("Зеллурия: Форум"));
}

void TForm2::Label4Click() {
    // Reload and Stop act on whatever page the role currently shows; they leave the title
    // unchanged.
    Screens().Pages().Reload();
}

void TForm2::Label5Click() {
    Screens().Pages().Stop();
}

void TForm2::Label6Click() {
    // Only hides the screen: the page is neither stopped nor detached, and the screen keeps it for
    // the next opening.
    hide();
}

} // namespace zel
