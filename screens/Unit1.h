#pragma once
// The battle screen, also the program's main window: the hand's six card panels, both towers,
// the own stats with the command buttons, and a chat strip that stays hidden. It shows the
// duel state held in GameState and decides nothing about the game itself.

#include "duel/dispatch.h"
#include "screens/roles.h"
#include "ui/form.h"

#include <QTimer>

#include <array>

class QFrame;
class QKeyEvent;
class QListWidget;
class QPushButton;

namespace zel {

class ListBox;
class LineEdit;
class PictureBox;
class TextLabel;
struct TKarta;
struct TurnChanges;

// One card panel: the pictures and captions that show one card text record.
struct CardPanel {
    PictureBox* frame = nullptr;        // line 3
    PictureBox* illustration = nullptr; // line 2
    std::array<TextLabel*, 3> large{};  // lines 4, 5, 6
    TextLabel* heading = nullptr;       // line 7
    std::array<TextLabel*, 7> lines{};  // lines 8 to 14

    // Loads the illustration, then the frame, then the eleven captions; a picture that cannot
    // be loaded stops there with its error.
    void Fill(const TKarta& card);
    void Clear();
};

// A stat's short Russian name for the duel's feedback and log ("Башня", "рост маны").
QString StatCaption(int stat);
// "Башня -7, Мана -4" for the changes of one side; empty for none.
QString DescribeChanges(const TurnChanges& changes, bool own);

class TForm1 : public Screen, public PeerTextView {
    Q_OBJECT
  public:
    explicit TForm1(ScreenContext& screens);

    void RedrawBattle() override;
    void Park();
    void Unpark();

    // Chat strip and opponent details, reached by the duel's message handling.
    void AppendChatLine(const std::string& line) override;
    void SetOpponentName(const std::string& caption) override;
    // The name comes from the peer: only a bare file name of the working directory is opened,
    // and a file that cannot be loaded keeps the previous portrait without an error box.
    void LoadOpponentPicture(const std::string& fileName) override;

    // Handlers
    void FormCreate();
    void CardClick(int slot);   // illustration or frame of hand slot 1..6
    void SpeedButton5Click();   // "Выйти из битвы"
    void Button10Click();       // "Завершить ход"
    void SpeedButton2Click();   // "Город"
    void SpeedButton1Click();   // "Чат"
    void SpeedButton3Click();   // "Отправить": chat line out
    void SpeedButton4Click();   // "Отчистить": empties the chat list
    void Edit2KeyDown(int key); // Enter sends the chat line
    void LogButtonClick();      // "Журнал": shows or hides the duel log
    // Keys 1 to 6 play the hand's slots, Enter or Space ends the turn: only on the own turn of
    // a duel in view that is not settled, where the mouse could do the same.
    void BattleKeyDown(int key);

    // What the opponent's last turn changed, marked for kChangesShownMs: the towers' change
    // over them, the own resource cells' changes in their corners, the opponent's in a line.
    static constexpr int kChangesShownMs = 4000;
    void ShowTurnChanges(const TurnChanges& changes);
    void HideTurnChanges();
    void AddDuelLogLine(const QString& line);
    // "Ваш ход", "Ход соперника" or, once settled, "Дуэль окончена".
    void UpdateTurnCaption(bool settled = false);

    PictureBox* Image1;  // hand background
    PictureBox* Image3;  // field background
    PictureBox* Image6;  // right panel background
    PictureBox* Image4;  // own tower body
    PictureBox* Image17; // own tower top
    PictureBox* Image5;  // opponent's tower body
    PictureBox* Image18; // opponent's tower top
    PictureBox* Image15; // own portrait area (nothing fills it)
    PictureBox* Image16; // opponent's portrait
    PictureBox* Image38; // resource panel
    std::array<CardPanel, 6> Panels;
    TextLabel* Label18; // own Life under the own tower
    TextLabel* Label19; // opponent's Life under its tower
    TextLabel* Label22; // hidden caption under the own portrait
    TextLabel* Label28; // opponent's name, hidden

    // Resource panel, in stat order of the cells' table.
    struct Cell {
        PictureBox* area;
        TextLabel* growth;
        TextLabel* value;
    };
    std::array<Cell, 9> Cells;

    QPushButton* SpeedButton5; // "Выйти из битвы": parks the screen
    QPushButton* Button10;     // "Завершить ход": ends the own turn
    QPushButton* SpeedButton2; // "Город": brings the city to the front
    QPushButton* SpeedButton1; // "Чат": opens the web pages screen

    TextLabel* TurnLabel;                  // whose turn it is
    TextLabel* OwnTowerChange;             // over the own tower while changes show
    TextLabel* OpponentTowerChange;        // over the opponent's tower
    std::array<TextLabel*, 9> CellChanges; // in the corner of each resource cell
    TextLabel* OpponentChanges;            // the opponent's other figures that changed
    QPushButton* LogButton;                // "Журнал"
    QListWidget* DuelLog;                  // a line per turn, hidden until LogButton

    ListBox* ListBox1;         // chat lines (hidden)
    LineEdit* Edit2;           // chat entry (hidden)
    QPushButton* SpeedButton3; // "Отправить" (hidden)
    QPushButton* SpeedButton4; // "Отчистить" (hidden)

  protected:
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void SendChatLine();
    bool OwnMoveInView();
    QTimer changesTimer_;
};

} // namespace zel
