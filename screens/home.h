#pragma once
// The home screen: a plain deck editor with a deck list, an inventory list, moves between
// them, a load, and three personal text fields nothing reads. Only the city's hidden "Дом"
// button leads here.

#include "screens/roles.h"
#include "ui/form.h"

class QPushButton;

namespace zel {

class LineEdit;
class ListBox;
class TextLabel;

class TForm9 : public Screen {
    Q_OBJECT
  public:
    explicit TForm9(ScreenContext& screens);

    void FormCreate();
    void SpeedButton3Click(); // "--->"
    void SpeedButton4Click(); // "<---"
    void SpeedButton1Click(); // "Загрузить"
    void Button4Click();      // "Сохранить"
    void SpeedButton5Click(); // "В город"
    void SpeedButton2Click(); // hidden: stores the profile

    ListBox* ListBox1;         // deck
    ListBox* ListBox3;         // inventory
    QPushButton* SpeedButton3; // "--->"
    QPushButton* SpeedButton4; // "<---"
    QPushButton* SpeedButton1; // "Загрузить"
    QPushButton* Button4;      // "Сохранить"
    QPushButton* SpeedButton5; // "В город"
    QPushButton* SpeedButton2; // hidden: stores the profile
    LineEdit* Edit1;           // first name (nothing reads it)
    LineEdit* Edit2;           // surname
    LineEdit* Edit3;           // e-mail
    TextLabel* Label9;         // the screen's own name
    TextLabel* Label10;        // wins at creation
    TextLabel* Label11;        // losses at creation
};

} // namespace zel
