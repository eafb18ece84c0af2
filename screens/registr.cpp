#include "screens/registr.h"

#include "ui/controls.h"

#include <QPushButton>
#include <QRadioButton>

namespace zel {

TForm5::TForm5(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Зеллурия | Регистрация"), {196, 229}, {253, 236}, Border::ToolWindow}) {
    const QFont font = this->font();
    MakeLabel(this, 64, 8, QStringLiteral("Имя"), font);
    Edit1 = new LineEdit(this, 88, 8, 161, 21, QStringLiteral("name"));
    MakeLabel(this, 32, 40, QStringLiteral("Фамилия"), font);
    Edit2 = new LineEdit(this, 88, 40, 161, 21, QStringLiteral("XMan"));
    MakeLabel(this, 56, 72, QStringLiteral("Мыло"), font);
    Edit3 = new LineEdit(this, 88, 72, 161, 21, QStringLiteral("player@example.com"));
    RadioButton1 = MakeRadioButton(this, 88, 96, 81, 17, QStringLiteral("Строитель"), true);
    RadioButton2 = MakeRadioButton(this, 168, 96, 113, 17, QStringLiteral("Полководец"), false);
    MakeLabel(this, 64, 120, QStringLiteral("Ник"), font);
    Edit4 = new LineEdit(this, 88, 112, 161, 21, QStringLiteral("nikname"));
    MakeLabel(this, 48, 144, QStringLiteral("Пароль"), font);
    Edit5 = new LineEdit(this, 88, 136, 161, 21);
    Edit5->setEchoMode(QLineEdit::Password);
    MakeLabel(this, 0, 176, QStringLiteral("Ещё раз пароль"), font);
    Edit6 = new LineEdit(this, 88, 168, 161, 21);
    Edit6->setEchoMode(QLineEdit::Password);
    auto* note = new TextLabel(this, 0, 192, QStringLiteral("Для регистрации вы должны находиться в инете"), 250, 13);
    note->setFont(font);
    Button1 = MakeButton(this, 88, 208, 75, 25, QStringLiteral("Регистрация"));
    Wire(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

void TForm5::Button1Click() {
    RegistrationForm form;
    form.FirstName = Edit1->Text();
    form.Surname = Edit2->Text();
    form.Email = Edit3->Text();
    form.Nickname = Edit4->Text();
    form.Password = Edit5->Text();
    form.Class = RadioButton2->isChecked() ? PlayerClass::Commander : PlayerClass::Builder;
    Screens().Account().Register(form);
}

} // namespace zel
