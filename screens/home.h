#pragma once
// The home screen: a plain deck editor with a deck list, an inventory list, moves between
// them, a load, and three personal text fields nothing reads. Only the city's hidden "Дом"
// button leads here.

#include "shell/form.h"

class QPushButton;

namespace zel {

class LineEdit;
class ListBox;
class TextLabel;

class TForm9 : public Form {
    Q_OBJECT
public:
    explicit TForm9(ScreenSet& screens);

    void FormCreate();
    void SpeedButton3Click(); // "--->"
    void SpeedButton4Click(); // "<---"
    void SpeedButton1Click(); // "Загрузить"
    void Button4Click();      // "Сохранить"
    void SpeedButton5Click(); // "В город"
    void SpeedButton2Click(); // hidden: stores the profile

    ListBox* ListBox1; // deck
    ListBox* ListBox3; // inventory
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton1;
    QPushButton* Button4;
    QPushButton* SpeedButton5;
    QPushButton* SpeedButton2;
    LineEdit* Edit1;
    LineEdit* Edit2;
    LineEdit* Edit3;
    TextLabel* Label9;
    TextLabel* Label10;
    TextLabel* Label11;
};

} // namespace zel
