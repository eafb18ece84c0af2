#pragma once
// The web pages screen: the game's home page, a chat room and a forum in an embedded browser,
// which the screen asks of through its PageBrowser role.

#include "screens/roles.h"
#include "ui/form.h"

#include <functional>
#include <memory>

namespace zel {

class ScreenFrame;
class TextLabel;

class TForm2 : public Screen {
    Q_OBJECT
  public:
    explicit TForm2(ScreenContext& screens);
    ~TForm2() override;

    void FormCreate();
    void Label1Click(); // "Зеллурия": home page
    void Label2Click(); // "Чат"
    void Label3Click(); // "Форум"
    void Label4Click(); // "Обновить"
    void Label5Click(); // "Стоп"
    void Label6Click(); // "Выйти"

    QWidget* WebBrowser1; // the page area
    std::unique_ptr<ScreenFrame> Frame;
    TextLabel* Label1; // "Зеллурия"
    TextLabel* Label2; // "Чат"
    TextLabel* Label3; // "Форум"
    TextLabel* Label4; // "Обновить"
    TextLabel* Label5; // "Стоп"
    TextLabel* Label6; // "Выйти"
};

} // namespace zel
