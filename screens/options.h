#pragma once
// The options screen: the music switch with its file "options.ini", the duel link's state
// and the machine's own address. Also the start-up read of the switch.

#include "screens/roles.h"
#include "ui/form.h"

#include <memory>

namespace zel {

class PictureBox;
class ScreenFrame;
class TextLabel;

// Reads the first line of "options.ini": exactly "true" turns the music on, exactly "false"
// off; anything else leaves it. A missing file raises "File not found".
void ReadOptions(ScreenContext& screens);

class TForm10 : public Screen {
    Q_OBJECT
  public:
    explicit TForm10(ScreenContext& screens);
    ~TForm10() override;

    void FormCreate();
    void SwitchClick(); // flips the music
    void Label4Click(); // "Закрыть"

    std::unique_ptr<ScreenFrame> Frame;
    TextLabel* Label3;   // "Состояние сервера:"
    TextLabel* Label2;   // duel link state
    TextLabel* Label1;   // own address
    PictureBox* Image10; // music switch
    TextLabel* Label4;   // "Закрыть"
    QString SwitchHint;  // held, not displayed: this window shows no hints

  private:
    void ShowSwitch();
};

} // namespace zel
