#pragma once
// The registration screen: a new account's details, nickname, password and class. Its title
// doubles as the display of the account server connection's state. The registration itself
// runs through the shell's account seam.

#include "screens/roles.h"
#include "ui/form.h"

class QPushButton;
class QRadioButton;

namespace zel {

class LineEdit;
class PictureBox;
class TextLabel;

class TForm5 : public Screen {
    Q_OBJECT
  public:
    explicit TForm5(ScreenContext& screens);

    void FormCreate();
    void Button1Click(); // "Регистрация"

    PictureBox* Image1; // the parchment behind the fields

    LineEdit* Edit1;            // first name
    LineEdit* Edit2;            // surname
    LineEdit* Edit3;            // e-mail
    QRadioButton* RadioButton1; // "Строитель"
    QRadioButton* RadioButton2; // "Полководец"
    LineEdit* Edit4;            // nickname
    LineEdit* Edit5;            // password
    LineEdit* Edit6;            // password again
    QPushButton* Button1;       // "Регистрация"
};

} // namespace zel
