/*
 * Runs the registration window: name, surname, e-mail, nickname and two password fields over a
 * background picture, plus a choice between two player classes. "Регистрация" copies the fields
 * and the chosen class into a RegistrationForm and passes it to the account store's Register. The
 * picture is loaded from "registr.bmp" when the screen is created.
 */
#include "screens/registr.h"

#include "ui/controls.h"
#include "ui/picture.h"

#include <QPushButton>
#include <QRadioButton>

namespace zel {
namespace {

// Shows until the picture is in, and wherever it leaves a gap.
const QColor kParchment(214, 190, 140);

} // namespace

TForm5::TForm5(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Зеллурия | Регистрация"), {196, 229}, {253, 236}, Border::ToolWindow}) {
    // The town screens' parchment and brown calligraphic captions; fields with a thin rim, as the
    // login screen's.
    SetBackgroundColour(this, kParchment);
    // The picture covers the whole 253x236 window, and the fields and captions are created after
    // it, so they sit on top of it.
    Image1 = new PictureBox(this, 0, 0, 253, 236);
    const QColor brown(128, 64, 64);
    // The captions' places leave 24 pixels before "Имя" and "Ник" reach their fields.
    const QFont font = CaptionFont(12, true);
    MakeLabel(this, 64, 8, QStringLiteral("Имя"), font, brown);
    Edit1 = new LineEdit(this, 88, 8, 161, 21, QStringLiteral("name"));
    MakeLabel(this, 32, 40, QStringLiteral("Фамилия"), font, brown);
    Edit2 = new LineEdit(this, 88, 40, 161, 21, QStringLiteral("XMan"));
    MakeLabel(this, 56, 72, QStringLiteral("Мыло"), font, brown);
    Edit3 = new LineEdit(this, 88, 72, 161, 21, QStringLiteral("player@example.com"));
    // The first class starts checked, so one of the two choices is always selected.
    RadioButton1 = MakeRadioButton(this, 88, 96, 81, 17, QStringLiteral("Строитель"), true);
    RadioButton2 = MakeRadioButton(this, 168, 96, 113, 17, QStringLiteral("Полководец"), false);
    for (auto* choice : {RadioButton1, RadioButton2}) {
        choice->setFont(CaptionFont(13, true));
        SetTextColour(choice, brown);
    }
    MakeLabel(this, 64, 120, QStringLiteral("Ник"), font, brown);
    Edit4 = new LineEdit(this, 88, 112, 161, 21, QStringLiteral("nikname"));
    MakeLabel(this, 48, 144, QStringLiteral("Пароль"), font, brown);
    Edit5 = new LineEdit(this, 88, 136, 161, 21);
    Edit5->setEchoMode(QLineEdit::Password);
    MakeLabel(this, 0, 176, QStringLiteral("Ещё раз пароль"), font, brown);
    Edit6 = new LineEdit(this, 88, 168, 161, 21);
    Edit6->setEchoMode(QLineEdit::Password);
    // All six fields get the same font, and their default frame is replaced by a one-pixel brown
    // border from the style sheet.
    for (auto* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
        edit->setFont(CaptionFont(14));
        edit->setFrame(false);
        edit->setStyleSheet(QStringLiteral("border: 1px solid rgb(128, 64, 64); background: rgb(245, 235, 205);"));
    }
    auto* note = new TextLabel(this, 0, 192, QStringLiteral("Для регистрации вы должны находиться в инете"), 250, 13);
    note->setFont(CaptionFont(12));
    note->setAlignment(Qt::AlignCenter);
    SetTextColour(note, brown);
    Button1 = MakeButton(this, 88, 208, 75, 25, QStringLiteral("Регистрация"));
    Button1->setFont(CaptionFont(14, true));
    Wire(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    Handle([this] { FormCreate(); });
}

void TForm5::FormCreate() {
    Image1->LoadFromFile("registr.bmp");
}

void TForm5::Button1Click() {
    RegistrationForm form;
    form.FirstName = Edit1->Text();
    form.Surname = Edit2->Text();
    form.Email = Edit3->Text();
    form.Nickname = Edit4->Text();
    form.Password = Edit5->Text();
    // The class depends only on the second radio button: Commander when it is checked, Builder
    // otherwise.
    form.Class = RadioButton2->isChecked() ? PlayerClass::Commander : PlayerClass::Builder;
    // Only Edit5's password goes into the form; Edit6 is not read here.
    Screens().Account().Register(form);
}

} // namespace zel
