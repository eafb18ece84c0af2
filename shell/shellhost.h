#pragma once
// The shell's side of BattleHost: what the battle core asks of the screens, and the seams
// through which the duel link, the account store and the music plug in. Until those are
// set, account calls raise "not connected" and sending to a peer has no link to go to.

#include "battle/gamestate.h"

#include <QString>

#include <functional>
#include <string>

namespace zel {

class ScreenSet;

inline constexpr const char* kNotConnected = "not connected";

class ShellHost : public BattleHost {
public:
    explicit ShellHost(ScreenSet& screens) : screens_(screens) {}

    // Duel link (set by the peer link).
    std::function<void(const std::string&)> SendHook;
    std::function<void()> CloseLinkHook;
    std::function<void()> HostDuelHook;                   // arena "Создать"
    std::function<void(const std::string&)> JoinDuelHook; // arena "Соединиться", the address typed
    std::function<QString()> LocalAddressHook;            // four decimal numbers joined by dots
    std::function<void()> PollLinkHook;                   // poll tick: dispatch received, send waiting

    // Account store (set by the account transfer).
    std::function<void()> LoadDeckHook;
    std::function<void()> LoadProfileHook;
    std::function<void()> SaveProfileHook;
    std::function<void()> LoadInventoryHook;
    std::function<void()> SaveDeckHook;
    std::function<void()> SaveInventoryHook;
    std::function<void()> ConnectServerHook;
    std::function<void()> DisconnectServerHook;
    std::function<void()> DisconnectTransferHook; // closing nothing does nothing
    std::function<void()> RegisterHook;           // registration screen's button
    // Log-in of the login screen: checks the key, loads the profile, then calls enterTown and
    // reads the card texts. Name and password are Windows-1251 bytes as typed.
    std::function<void(const std::string& name, const std::string& password, const std::function<void()>& enterTown)>
        LogInHook;

    // Music (set by the music player).
    std::function<bool()> PlayRandomTuneHook; // false: the tune did not start
    std::function<void()> StopMusicHook;

    // BattleHost
    void SendToPeer(const std::string& text) override;
    void CloseDuelLink() override;
    void LoadDeck() override;
    void LoadProfile() override;
    void SaveProfile() override;
    void RedrawBattle() override;
    void ShowBattleScreen() override;
    void ParkBattleScreen() override;
    void ShowCity() override;
    void BringCityToFront() override;
    void SetLeaveButtonVisible(bool visible) override;
    void SetEndTurnButtonVisible(bool visible) override;
    void ArenaDuelSettled() override;

    // The rest of the account store and the link, for the screens.
    void LoadInventory();
    void SaveDeck();
    void SaveInventory();
    void ConnectServer();
    void DisconnectServer();
    void DisconnectTransfer();
    void Register();
    void LogIn(const std::string& name, const std::string& password, const std::function<void()>& enterTown);
    void HostDuel();
    void JoinDuel(const std::string& address);
    QString LocalAddress() const;
    void PollLink();
    bool PlayRandomTune(); // false when no tune started; never an error
    void StopMusic();

private:
    ScreenSet& screens_;
};

} // namespace zel
