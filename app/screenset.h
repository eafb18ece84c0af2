#pragma once
// The eleven screens of one client, created at start-up in a fixed order and kept until
// exit, with the shared records, the error box and the battle core's host they all use. The
// screen set is what the screens know as their context: it shows them to each other and hands
// them the roles that the wiring of the link, the account store and the music plugs in.

#include "app/shellhost.h"
#include "battle/gamestate.h"
#include "screens/roles.h"
#include "ui/errorbox.h"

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

class ScreenSet : public ScreenContext, public Navigator {
  public:
    ScreenSet(GameState& game, ErrorBox& errors);
    ~ScreenSet() override;
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;

    // Creates the eleven screens in order; each screen's create handler runs before the next
    // screen exists. Afterwards the login screen and the parked battle screen are visible.
    void CreateScreens();

    // The roles the screens ask of. Until one is plugged in, its refusing or silent version
    // answers; a wiring plugs itself in for its lifetime.
    void UseAccount(AccountStore* account) { account_ = account ? account : &noAccount_; }
    void UseDuel(DuelControl* duel) { duel_ = duel ? duel : &noDuel_; }
    void UseMusic(MusicControl* music) { music_ = music ? music : &noMusic_; }
    void UsePages(PageBrowser* pages) { pages_ = pages ? pages : &noPages_; }

    // ScreenContext
    GameState& Game() override { return game_; }
    ErrorBox& Errors() override { return errors_; }
    void NoteCreated(QWidget* form) override { creationOrder_.push_back(form); }
    Navigator& Nav() override { return *this; }
    AccountStore& Account() override { return *account_; }
    DuelControl& Duel() override { return *duel_; }
    MusicControl& Music() override { return *music_; }
    PageBrowser& Pages() override { return *pages_; }
    TitleView* CreateTitleScene(QWidget* parent) override;
    bool& MusicOn() override { return musicOn_; }

    // Navigator
    void Show(ScreenId screen) override;
    void OpenSchool() override;
    void OpenShop() override;
    void OpenPages() override;
    void ClearBattleChatLine() override;
    void CloseMainForm() override;
    void EndProgram() override { endProgram_(); }

    // What ends the program once the main form has closed; the application quits by default.
    void SetEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }

    ShellHost Host;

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

  private:
    GameState& game_;
    ErrorBox& errors_;
    NoAccountStore noAccount_;
    NoDuelControl noDuel_;
    NoMusic noMusic_;
    NoPageBrowser noPages_;
    AccountStore* account_ = &noAccount_;
    DuelControl* duel_ = &noDuel_;
    MusicControl* music_ = &noMusic_;
    PageBrowser* pages_ = &noPages_;
    bool musicOn_ = false;
    std::function<void()> endProgram_;
    std::vector<QWidget*> creationOrder_;
};

// Application-wide settings made once before any screen: the title and the caption font.
void PrepareApplication();

} // namespace zel
