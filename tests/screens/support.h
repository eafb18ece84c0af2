#pragma once
// Test support for the screens: a working directory with generated pictures and card files,
// an error box that records instead of showing, and a client with its eleven screens.

#include "app/screenset.h"
#include "battle/gamestate.h"
#include "ui/errorbox.h"

#include <QColor>
#include <QTemporaryDir>
#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace zel::test {

class RecordingErrorBox : public ErrorBox {
  public:
    void Show(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Number of card kinds in the generated card files; each has its own two pictures.
inline constexpr int kFixtureCards = 57;
std::string FixtureCardName(int n);     // "Card1" .. "Card57"
std::string FixtureIllustration(int n); // "art<n>.jpg"
std::string FixtureCardFrame(int n);    // "frame<n>.bmp"

// Writes a BMP or JPEG (by extension) of one colour.
void WritePicture(const std::string& fileName, int width, int height, const QColor& colour);

// A temporary working directory holding every file the screens read at start-up, and the
// process's working directory while it lives.
class WorkingDirectory {
  public:
    WorkingDirectory();
    ~WorkingDirectory();
    std::string Path() const;

  private:
    QTemporaryDir dir_;
    std::string previous_;
};

// The account role of a client with no account server: each call runs its hook, and a call
// whose hook is unset is refused with "not connected". Log-in takes the real steps over
// whatever the profile hook does.
class TestAccount : public AccountStore {
  public:
    explicit TestAccount(GameState& game) : game_(game) {}
    std::function<void()> LoadDeckHook, LoadProfileHook, SaveProfileHook, LoadInventoryHook, SaveDeckHook,
        SaveInventoryHook, DisconnectTransferHook;

    void LoadProfile() override { Call(LoadProfileHook); }
    void LoadDeck() override { Call(LoadDeckHook); }
    void LoadInventory() override { Call(LoadInventoryHook); }
    void SaveProfile() override { Call(SaveProfileHook); }
    void SaveDeck() override { Call(SaveDeckHook); }
    void SaveInventory() override { Call(SaveInventoryHook); }
    void SaveRecords(std::initializer_list<AccountRecord> records) override {
        for (const AccountRecord record : records) {
            Call(record == AccountRecord::Profile ? SaveProfileHook
                 : record == AccountRecord::Deck  ? SaveDeckHook
                                                  : SaveInventoryHook);
        }
    }
    void ConnectServer() override { Call(nullptr); }
    void DisconnectServer() override { Call(nullptr); }
    void DisconnectTransfer() override;
    void Register(const RegistrationForm&) override { Call(nullptr); }
    void LogIn(const std::string& name, const std::string& password, const std::function<void()>& enterTown) override;

  private:
    static void Call(const std::function<void()>& hook);
    GameState& game_;
};

// The music role, counting what the screens ask of it.
class TestMusic : public MusicControl {
  public:
    std::function<bool()> PlayRandomTuneHook;
    std::function<void()> StopMusicHook;
    bool PlayRandomTune() override { return PlayRandomTuneHook ? PlayRandomTuneHook() : false; }
    void StopMusic() override {
        if (StopMusicHook) {
            StopMusicHook();
        }
    }
};

// One client: shared records, a recording error box and its screens, created in order.
struct Client {
    Client();
    GameState game;
    RecordingErrorBox errors;
    TestAccount account{game};
    TestMusic music;
    ScreenSet screens{game, errors};
    std::vector<std::string> events; // account and program-end calls, in order
};

// Puts recording stand-ins into the account seams so that loads and saves succeed.
void StubAccount(Client& client);

} // namespace zel::test
