#pragma once
// Joins the account store to the screens: the screens' account role goes to the transfer of
// account/, and the login and registration screens reach log-in and registration through it.

#include "account/settings.h"
#include "screens/roles.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTimer;

namespace zel {

class AccountSession;
class ScreenSet;

// How often a server's drop of the status connection is looked for; the check never blocks.
inline constexpr int kStatusCheckIntervalMs = 250;

class AccountWiring : public QObject, public AccountStore {
    Q_OBJECT
  public:
    // Reads the settings from zelluria.ini in the working directory.
    explicit AccountWiring(ScreenSet& screens, QObject* parent = nullptr);
    AccountWiring(ScreenSet& screens, AccountSettings settings, QObject* parent = nullptr);
    ~AccountWiring() override;

    AccountSession& Session() { return *session_; }

    // AccountStore
    void LoadProfile() override;
    void LoadDeck() override;
    void LoadInventory() override;
    void SaveProfile() override;
    void SaveDeck() override;
    void SaveInventory() override;
    void SaveRecords(std::initializer_list<AccountRecord> records) override;
    void ConnectServer() override;
    void DisconnectServer() override;
    void DisconnectTransfer() override;
    void Register(const RegistrationForm& form) override;
    void LogIn(const std::string& name, const std::string& password, const std::function<void()>& enterTown) override;

    // Shows a failed connect of "Соедениться с сервером": a box titled "Error" with the error
    // icon and one OK button. Replaceable, so that a test can record instead of waiting on it.
    std::function<void(const std::string& text)> ShowConnectError;

    bool Busy() const override { return busy_; }
    bool ServerOpen() const override;

    // Tells the player that registration succeeded: an information box with one OK button.
    // Replaceable like ShowConnectError.
    std::function<void(const QString& text)> ShowRegistered;

    // How long a transfer runs before its notice shows: most end well before, and a notice that
    // flashes up and away is worse than none.
    static constexpr int kNoticeDelayMs = 150;

  private:
    // Runs a transfer on a worker thread while the window keeps painting; the screens take no
    // input meanwhile and, past kNoticeDelayMs, a notice with "Отмена" shows. Logs the operation
    // with the server's addresses and, when it throws, the reason, then rethrows here. What the
    // session reports meanwhile (titles, connect failures) is shown afterwards, in order.
    void Run(const char* what, const std::function<void()>& operation);
    void Report(std::function<void()> report);
    // What the player is told when saved files still wait for the server; empty when none do.
    std::string PendingNote() const;
    // The login screen's fields are the account key for every load and save.
    AccountSession& Account();

    ScreenSet& screens_;
    std::unique_ptr<AccountSession> session_;
    QTimer* statusTimer_;
    bool busy_ = false;
    bool connectErrorShown_ = false;
    std::mutex reportsMutex_;
    std::vector<std::function<void()>> reports_;
};

// The settings file's account settings, or the built-in ones (with the reason shown) when the
// file cannot be read.
AccountSettings AccountSettingsOrDefaults(ScreenSet& screens);

} // namespace zel
