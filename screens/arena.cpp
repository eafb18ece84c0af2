#include "screens/arena.h"

#include "screens/Unit1.h"
#include "screens/gorod.h"
#include "ui/controls.h"
#include "ui/frame.h"

#include <QPushButton>

namespace zel {

TForm7::TForm7(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Арена"), {218, 121}, {264, 324}, Border::ToolWindow}) {
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{264, 324, true, true, false, true, {178}, {238}});
    const QFont font = CaptionFont(15);
    Button2 = MakeButton(this, 85, 80, 100, 25, QStringLiteral("Создать"));
    Button1 = MakeButton(this, 85, 104, 100, 25, QStringLiteral("Соединиться"));
    SpeedButton4 = MakeButton(this, 85, 128, 100, 25, QStringLiteral("Разъединиться"), true);
    SpeedButton4->setEnabled(false);
    Button3 = MakeButton(this, 85, 152, 100, 25, QStringLiteral("посмотреть ip"));
    Button3->setToolTip(QStringLiteral("Ваш ip"));
    Edit1 = new LineEdit(this, 85, 176, 100, 25, QStringLiteral("127.0.0.1"));
    Edit1->setToolTip(QStringLiteral("ip адрес"));
    for (QWidget* w : std::initializer_list<QWidget*>{Button2, Button1, SpeedButton4, Button3, Edit1}) {
        w->setFont(font);
    }
    Label1 = MakeLabel(this, 112, 224, QStringLiteral("Вгород"), CaptionFont(15, true), QColor(128, 64, 64));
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
    Screens().Duel().HostDuel();
    setWindowTitle(QStringLiteral("жду..."));
    Screens().Nav().ClearBattleChatLine();
    Edit1->setReadOnly(true);
    Button1->setEnabled(false);
}

void TForm7::Button1Click() {
    Screens().Duel().JoinDuel(Edit1->Text());
    Edit1->setReadOnly(true);
}

void TForm7::SpeedButton4Click() {
    Screens().Duel().CloseDuelLink();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
}

void TForm7::Button3Click() {
    Button3->setText(Screens().Duel().LocalAddress());
}

void TForm7::Label1Click() {
    hide();
    Screens().Nav().Show(ScreenId::City);
}

void TForm7::FormClose() {
    Screens().Account().DisconnectTransfer();
    Screens().Nav().CloseMainForm();
}

} // namespace zel
