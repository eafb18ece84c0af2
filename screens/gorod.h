#pragma once
// The city screen, hub of the town: a painted map whose invisible hot spots lead to the
// arena, the school, the web pages, the casino, the options and the merchant's house. Each
// action prepares its destination, shows it and, for most, hides the city.

#include "screens/roles.h"
#include "ui/form.h"

#include <memory>

class QPushButton;

namespace zel {

class PictureBox;
class ScreenFrame;
class TextLabel;

class TForm6 : public Screen {
    Q_OBJECT
  public:
    explicit TForm6(ScreenContext& screens);
    ~TForm6() override;

    void FormCreate();
    void Arena();   // Image4, Image7, Label2
    void School();  // Image5, Label6
    void Chat();    // Image6, Label4
    void Casino();  // Image8, Label1
    void Options(); // Image9, Label5
    void Shop();    // Image10, Label3
    void Home();    // SpeedButton3

    std::unique_ptr<ScreenFrame> Frame;
    PictureBox* Image1;  // the town map, a picture built into the program
    PictureBox* Image4;  // "Арена"
    PictureBox* Image5;  // "Школа"
    PictureBox* Image6;  // "Чат"
    PictureBox* Image7;  // "Арена"
    PictureBox* Image8;  // "Казино"
    PictureBox* Image9;  // "Опции"
    PictureBox* Image10; // "Дом купца"
    // Built hidden; nothing shows them, but they keep their actions.
    TextLabel* Label6;         // "Школа"
    TextLabel* Label1;         // "Казино"
    TextLabel* Label2;         // "Арена"
    TextLabel* Label3;         // "Магазин"
    TextLabel* Label4;         // "Чат"
    TextLabel* Label5;         // "Опции"
    QPushButton* SpeedButton3; // "Дом"
    QPushButton* SpeedButton7; // "Больница"
    QPushButton* SpeedButton5; // "Таверна"
    QPushButton* SpeedButton6; // "Церковь"

  protected:
    void FormClose() override;
};

} // namespace zel
