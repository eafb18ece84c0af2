#pragma once
// The arena lobby: host a duel, join one by address, see the own address, drop the link or
// go back to the city. It only starts and stops the duel link; the link's connect events
// hide it and start the battle.

#include "screens/roles.h"
#include "ui/form.h"

#include <memory>

class QComboBox;
class QPushButton;

namespace zel {

class LineEdit;
class ScreenFrame;
class TextLabel;

class TForm7 : public Screen {
    Q_OBJECT
  public:
    explicit TForm7(ScreenContext& screens);
    ~TForm7() override;

    void FormCreate();
    void Button2Click();      // "Создать": host a duel
    void Button1Click();      // "Соединиться": join the address in Edit1
    void SpeedButton4Click(); // "Разъединиться": close the link
    void Button3Click();      // "посмотреть ip": show the own address
    void Label1Click();       // "Вгород"
    void PracticeClick();     // "Тренировка": a duel with the computer at the chosen strength
    StrategyStrength ChosenStrength() const;

    std::unique_ptr<ScreenFrame> Frame;
    QPushButton* Button2;        // "Создать"
    QPushButton* Button1;        // "Соединиться"
    QPushButton* SpeedButton4;   // "Разъединиться"
    QPushButton* Button3;        // "посмотреть ip"; shows the own address once pressed
    LineEdit* Edit1;             // the address to join
    TextLabel* Label1;           // "Вгород"
    QPushButton* PracticeButton; // "Тренировка", set apart from the duels with a person
    QComboBox* StrengthBox;      // "Слабый", "Средний", "Сильный"

  protected:
    void FormClose() override;
};

} // namespace zel
