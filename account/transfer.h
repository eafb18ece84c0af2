#pragma once
// The account server transfer: HTTP downloads of the account files into their local copies,
// FTP uploads from them, the two FTP connections the login screen opens and closes, and the
// offline test. Everything here is synchronous and runs on the calling (user-interface) thread,
// each transfer bounded by the TransferTimeoutMs setting. Screens call these; none of them
// touches a widget: the registration screen learns of connection events through AccountSession's
// callbacks, and errors arrive as GameError for the handler boundary to show.

#include "account/settings.h"
#include "battle/gamestate.h"

#include <functional>
#include <string>

namespace zel {

// Texts of the connection events and failures, in Windows-1251.
extern const char* const kTitleStatusConnected;    // "Соеденились"
extern const char* const kTitleTransferConnected;  // "Соеденились с сервером"
extern const char* const kTitleStatusDisconnected; // "Разъеденились"
extern const char* const kConnectFailedMessage;    // "Не удается установить связь"
extern const char* const kNotConnectedMessage;     // an upload without an open transfer connection
extern const char* const kAccountNotFoundMessage;  // the server has no file under that name

// One FTP control connection on its own libcurl handle, kept open from Open to Close so that
// every upload goes over the same logged-in session.
class FtpConnection {
  public:
    enum class DataMode {
        Active,  // the client listens and announces its port with PORT
        Passive, // the server listens
    };

    explicit FtpConnection(DataMode mode);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    bool IsOpen() const { return open_; }

    // Connects and logs in (active: then TYPE I and SYST). Throws GameError with the reason;
    // opening an open connection throws too and leaves it open.
    void Open(const AccountSettings& settings);

    // Sends QUIT and closes; nothing happens on a closed connection.
    void Close();

    // True when the connection is open but the server has ended the session since (it sent
    // something unasked, such as "421", or closed the socket). Does not block.
    bool DroppedByServer() const;

    // Stores a local file under a bare remote name in the login folder, replacing any file of
    // that name. Throws GameError(kNotConnectedMessage) when the connection is not open, or the
    // transfer's failure otherwise. If the server dropped the idle connection since it was
    // opened, the store logs in again rather than losing the upload.
    void Store(const AccountSettings& settings, const std::string& localName, const std::string& remoteName);

  private:
    DataMode mode_;
    void* curl_ = nullptr; // CURL*
    bool open_ = false;
};

// The transfer state of one client: the settings, the account key the player logged in with,
// the two FTP connections and a kept-alive HTTP handle for downloads.
class AccountSession {
  public:
    explicit AccountSession(AccountSettings settings = {});
    ~AccountSession(); // closes both connections, without events
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    const AccountSettings& Settings() const { return settings_; }
    void SetSettings(AccountSettings settings) { settings_ = std::move(settings); }

    // Name and password as typed (Windows-1251 bytes). Log-in sets them; they name every file.
    void SetAccount(std::string name, std::string password);
    const std::string& Name() const { return name_; }
    const std::string& Password() const { return password_; }
    std::string Key() const;

    // SiteBaseAddress followed by the percent-encoded remote name.
    std::string DownloadAddress(const std::string& remoteName) const;

    FtpConnection& TransferConnection() { return transfer_; }
    FtpConnection& StatusConnection() { return status_; }

    // Connection events for the registration screen's title: the text (Windows-1251) to show.
    std::function<void(const std::string& title)> OnTitle;
    // A failed connection of ConnectServer: show an error box titled "Error", with the error
    // icon, this text and one OK button.
    std::function<void(const std::string& text)> OnConnectError;

    // HTTP GET of an address; the body goes to `sink` in pieces of at most 1024 bytes (false
    // from the sink aborts). Returns the HTTP status; throws GameError when there is no reply.
    long HttpGet(const std::string& address, const std::function<bool(const char*, std::size_t)>& sink);

    void Title(const char* text) const;

  private:
    AccountSettings settings_;
    std::string name_;
    std::string password_;
    FtpConnection transfer_{FtpConnection::DataMode::Active};
    FtpConnection status_{FtpConnection::DataMode::Passive};
    void* http_ = nullptr; // CURL*
};

// Offline setting "yes"/"no", or with "auto": offline when MachineAddress() is "127.0.0.1" or
// empty. Runs afresh at every call.
bool IsOffline(const AccountSession& session);

// Fetches an HTTP address into a local file, replacing it, and returns true. The file is only
// replaced when a success status (2xx) arrives; otherwise it is left as it was and GameError
// tells why ("Account not found" for a missing file).
bool DownloadToFile(AccountSession& session, const std::string& address, const std::string& localName);

// Loads bring the record's file from the server (unless offline) into its local copy and read
// it; saves write the local copy and upload it (unless offline). Each refuses an unsafe
// account key before any transfer. All throw GameError.
void LoadProfile(GameState& g, AccountSession& session);
void LoadDeck(GameState& g, AccountSession& session);
void LoadInventory(GameState& g, AccountSession& session);
void SaveProfile(const GameState& g, AccountSession& session);
void SaveDeck(const GameState& g, AccountSession& session);
void SaveInventory(const GameState& g, AccountSession& session);

// Opens the status connection (if closed) and then the transfer connection. Never stops half-way:
// each connection that fails is reported once through OnConnectError. Returns true when both
// opened on this call or the status connection was open already and the transfer one opened.
bool ConnectServer(AccountSession& session);

// For a timer on the user-interface thread: when the server has dropped the status connection,
// closes it and fires its disconnected event (the title "Разъеденились"). Cheap; never blocks.
void CheckStatusConnection(AccountSession& session);

// Closes the transfer connection, then the status connection (its disconnected event, the
// title "Разъеденились", only when it was open).
void DisconnectServer(AccountSession& session);

} // namespace zel
