#pragma once
// What a screen may ask of the rest of the client, one small role each: showing the other
// screens, the account store, the duel link and the music. The composition root (app/) supplies
// the real ones; each role has a version that does nothing, or refuses, for tests and for a
// client still being put together. Screens never see the screen set.

#include "account/pending.h"
#include "account/registration.h"
#include "battle/gamestate.h"
#include "battle/strategy.h"
#include "ui/form.h"

#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

namespace zel {

// The battle screen's left edge between duels: outside the visible desktop.
inline constexpr int ParkedLeft = 2000;

// The screens another screen may bring up, by the module that holds them.
enum class ScreenId { City, Arena, Casino, Home, Options, Registration };

// Showing other screens and ending the program.
class Navigator {
  public:
    virtual ~Navigator() = default;
    virtual void Show(ScreenId screen) = 0;
    virtual void OpenSchool() = 0;          // with the school's figures refreshed first
    virtual void OpenShop() = 0;            // the spellbook, its lists filled, at the top edge
    virtual void OpenPages() = 0;           // the web pages, brought to the front at the corner
    virtual void ClearBattleChatLine() = 0; // the battle screen's chat input, before a new duel
    virtual void CloseMainForm() = 0;       // the main form's closing steps, then the end
    virtual void EndProgram() = 0;
};

// The player's account on the account server. Each call may throw GameError.
class AccountStore {
  public:
    virtual ~AccountStore() = default;
    virtual void LoadProfile() = 0;
    virtual void LoadDeck() = 0;
    virtual void LoadInventory() = 0;
    virtual void SaveProfile() = 0;
    virtual void SaveDeck() = 0;
    virtual void SaveInventory() = 0;
    // Several records as one trade: every file is kept locally and marked before any upload,
    // so a failure half-way leaves the rest to be sent later, never a half-applied trade.
    virtual void SaveRecords(std::initializer_list<AccountRecord> records) = 0;
    virtual void ConnectServer() = 0;
    virtual void DisconnectServer() = 0;
    virtual void DisconnectTransfer() = 0; // closing nothing does nothing
    virtual void Register(const RegistrationForm& form) = 0;
    // Checks the key, loads the profile, then calls enterTown and reads the card texts. Name and
    // password are Windows-1251 bytes as typed.
    virtual void LogIn(const std::string& name, const std::string& password,
                       const std::function<void()>& enterTown) = 0;
    // True while a transfer runs: the poll tick's dispatch and the link's events wait for it.
    virtual bool Busy() const { return false; }
    // True while the connection to the account server that "Соедениться с сервером" opens is
    // open; the login screen says so.
    virtual bool ServerOpen() const { return false; }
};

// The duel link as the arena and the login screen's poll tick see it.
class DuelControl {
  public:
    virtual ~DuelControl() = default;
    virtual void HostDuel() = 0;                           // "Создать"
    virtual void JoinDuel(const std::string& address) = 0; // "Соединиться", the address typed
    // "Тренировка": hosts as "Создать" does, and a computer opponent of this strength joins
    // over the loopback link with the player's own profile and deck. Pays and saves nothing.
    virtual void PracticeDuel(StrategyStrength strength) = 0;
    virtual void CloseDuelLink() = 0;
    virtual QString LocalAddress() = 0; // four decimal numbers joined by dots
    virtual void PollTick() = 0;        // one tick of the 10 ms poll loop
};

// The music player. Music failures are silent.
class MusicControl {
  public:
    virtual ~MusicControl() = default;
    virtual bool PlayRandomTune() = 0; // false when no tune started; never an error
    virtual void StopMusic() = 0;
};

// The web pages screen's browser, placed into the screen's page area at its creation. The web
// engine behind it starts at the first Navigate, not before.
enum class WebPage { Home, Chat, Forum };

class PageBrowser {
  public:
    virtual ~PageBrowser() = default;
    virtual void Attach(QWidget* area) = 0;
    virtual QString Address(WebPage page) const = 0;
    virtual void Navigate(const QString& address) = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
};

// The login screen's title scene behind its controls: the 3D one where OpenGL works, a painted
// picture elsewhere. Its textures may be set before it is first shown.
class TitleView {
  public:
    virtual ~TitleView() = default;
    virtual QWidget* Widget() = 0;
    virtual void SetRingTexture(const QImage& picture) = 0;
    virtual void SetBackdrop(const QImage& picture) = 0;
};

// Everything a screen is handed at creation.
class ScreenContext : public FormContext {
  public:
    virtual Navigator& Nav() = 0;
    virtual AccountStore& Account() = 0;
    virtual DuelControl& Duel() = 0;
    virtual MusicControl& Music() = 0;
    virtual PageBrowser& Pages() = 0;
    // The 3D title scene as a child of `parent`, or nullptr where there is no OpenGL.
    virtual TitleView* CreateTitleScene(QWidget* parent) = 0;
    // The music switch of "options.ini", read by the battle screen's creation.
    virtual bool& MusicOn() = 0;
};

// The base of the eleven screens: a form that knows the roles it may ask of.
class Screen : public Form {
  public:
    Screen(ScreenContext& context, const FormShape& shape) : Form(context, shape), context_(context) {}
    ScreenContext& Screens() const { return context_; }

  private:
    ScreenContext& context_;
};

// The roles of a client that has none wired yet: the account refuses with "not connected", the
// link drops what it is given, the music stays silent.
inline constexpr const char* kNotConnected = "not connected";

class NoAccountStore : public AccountStore {
  public:
    void LoadProfile() override { Refuse(); }
    void LoadDeck() override { Refuse(); }
    void LoadInventory() override { Refuse(); }
    void SaveProfile() override { Refuse(); }
    void SaveDeck() override { Refuse(); }
    void SaveInventory() override { Refuse(); }
    void SaveRecords(std::initializer_list<AccountRecord>) override { Refuse(); }
    void ConnectServer() override { Refuse(); }
    void DisconnectServer() override { Refuse(); }
    void DisconnectTransfer() override {}
    void Register(const RegistrationForm&) override { Refuse(); }
    void LogIn(const std::string&, const std::string&, const std::function<void()>&) override { Refuse(); }

  private:
    [[noreturn]] static void Refuse();
};

class NoDuelControl : public DuelControl {
  public:
    void HostDuel() override;
    void JoinDuel(const std::string&) override;
    void PracticeDuel(StrategyStrength) override;
    void CloseDuelLink() override {}
    QString LocalAddress() override { return QStringLiteral("127.0.0.1"); }
    void PollTick() override {}
};

class NoPageBrowser : public PageBrowser {
  public:
    void Attach(QWidget*) override {}
    QString Address(WebPage) const override { return {}; }
    void Navigate(const QString&) override {}
    void Reload() override {}
    void Stop() override {}
};

class NoMusic : public MusicControl {
  public:
    bool PlayRandomTune() override { return false; }
    void StopMusic() override {}
};

} // namespace zel
