#pragma once
// The eleven screens of one client, created at start-up in a fixed order and kept until
// exit, with the shared records, the error box and the shell's BattleHost they all use.
// Screens reach each other through here; nothing is created or destroyed after start-up.

#include "battle/gamestate.h"
#include "shell/errorbox.h"
#include "shell/shellhost.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace zel {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;

// The battle screen's left edge between duels: outside the visible desktop.
inline constexpr int ParkedLeft = 2000;

class ScreenSet {
public:
    ScreenSet(GameState& game, ErrorBox& errors);
    ~ScreenSet();
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;

    // Creates the eleven screens in order; each screen's create handler runs before the next
    // screen exists. Afterwards the login screen and the parked battle screen are visible.
    void CreateScreens();

    // Closing the main form: its own closing steps run first, then the program ends.
    void CloseMainForm();

    GameState& Game;
    ErrorBox& Errors;
    ShellHost Host{*this};
    bool MusicOn = false;
    // What ends the program once the main form has closed; the application quits by default.
    std::function<void()> EndProgram;

    std::unique_ptr<TForm1> Form1;   // battle screen, the main form
    std::unique_ptr<TForm2> Form2;   // web pages
    std::unique_ptr<TForm3> Form3;   // login, duel link and poll timer
    std::unique_ptr<TForm4> Form4;   // spellbook and shop
    std::unique_ptr<TForm5> Form5;   // registration
    std::unique_ptr<TForm6> Form6;   // city
    std::unique_ptr<TForm7> Form7;   // arena
    std::unique_ptr<TForm8> Form8;   // casino
    std::unique_ptr<TForm9> Form9;   // home
    std::unique_ptr<TForm10> Form10; // options
    std::unique_ptr<TForm11> Form11; // school

    const std::vector<QWidget*>& CreationOrder() const { return creationOrder_; }
    void NoteCreated(QWidget* form) { creationOrder_.push_back(form); }

private:
    std::vector<QWidget*> creationOrder_;
};

// Application-wide settings made once before any screen: the title and the caption font.
void PrepareApplication();

} // namespace zel
