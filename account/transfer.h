#pragma once
// The account server transfer: HTTP downloads of the account files into their local copies,
// FTP uploads from them, the two FTP connections the login screen opens and closes, and the
// offline test. Everything here is synchronous and runs on the calling (user-interface) thread,
// each transfer bounded by the TransferTimeoutMs setting and each connect by ConnectTimeoutMs.
// Nothing here touches a widget, so a load or save may run on a worker thread while the window
// keeps painting; AccountSession::Cancel, from any thread, ends it promptly. The registration
// screen learns of connection events through AccountSession's callbacks (called on the thread
// that runs the operation), and errors arrive as GameError for the handler boundary to show.

#include "account/pending.h"
#include "account/settings.h"
#include "battle/gamestate.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zel {

// Texts of the connection events and failures, in Windows-1251.
extern const std::string kTitleStatusConnected;    // "Соеденились"
extern const std::string kTitleTransferConnected;  // "Соеденились с сервером"
extern const std::string kTitleStatusDisconnected; // "Разъеденились"
extern const std::string kConnectFailedMessage;    // "Не удается установить связь"
extern const std::string kNotConnectedMessage;     // an upload without an open transfer connection
extern const std::string kAccountNotFoundMessage;  // the server has no file under that name
extern const std::string kCannotReachPrefix;       // a download with no reply; libcurl's words follow
extern const std::string kUploadFailedPrefix;      // a failed store; the server's reply or libcurl's words follow
extern const std::string kCancelledMessage;        // the player cancelled the transfer
extern const std::string kReplyTooLargeMessage;    // a download over kMaxDownloadBytes
extern const std::string kReplyIncompleteMessage;  // a download cut short
extern const std::string kUnreadableRecordPrefix;  // a download that does not read as its record; its kind follows
extern const std::string kServerStatusPrefix;      // a reply that is neither success nor "not found"; the code follows

// A download larger than this is refused: the account files are a few hundred bytes.
inline constexpr std::size_t kMaxDownloadBytes = 64 * 1024;

// Lets a transfer running on one thread be cancelled from another. libcurl polls the flag
// (CURLOPT_XFERINFOFUNCTION), and the sockets it opened are shut down at once, so a transfer
// that waits on a silent server ends within milliseconds rather than at its next poll.
class TransferControl {
  public:
    void Cancel(); // any thread
    void Reset();
    bool Cancelled() const { return cancelled_.load(); }
    void Throw() const; // GameError(kCancelledMessage) when cancelled

    // For libcurl's socket callbacks.
    int OpenSocket(int domain, int type, int protocol);
    void CloseSocket(int fd);

  private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::set<int> sockets_;
};

// One FTP control connection on its own libcurl handle, kept open from Open to Close so that
// every upload goes over the same logged-in session.
class FtpConnection {
  public:
    enum class DataMode {
        Active,  // the client listens and announces its port with PORT
        Passive, // the server listens
    };

    explicit FtpConnection(DataMode mode, TransferControl* control = nullptr);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    bool IsOpen() const { return open_; }

    // Connects and logs in (active: then TYPE I and SYST). Throws GameError with the reason;
    // opening an open connection throws too and leaves it open.
    void Open(const AccountSettings& settings);

    // Sends QUIT and closes; nothing happens on a closed connection. A closed connection
    // carries no uploads until it is opened again.
    void Close();

    // True when the connection is open but the server has ended the session since (it sent
    // something unasked, such as "421", or closed the socket). Does not block.
    bool DroppedByServer() const;

    // Stores a local file under a bare remote name in the login folder, replacing any file of
    // that name. Throws GameError(kNotConnectedMessage) when the connection was never opened
    // (or was closed by Close), or kUploadFailedPrefix with the cause otherwise: the server's
    // own reply ("550 ...") when it refused, libcurl's words when the connection failed. If the
    // server dropped the session since it was opened, the store logs in again rather than
    // losing the upload; when that fails the connection is closed, and the next store tries
    // to log in again.
    void Store(const AccountSettings& settings, const std::string& localName, const std::string& remoteName);

  private:
    void Login(const AccountSettings& settings);
    void DropHandle();

    DataMode mode_;
    TransferControl* control_;
    void* curl_ = nullptr; // CURL*
    bool open_ = false;
    bool wanted_ = false; // opened by Open and not closed by Close since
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
    // from the sink aborts). Returns the HTTP status; throws GameError when there is no reply
    // (kCannotReachPrefix), when the body is cut short of its announced length
    // (kReplyIncompleteMessage) or exceeds kMaxDownloadBytes (kReplyTooLargeMessage).
    long HttpGet(const std::string& address, const std::function<bool(const char*, std::size_t)>& sink);

    void Title(const std::string& text) const;

    // Ends the transfer in progress (on any thread) with GameError(kCancelledMessage), and
    // every later one until ResetCancel: the rest of a handler's loads and saves stop too.
    void Cancel() { control_.Cancel(); }
    void ResetCancel() { control_.Reset(); }
    bool CancelRequested() const { return control_.Cancelled(); }

    // Where the marks of unsent files are kept (in the working directory by default).
    const std::string& PendingFile() const { return pendingFile_; }
    void SetPendingFile(std::string fileName) { pendingFile_ = std::move(fileName); }

  private:
    AccountSettings settings_;
    std::string name_;
    std::string password_;
    TransferControl control_;
    FtpConnection transfer_{FtpConnection::DataMode::Active, &control_};
    FtpConnection status_{FtpConnection::DataMode::Passive, &control_};
    void* http_ = nullptr; // CURL*
    std::string pendingFile_ = kPendingFileName;
};

// Offline setting "yes"/"no", or with "auto": offline when MachineAddress() is "127.0.0.1" or
// empty. Runs afresh at every call.
bool IsOffline(const AccountSession& session);

// Fetches an HTTP address into a local file, replacing it, and returns true. The file is only
// replaced by a whole reply with a success status (2xx), at most kMaxDownloadBytes long, that
// `accept` (when given) takes: it gets the name of the side file holding the reply and throws
// GameError to refuse it. Otherwise the local file is left as it was and GameError tells why
// (kAccountNotFoundMessage for a missing file).
bool DownloadToFile(AccountSession& session, const std::string& address, const std::string& localName,
                    const std::function<void(const std::string& replyFile)>& accept = {});

// Throws GameError(kUnreadableRecordPrefix + kind) unless the file reads whole as the record:
// a profile of 22 lines whose first 21 are integers, a deck of 20 lines, an inventory with
// its ";" among its first 30 lines; each with its last line ended (a cut reply is not).
void CheckRecordFile(AccountRecord record, const std::string& fileName);

// Loads bring the record's file from the server (unless offline) into its local copy and read
// it; a download that is cut short, too large or not the record leaves the local copy and the
// record as they were. Before that they send what this account still has pending; a record
// that stays pending (the server still unreachable) is read from its pending copy instead of
// the server, so a result saved locally is never undone by an older server copy.
// Saves write the local copy, mark it pending and send what is pending, in order (unless
// offline). Each refuses an unsafe account key before any transfer. All throw GameError.
void LoadProfile(GameState& g, AccountSession& session);
void LoadDeck(GameState& g, AccountSession& session);
void LoadInventory(GameState& g, AccountSession& session);
void SaveProfile(const GameState& g, AccountSession& session);
void SaveDeck(const GameState& g, AccountSession& session);
void SaveInventory(const GameState& g, AccountSession& session);

// A save of several records as one: every local file is written and marked first, then all
// are sent in the given order. A failed upload throws and leaves the rest marked, to go first
// at the next load or save of this account (also after a restart).
void SaveRecords(const GameState& g, AccountSession& session, std::initializer_list<AccountRecord> records);

// Sends what the logged-in account has pending, oldest first; throws at the first failure.
void SendPendingUploads(AccountSession& session);

// The records of the logged-in account still waiting to be sent, oldest first: for telling
// the player that the server does not have the latest save yet.
std::vector<AccountRecord> PendingRecords(const AccountSession& session);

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
