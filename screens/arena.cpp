/*
 * Runs the arena screen, where a duel is started or stopped: hosting, joining by the address in
 * Edit1, closing the link, showing the local address, or a practice duel against the computer at
 * the strength chosen in StrengthBox. Each button hands its work to Screens().Duel(), and this
 * screen only disables controls to match. Hosting and practice make Edit1 read-only and disable
 * Button1, joining makes Edit1 read-only, and disconnecting enables Button1 and Button2 again.
 * Label1 returns to the city, and closing the screen disconnects the transfer and closes the main
 * form.
 */
#include "screens/arena.h"

#include "screens/Unit1.h"
#include "screens/gorod.h"
#include "ui/controls.h"
#include "ui/frame.h"

#include <QComboBox>
#include <QPushButton>

namespace zel {
namespace {

// The practice button's top-left corner; StrengthBox sits directly below it, 25 pixels lower.
constexpr int kPracticeLeft = 85;
constexpr int kPracticeTop = 250;

} // namespace

TForm7::TForm7(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Арена"), {218, 121}, {264, 324}, Border::ToolWindow}) {
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{264, 324, true, true, false, true, {178}, {238}});
    const QFont font = CaptionFont(15);
    Button2 = MakeButton(this, 85, 80, 100, 25, QStringLiteral("Создать"));
    Button1 = MakeButton(this, 85, 104, 100, 25, QStringLiteral("Соединиться"));
    SpeedButton4 = MakeButton(this, 85, 128, 100, 25, QStringLiteral("Разъединиться"), true);
    // Disabled from the start; nothing in this file enables it.
    SpeedButton4->setEnabled(false);
    Button3 = MakeButton(this, 85, 152, 100, 25, QStringLiteral("посмотреть ip"));
    Button3->setToolTip(QStringLiteral("Ваш ip"));
    Edit1 = new LineEdit(this, 85, 176, 100, 25, QStringLiteral("127.0.0.1"));
    Edit1->setToolTip(QStringLiteral("ip адрес"));
    for (QWidget* w : std::initializer_list<QWidget*>{Button2, Button1, SpeedButton4, Button3, Edit1}) {
        w->setFont(font);
    }
    Label1 = MakeLabel(this, 112, 224, QStringLiteral("Вгород"), CaptionFont(15, true), QColor(128, 64, 64));
    // Practice sits apart from the duels with a person, in the colours of the training ground.
    PracticeButton = MakeButton(this, kPracticeLeft, kPracticeTop, 100, 25, QStringLiteral("Тренировка"));
    PracticeButton->setFont(font);
    PracticeButton->setToolTip(QStringLiteral("Дуэль с компьютером: без награды и без сохранения"));
    PracticeButton->setStyleSheet(QStringLiteral("QPushButton { background: rgb(70, 110, 60); color: white; "
                                                 "border: 1px solid rgb(30, 50, 25); border-radius: 3px; }"
                                                 "QPushButton:disabled { background: rgb(120, 130, 115); }"));
    StrengthBox = new QComboBox(this);
    StrengthBox->setGeometry(kPracticeLeft, kPracticeTop + 25, 100, 23);
    StrengthBox->setFont(CaptionFont(14));
    // Each item stores its StrategyStrength as an int, which ChosenStrength turns back into the
    // enum.
    StrengthBox->addItem(QStringLiteral("Слабый"), static_cast<int>(StrategyStrength::Weak));
    StrengthBox->addItem(QStringLiteral("Средний"), static_cast<int>(StrategyStrength::Middle));
    StrengthBox->addItem(QStringLiteral("Сильный"), static_cast<int>(StrategyStrength::Strong));
    // Index 1 makes "Средний" (Middle) the strength shown at first.
    StrengthBox->setCurrentIndex(1);
    StrengthBox->setToolTip(QStringLiteral("Сила компьютера"));
    Wire(PracticeButton, &QPushButton::clicked, [this] { PracticeClick(); });
    Wire(Button2, &QPushButton::clicked, [this] { Button2Click(); });
    Wire(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    Wire(SpeedButton4, &QPushButton::clicked, [this] { SpeedButton4Click(); });
    Wire(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    Wire(Label1, &TextLabel::clicked, [this] { Label1Click(); });
    Handle([this] { FormCreate(); });
}

TForm7::~TForm7() = default;

void TForm7::FormCreate() {
    Frame->Load();
}

void TForm7::Button2Click() {
    // After HostDuel starts, the title shows the wait. Edit1 and Button1 are locked so that no
    // join can start meanwhile.
    Screens().Duel().HostDuel();
    setWindowTitle(QStringLiteral("жду..."));
    Screens().Nav().ClearBattleChatLine();
    Edit1->setReadOnly(true);
    Button1->setEnabled(false);
}

StrategyStrength TForm7::ChosenStrength() const {
    return static_cast<StrategyStrength>(StrengthBox->currentData().toInt());
}

void TForm7::PracticeClick() {
    Screens().Nav().ClearBattleChatLine();
    // The chat line is cleared before the practice duel starts.
    Screens().Duel().PracticeDuel(ChosenStrength());
    setWindowTitle(QStringLiteral("тренировка..."));
    Edit1->setReadOnly(true);
    Button1->setEnabled(false);
}

void TForm7::Button1Click() {
    Screens().Duel().JoinDuel(Edit1->Text());
    Edit1->setReadOnly(true);
}

void TForm7::SpeedButton4Click() {
    // Both start buttons are enabled again, but Edit1 is left read-only.
    Screens().Duel().CloseDuelLink();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
}

void TForm7::Button3Click() {
    // The button's own caption is replaced with the address.
    Button3->setText(Screens().Duel().LocalAddress());
}

void TForm7::Label1Click() {
    // The arena hides before the city is shown.
    hide();
    Screens().Nav().Show(ScreenId::City);
}

void TForm7::FormClose() {
    Screens().Account().DisconnectTransfer();
    Screens().Nav().CloseMainForm();
}

} // namespace zel
