#include "account/transfer.h"

#include "account/accountkey.h"
#include "account/profilefiles.h"
#include "core/error.h"
#include "core/hostaddress.h"

#include <curl/curl.h>
#include <poll.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>

namespace zel {

const char* const kTitleStatusConnected = "\xd1\xee\xe5\xe4\xe5\xed\xe8\xeb\xe8\xf1\xfc";
const char* const kTitleTransferConnected =
    "\xd1\xee\xe5\xe4\xe5\xed\xe8\xeb\xe8\xf1\xfc \xf1 \xf1\xe5\xf0\xe2\xe5\xf0\xee\xec";
const char* const kTitleStatusDisconnected = "\xd0\xe0\xe7\xfa\xe5\xe4\xe5\xed\xe8\xeb\xe8\xf1\xfc";
const char* const kConnectFailedMessage =
    "\xcd\xe5 \xf3\xe4\xe0\xe5\xf2\xf1\xff \xf3\xf1\xf2\xe0\xed\xee\xe2\xe8\xf2\xfc \xf1\xe2\xff\xe7\xfc";
const char* const kNotConnectedMessage = "Not connected to the account server";
const char* const kAccountNotFoundMessage = "Account not found";

namespace {

// Downloads read the reply 1024 bytes at a time.
constexpr long kReadPieceBytes = 1024;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Handle(void* p) {
    return static_cast<CURL*>(p);
}

// The program's own file name without its directory, sent as the HTTP agent name.
std::string ProgramName() {
    char path[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) {
        return "zelluria";
    }
    std::string full(path, static_cast<std::size_t>(n));
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

void SetTimeouts(CURL* curl, const AccountSettings& settings) {
    const long ms = settings.TransferTimeoutMs;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, ms); // the server's connect-back in active mode
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, (ms + 999) / 1000);
}

// libcurl's words for a failure. The error buffer is read only after a failure: with active
// mode it may keep a stale message after a success.
std::string Reason(CURLcode code, const char* errorBuffer) {
    if (errorBuffer[0] != '\0') {
        return errorBuffer;
    }
    return curl_easy_strerror(code);
}

std::string FtpBaseUrl(const AccountSettings& settings) {
    return "ftp://" + settings.FtpHost + ":" + std::to_string(settings.FtpPort) + "/";
}

void SetLogin(CURL* curl, const AccountSettings& settings) {
    // Credentials go in options, never in the address, so no error text can carry them.
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.FtpUser.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.FtpPassword.c_str());
}

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<const std::function<bool(const char*, std::size_t)>*>(user);
    const size_t bytes = size * count;
    return (*sink)(data, bytes) ? bytes : 0;
}

// An idle control connection has nothing to read: anything readable (a "421" or the close
// itself) means the server has ended the session.
bool ControlConnectionAlive(CURL* curl) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD) {
        return false;
    }
    pollfd p{socket, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

} // namespace

// ---- FtpConnection

FtpConnection::FtpConnection(DataMode mode) : mode_(mode) {}

FtpConnection::~FtpConnection() {
    Close();
}

void FtpConnection::Open(const AccountSettings& settings) {
    if (open_) {
        throw GameError("Already connected");
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        throw GameError("Cannot start the FTP client");
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string url = FtpBaseUrl(settings);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    SetLogin(curl, settings);
    SetTimeouts(curl, settings);
    // Logs in without a transfer; the same handle keeps this control connection for later stores.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_slist* commands = nullptr;
    if (mode_ == DataMode::Active) {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        commands = curl_slist_append(commands, "TYPE I");
        commands = curl_slist_append(commands, "SYST");
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (rc != CURLE_OK) {
        const std::string reason = Reason(rc, errorBuffer);
        curl_easy_cleanup(curl);
        throw GameError(reason);
    }
    curl_ = curl;
    open_ = true;
}

void FtpConnection::Close() {
    if (curl_ != nullptr) {
        curl_easy_cleanup(Handle(curl_)); // sends QUIT on a live connection
        curl_ = nullptr;
    }
    open_ = false;
}

bool FtpConnection::DroppedByServer() const {
    return open_ && !ControlConnectionAlive(Handle(curl_));
}

void FtpConnection::Store(const AccountSettings& settings, const std::string& localName,
                          const std::string& remoteName) {
    if (!open_) {
        throw GameError(kNotConnectedMessage);
    }
    std::FILE* file = std::fopen(localName.c_str(), "rb");
    if (file == nullptr) {
        throw GameError("File not found");
    }
    if (!ControlConnectionAlive(Handle(curl_))) {
        // The server dropped the idle session (a "421" and a close). libcurl would reuse the
        // dead socket and fail; logging in afresh keeps the player's save from being lost.
        Close();
        try {
            Open(settings);
        } catch (const GameError& e) {
            std::fclose(file);
            open_ = true; // still meant to be open: the next save tries again
            throw GameError(std::string("Upload to the account server failed: ") + e.what());
        }
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);

    CURL* curl = Handle(curl_);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string url = FtpBaseUrl(settings) + PercentEncode(remoteName);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    SetLogin(curl, settings);
    SetTimeouts(curl, settings);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, 0L); // a store, not an append
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    const CURLcode rc = curl_easy_perform(curl);
    std::fclose(file);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (rc != CURLE_OK) {
        throw GameError("Upload to the account server failed: " + Reason(rc, errorBuffer));
    }
}

// ---- AccountSession

AccountSession::AccountSession(AccountSettings settings) : settings_(std::move(settings)) {
    GlobalInit();
}

AccountSession::~AccountSession() {
    transfer_.Close();
    status_.Close();
    if (http_ != nullptr) {
        curl_easy_cleanup(Handle(http_));
    }
}

void AccountSession::SetAccount(std::string name, std::string password) {
    name_ = std::move(name);
    password_ = std::move(password);
}

std::string AccountSession::Key() const {
    return AccountKey(name_, password_);
}

std::string AccountSession::DownloadAddress(const std::string& remoteName) const {
    return settings_.SiteBaseAddress + PercentEncode(remoteName);
}

void AccountSession::Title(const char* text) const {
    if (OnTitle) {
        OnTitle(text);
    }
}

long AccountSession::HttpGet(const std::string& address, const std::function<bool(const char*, std::size_t)>& sink) {
    if (http_ == nullptr) {
        http_ = curl_easy_init();
        if (http_ == nullptr) {
            throw GameError("Cannot start the HTTP client");
        }
        static const std::string agent = ProgramName();
        curl_easy_setopt(Handle(http_), CURLOPT_USERAGENT, agent.c_str());
    }
    CURL* curl = Handle(http_);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadPieceBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    SetTimeouts(curl, settings_);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (rc == CURLE_WRITE_ERROR) {
        throw GameError("File access denied");
    }
    if (rc != CURLE_OK) {
        throw GameError("Cannot reach the account server: " + Reason(rc, errorBuffer));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// ---- Offline test and downloads

bool IsOffline(const AccountSession& session) {
    switch (session.Settings().Offline) {
    case OfflineMode::Yes:
        return true;
    case OfflineMode::No:
        return false;
    case OfflineMode::Auto:
        break;
    }
    const std::string address = MachineAddress();
    return address.empty() || address == "127.0.0.1";
}

bool DownloadToFile(AccountSession& session, const std::string& address, const std::string& localName) {
    // The reply goes to a side file first: the local copy is replaced only by a whole, successful
    // reply, never emptied by a dead server or overwritten by an error page.
    const std::string partName = localName + ".part";
    std::FILE* part = std::fopen(partName.c_str(), "wb");
    if (part == nullptr) {
        throw GameError("File access denied");
    }
    const std::function<bool(const char*, std::size_t)> sink = [part](const char* data, std::size_t bytes) {
        return std::fwrite(data, 1, bytes, part) == bytes;
    };
    long status = 0;
    try {
        status = session.HttpGet(address, sink);
    } catch (...) {
        std::fclose(part);
        std::remove(partName.c_str());
        throw;
    }
    const bool written = std::fclose(part) == 0;
    if (status < 200 || status > 299 || !written) {
        std::remove(partName.c_str());
        if (!written) {
            throw GameError("File access denied");
        }
        if (status == 404) {
            throw GameError(kAccountNotFoundMessage);
        }
        throw GameError("The account server answered with status " + std::to_string(status));
    }
    if (std::rename(partName.c_str(), localName.c_str()) != 0) {
        std::remove(partName.c_str());
        throw GameError("File access denied");
    }
    return true;
}

// ---- The six load and save operations

namespace {

struct RecordFiles {
    const char* localName;
    const char* suffix; // after the account key on the server
};

constexpr RecordFiles kProfileFiles{kProfileFileName, "p.txt"};
constexpr RecordFiles kDeckFiles{kDeckFileName, "k.txt"};
constexpr RecordFiles kInventoryFiles{kInventoryFileName, "i.txt"};

void Fetch(AccountSession& session, const RecordFiles& files) {
    if (IsOffline(session)) {
        return;
    }
    const std::string key = session.Key();
    CheckAccountKey(key);
    DownloadToFile(session, session.DownloadAddress(key + files.suffix), files.localName);
}

void Upload(AccountSession& session, const RecordFiles& files) {
    if (IsOffline(session)) {
        return;
    }
    const std::string key = session.Key();
    CheckAccountKey(key);
    session.TransferConnection().Store(session.Settings(), files.localName, key + files.suffix);
}

} // namespace

void LoadProfile(GameState& g, AccountSession& session) {
    Fetch(session, kProfileFiles);
    ReadProfileFile(g);
}

void LoadDeck(GameState& g, AccountSession& session) {
    Fetch(session, kDeckFiles);
    ReadDeckFile(g);
}

void LoadInventory(GameState& g, AccountSession& session) {
    Fetch(session, kInventoryFiles);
    ReadInventoryFile(g);
}

void SaveProfile(const GameState& g, AccountSession& session) {
    WriteProfileFile(g);
    Upload(session, kProfileFiles);
}

void SaveDeck(const GameState& g, AccountSession& session) {
    WriteDeckFile(g);
    Upload(session, kDeckFiles);
}

void SaveInventory(const GameState& g, AccountSession& session) {
    WriteInventoryFile(g);
    Upload(session, kInventoryFiles);
}

// ---- The two connections

bool ConnectServer(AccountSession& session) {
    bool ok = true;
    const auto failed = [&session, &ok] {
        ok = false;
        if (session.OnConnectError) {
            session.OnConnectError(kConnectFailedMessage);
        }
    };
    if (!session.StatusConnection().IsOpen()) {
        try {
            session.StatusConnection().Open(session.Settings());
            session.Title(kTitleStatusConnected);
        } catch (const GameError&) {
            failed();
        }
    }
    try {
        session.TransferConnection().Open(session.Settings());
        session.Title(kTitleTransferConnected);
    } catch (const GameError&) {
        failed();
    }
    return ok;
}

void CheckStatusConnection(AccountSession& session) {
    if (session.StatusConnection().DroppedByServer()) {
        session.StatusConnection().Close();
        session.Title(kTitleStatusDisconnected);
    }
}

void DisconnectServer(AccountSession& session) {
    session.TransferConnection().Close();
    const bool wasOpen = session.StatusConnection().IsOpen();
    session.StatusConnection().Close();
    if (wasOpen) {
        session.Title(kTitleStatusDisconnected);
    }
}

} // namespace zel
