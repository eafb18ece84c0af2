/*
 * Moves account records between the client and the account server through libcurl: uploads by FTP
 * over a kept-open control connection, downloads by HTTP through one reused handle, all bounded by
 * the settings' timeouts. A TransferControl routes every socket it is given through itself, so
 * Cancel can shut them down and make the next check throw. Saves write the local file, mark it in
 * the pending file, then send every entry of the account oldest first and unmark each after its
 * store succeeds. Loads first send that queue, then take a still-marked copy or download into a
 * side file that must pass CheckRecordFile before it replaces the local copy.
 */
#include "account/transfer.h"

#include "account/accountkey.h"
#include "account/profilefiles.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/hostaddress.h"
#include "core/textfile.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace zel {

// Texts shown to the player, converted once at static initialisation by Cp1251FromUtf8.
const std::string kTitleStatusConnected = Cp1251FromUtf8("Соеденились");
const std::string kTitleTransferConnected = Cp1251FromUtf8("Соеденились с сервером");
const std::string kTitleStatusDisconnected = Cp1251FromUtf8("Разъеденились");
const std::string kConnectFailedMessage = Cp1251FromUtf8("Не удается установить связь");
const std::string kNotConnectedMessage = Cp1251FromUtf8("Нет соединения с сервером учётных записей");
const std::string kAccountNotFoundMessage = Cp1251FromUtf8("Учётная запись не найдена");
const std::string kCannotReachPrefix = Cp1251FromUtf8("Не удаётся связаться с сервером учётных записей: ");
const std::string kUploadFailedPrefix = Cp1251FromUtf8("Не удалось отправить файл на сервер учётных записей: ");
const std::string kCancelledMessage = Cp1251FromUtf8("Передача отменена");
const std::string kReplyTooLargeMessage = Cp1251FromUtf8("Ответ сервера учётных записей больше 64 КБ: файл не принят");
const std::string kReplyIncompleteMessage =
    Cp1251FromUtf8("Ответ сервера учётных записей пришёл не полностью: файл не принят");
const std::string kUnreadableRecordPrefix = Cp1251FromUtf8("Файл с сервера учётных записей не читается как ");
const std::string kServerStatusPrefix = Cp1251FromUtf8("Сервер учётных записей ответил кодом ");

namespace {

const std::string kAlreadyOpenMessage = Cp1251FromUtf8("Соединение уже открыто");
const std::string kNoClientPrefix = Cp1251FromUtf8("Не удаётся запустить клиент ");

// Downloads read the reply 1024 bytes at a time.
constexpr long kReadPieceBytes = 1024;

void GlobalInit() {
    static std::once_flag once;
    // call_once makes curl_global_init run a single time, although both AccountSession and
    // FtpConnection::Login call GlobalInit.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Handle(void* p) {
    return static_cast<CURL*>(p);
}

// The program's own file name without its directory, sent as the HTTP agent name.
std::string ProgramName() {
    char path[PATH_MAX] = {};
    // readlink does not add a terminator; at most PATH_MAX - 1 bytes are read and the string is
    // built from exactly n of them. "/usr/games/zel" gives "zel"; a failure gives "zelluria".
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
    // NOSIGNAL keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The connect bound never exceeds the transfer bound: transfer 3000 ms with connect 4000 ms
    // gives 3000 ms.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(ms, settings.ConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, ms); // the server's connect-back in active mode
    // This option takes whole seconds, rounded up: 15000 ms gives 15 s, 1500 ms gives 2 s.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, (ms + 999) / 1000);
}

curl_socket_t OpenSocketCallback(void* user, curlsocktype, curl_sockaddr* address) {
    const int fd =
        static_cast<TransferControl*>(user)->OpenSocket(address->family, address->socktype, address->protocol);
    // A cancelled control returns -1, which becomes CURL_SOCKET_BAD and fails the connect.
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

int CloseSocketCallback(void* user, curl_socket_t fd) {
    static_cast<TransferControl*>(user)->CloseSocket(fd);
    // Returning 0 tells libcurl the close succeeded.
    return 0;
}

int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort the operation; callers then call Throw so the player
    // sees the cancel, not libcurl's abort text.
    return static_cast<TransferControl*>(user)->Cancelled() ? 1 : 0;
}

// Every socket of the handle goes through the control, so that a cancel can shut it down.
void SetControl(CURL* curl, TransferControl* control) {
    // Without a control the handle keeps libcurl's own sockets and no progress callback, so
    // nothing can cancel it.
    if (control == nullptr) {
        return;
    }
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenSocketCallback);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, control);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocketCallback);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, control);
    // The transfer-info callback is called only when NOPROGRESS is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, control);
}

// The last refusal the FTP server sent ("550 ..."): the cause a player can act on. libcurl's
// error buffer is no help here: in active mode it keeps the first message of the operation,
// a harmless one about the PORT address, and never the server's refusal that followed.
struct ServerReplies {
    std::string refusal;
};

size_t CollectReply(char* data, size_t size, size_t count, void* user) {
    // Keeps the last line starting with 4 or 5 and two digits, cut to 200 characters: "550 No such
    // file\r\n" becomes "550 No such file", while "226 Transfer complete" is ignored. Returning
    // every byte keeps libcurl from aborting.
    const size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (line.size() >= 3 && (line[0] == '4' || line[0] == '5') && std::isdigit(static_cast<unsigned char>(line[1])) &&
        std::isdigit(static_cast<unsigned char>(line[2]))) {
        static_cast<ServerReplies*>(user)->refusal = line.substr(0, 200);
    }
    return bytes;
}

std::string FtpReason(CURLcode code, const ServerReplies& replies) {
    // Falls back to libcurl's text for the code when the server sent no refusal.
    return replies.refusal.empty() ? curl_easy_strerror(code) : replies.refusal;
}

// libcurl's words for a failed download: the error buffer (read only after a failure, and
// cleared before each operation) or the code's text.
std::string Reason(CURLcode code, const char* errorBuffer) {
    // HttpGet zeroes the buffer before each operation, so a non-empty one holds this failure's
    // words.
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
    // Returning 0 instead of bytes makes libcurl stop with CURLE_WRITE_ERROR.
    return (*sink)(data, bytes) ? bytes : 0;
}

// An idle control connection has nothing to read: anything readable (a "421" or the close
// itself) means the server has ended the session.
bool ControlConnectionAlive(CURL* curl) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    // No socket, or a failing getinfo, counts as dead. poll with timeout 0 returns 0 only when
    // nothing is readable; 1 (data or end of stream) and -1 (error) both count as dropped.
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD) {
        return false;
    }
    pollfd p{socket, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

} // namespace

// ---- TransferControl

void TransferControl::Cancel() {
    std::lock_guard lock(mutex_);
    // The flag is set under the same lock OpenSocket takes, so a socket requested after Cancel is
    // refused instead of escaping the shutdown.
    cancelled_ = true;
    for (const int fd : sockets_) {
        ::shutdown(fd, SHUT_RDWR); // wakes libcurl's wait at once; libcurl closes the socket itself
    }
}

void TransferControl::Reset() {
    cancelled_ = false;
}

// Called before and after operations so that a cancel outranks whatever error libcurl reported.
void TransferControl::Throw() const {
    if (Cancelled()) {
        throw GameError(kCancelledMessage);
    }
}

int TransferControl::OpenSocket(int domain, int type, int protocol) {
    std::lock_guard lock(mutex_);
    if (cancelled_) {
        return -1;
    }
    // SOCK_CLOEXEC keeps the descriptor out of programs started by exec; only a socket that opened
    // is registered.
    const int fd = ::socket(domain, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0) {
        sockets_.insert(fd);
    }
    return fd;
}

void TransferControl::CloseSocket(int fd) {
    std::lock_guard lock(mutex_);
    // Removed from the set under the lock before close, so Cancel never shuts down a number that
    // has been closed and possibly reused.
    sockets_.erase(fd);
    ::close(fd);
}

// ---- FtpConnection

FtpConnection::FtpConnection(DataMode mode, TransferControl* control) : mode_(mode), control_(control) {}

FtpConnection::~FtpConnection() {
    Close();
}

void FtpConnection::Open(const AccountSettings& settings) {
    // Only a successful Login sets open_, so after a failed Open the next Open tries again.
    if (open_) {
        throw GameError(kAlreadyOpenMessage);
    }
    Login(settings);
    // wanted_ outlives a dropped session (DropHandle keeps it), telling Store to log in again;
    // only Close clears it.
    wanted_ = true;
}

void FtpConnection::Login(const AccountSettings& settings) {
    if (control_ != nullptr) {
        control_->Throw();
    }
    GlobalInit();
    // Each Login builds a new handle; on success it becomes curl_ and carries the control
    // connection.
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        throw GameError(std::string(kNoClientPrefix) + "FTP");
    }
    ServerReplies replies;
    const std::string url = FtpBaseUrl(settings);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CollectReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &replies);
    SetLogin(curl, settings);
    SetTimeouts(curl, settings);
    SetControl(curl, control_);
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
    // The quote list is detached before it is freed, so later stores on this handle neither resend
    // it nor point at freed memory.
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    // The header callback pointed at the local replies, which go out of scope here.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, nullptr);
    if (rc != CURLE_OK) {
        // The failed handle is released and curl_ and open_ are left unset, so a later Open or
        // Store starts from scratch.
        curl_easy_cleanup(curl);
        if (control_ != nullptr) {
            // A cancel is reported in place of the login error it caused.
            control_->Throw();
        }
        throw GameError(FtpReason(rc, replies));
    }
    curl_ = curl;
    open_ = true;
}

void FtpConnection::DropHandle() {
    if (curl_ != nullptr) {
        curl_easy_cleanup(Handle(curl_)); // sends QUIT on a live connection
        curl_ = nullptr;
    }
    open_ = false;
}

void FtpConnection::Close() {
    DropHandle();
    wanted_ = false;
}

bool FtpConnection::DroppedByServer() const {
    // A connection that is not open is never reported as dropped.
    return open_ && !ControlConnectionAlive(Handle(curl_));
}

void FtpConnection::Store(const AccountSettings& settings, const std::string& localName,
                          const std::string& remoteName) {
    // Needs an earlier successful Open, even if the server has since dropped that session.
    if (!wanted_) {
        throw GameError(kNotConnectedMessage);
    }
    if (control_ != nullptr) {
        control_->Throw();
    }
    // Opened before any reconnect, so a missing local file fails without touching the network.
    std::FILE* file = std::fopen(localName.c_str(), "rb");
    if (file == nullptr) {
        throw GameError("File not found");
    }
    if (!open_ || !ControlConnectionAlive(Handle(curl_))) {
        // The server dropped the session (a "421" and a close, or it went away). libcurl would
        // reuse the dead socket and fail; logging in afresh keeps the player's save from being
        // lost. If that fails too the connection stays closed, and the next store tries again.
        DropHandle();
        try {
            Login(settings);
        } catch (const GameError& e) {
            // The file is closed here because the throw leaves the function.
            std::fclose(file);
            if (control_ != nullptr) {
                control_->Throw();
            }
            // The login failure's own text follows the upload prefix.
            throw GameError(kUploadFailedPrefix + std::string(e.what()));
        }
    }
    std::fseek(file, 0, SEEK_END);
    // The size found by seeking to the end is passed as INFILESIZE_LARGE; the position is rewound
    // so the upload reads from the start.
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);

    CURL* curl = Handle(curl_);
    ServerReplies replies;
    // Remote name "ab c" gives ".../ab%20c".
    const std::string url = FtpBaseUrl(settings) + PercentEncode(remoteName);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CollectReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &replies);
    // Login and timeouts are set again from the settings passed to this call.
    SetLogin(curl, settings);
    SetTimeouts(curl, settings);
    // Login left NOBODY on; it must be off for the upload to send the file.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, 0L); // a store, not an append
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    const CURLcode rc = curl_easy_perform(curl);
    // The file is closed whatever the outcome, and the options pointing at it and at the local
    // replies are cleared.
    std::fclose(file);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, nullptr);
    if (rc != CURLE_OK) {
        if (control_ != nullptr) {
            control_->Throw();
        }
        // The server's refusal line, when one came, is the reason shown after the prefix.
        throw GameError(kUploadFailedPrefix + FtpReason(rc, replies));
    }
}

// ---- AccountSession

AccountSession::AccountSession(AccountSettings settings) : settings_(std::move(settings)) {
    GlobalInit();
}

AccountSession::~AccountSession() {
    // The transfer connection closes before the status one; each cleanup sends QUIT on a live
    // connection.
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

void AccountSession::Title(const std::string& text) const {
    // Without a handler the title is dropped.
    if (OnTitle) {
        OnTitle(text);
    }
}

long AccountSession::HttpGet(const std::string& address, const std::function<bool(const char*, std::size_t)>& sink) {
    control_.Throw();
    // The handle is created on first use and kept for later gets; the agent name and the control
    // are set only then.
    if (http_ == nullptr) {
        http_ = curl_easy_init();
        if (http_ == nullptr) {
            throw GameError(std::string(kNoClientPrefix) + "HTTP");
        }
        // static: the program name is looked up once per process.
        static const std::string agent = ProgramName();
        curl_easy_setopt(Handle(http_), CURLOPT_USERAGENT, agent.c_str());
        SetControl(Handle(http_), &control_);
    }
    // Whatever the reply announces, no more than kMaxDownloadBytes are taken.
    std::size_t received = 0;
    bool tooLarge = false;
    // A piece that would pass kMaxDownloadBytes is refused whole, so the sink never receives more
    // than the limit in total.
    const std::function<bool(const char*, std::size_t)> bounded = [&](const char* data, std::size_t bytes) {
        if (received + bytes > kMaxDownloadBytes) {
            tooLarge = true;
            return false;
        }
        received += bytes;
        return sink(data, bytes);
    };
    CURL* curl = Handle(http_);
    // The buffer lives on this stack frame; it is unset after the operation so the handle keeps no
    // pointer to it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadPieceBytes);
    // libcurl refuses outright a reply whose announced size is over the limit, before any body
    // arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxDownloadBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bounded);
    SetTimeouts(curl, settings_);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // A cancel outranks every other outcome of the get.
    control_.Throw();
    // Tested before CURLE_WRITE_ERROR because refusing a piece also produces that code; the
    // remaining write errors come from the sink itself, such as a short fwrite.
    if (tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        throw GameError(kReplyTooLargeMessage);
    }
    if (rc == CURLE_WRITE_ERROR) {
        throw GameError("File access denied");
    }
    if (rc == CURLE_PARTIAL_FILE) {
        throw GameError(kReplyIncompleteMessage);
    }
    if (rc != CURLE_OK) {
        throw GameError(kCannotReachPrefix + Reason(rc, errorBuffer));
    }
    // libcurl refuses a body shorter than its Content-Length; this also holds when it did not.
    curl_off_t announced = -1;
    curl_off_t got = 0;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &got);
    // announced is -1 when the reply has no Content-Length, and only an announced length is
    // compared.
    if (announced >= 0 && announced != got) {
        throw GameError(kReplyIncompleteMessage);
    }
    long status = 0;
    // The status is returned unjudged: a 404 or 500 is no error here, and the callers decide.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// ---- Offline test and downloads

bool IsOffline(const AccountSession& session) {
    // An explicit mode wins; only Auto looks at the machine's address.
    switch (session.Settings().Offline) {
    case OfflineMode::Yes:
        return true;
    case OfflineMode::No:
        return false;
    case OfflineMode::Auto:
        break;
    }
    const std::string address = MachineAddress();
    // An empty address counts as offline as well.
    return address.empty() || address == "127.0.0.1";
}

bool DownloadToFile(AccountSession& session, const std::string& address, const std::string& localName,
                    const std::function<void(const std::string& replyFile)>& accept) {
    // The reply goes to a side file first: the local copy is replaced only by a whole, successful
    // reply, never emptied by a dead server or overwritten by an error page or a fragment.
    const std::string partName = localName + ".part";
    // "wb" truncates any side file left by an earlier run.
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
    // fclose can fail when buffered bytes cannot be written, so its result decides whether the
    // reply is whole.
    const bool written = std::fclose(part) == 0;
    // A write failure is reported first; then 404 gives kAccountNotFoundMessage and, say, 500
    // gives the status prefix followed by "500".
    if (status < 200 || status > 299 || !written) {
        std::remove(partName.c_str());
        if (!written) {
            throw GameError("File access denied");
        }
        if (status == 404) {
            throw GameError(kAccountNotFoundMessage);
        }
        throw GameError(kServerStatusPrefix + std::to_string(status));
    }
    if (accept) {
        try {
            // accept sees the whole reply under its ".part" name; a throw removes it before it
            // replaces anything.
            accept(partName);
        } catch (...) {
            std::remove(partName.c_str());
            throw;
        }
    }
    // rename replaces the local copy in one step.
    if (std::rename(partName.c_str(), localName.c_str()) != 0) {
        std::remove(partName.c_str());
        throw GameError("File access denied");
    }
    // Every failure throws, so a return always means the local copy was replaced.
    return true;
}

// ---- Whole records

namespace {

std::string ReadRaw(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw GameError("File not found");
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces a file whole: written aside and renamed over, like every account file.
void WriteRaw(const std::string& fileName, const std::string& bytes) {
    WriteFileBytes(fileName, bytes);
}

// Ties each record to its local file, its suffix after the key on the server, and the word used
// when a download is refused.
struct RecordFiles {
    AccountRecord record;
    const char* localName;
    const char* suffix; // after the account key on the server
    const char* kind;   // UTF-8, for the refusal of an unreadable download
};

// Key "abc" gives the remote name "abcp.txt".
constexpr RecordFiles kProfileFiles{AccountRecord::Profile, kProfileFileName, "p.txt", "профиль"};
constexpr RecordFiles kDeckFiles{AccountRecord::Deck, kDeckFileName, "k.txt", "колода"};
constexpr RecordFiles kInventoryFiles{AccountRecord::Inventory, kInventoryFileName, "i.txt", "инвентарь"};

// Any value outside the switch falls back to the profile entry.
const RecordFiles& FilesOf(AccountRecord record) {
    switch (record) {
    case AccountRecord::Deck:
        return kDeckFiles;
    case AccountRecord::Inventory:
        return kInventoryFiles;
    case AccountRecord::Profile:
        break;
    }
    return kProfileFiles;
}

// Writes the local copy of one record from the game state.
void WriteRecordFile(const GameState& g, AccountRecord record) {
    switch (record) {
    case AccountRecord::Profile:
        WriteProfileFile(g);
        return;
    case AccountRecord::Deck:
        WriteDeckFile(g);
        return;
    case AccountRecord::Inventory:
        WriteInventoryFile(g);
        return;
    }
}

// Offline, nothing is sent or fetched, and the existing local copy is what the caller reads.
void Fetch(AccountSession& session, const RecordFiles& files) {
    if (IsOffline(session)) {
        return;
    }
    const std::string key = session.Key();
    CheckAccountKey(key);
    // What this account saved before goes first. If it cannot go yet, its copy here is newer
    // than the server's and is the one to read.
    try {
        // A failed send is swallowed unless it was a cancel, and the marked copy is read instead.
        SendPendingUploads(session);
    } catch (const GameError&) {
        if (session.CancelRequested()) {
            throw;
        }
    }
    const std::string account = AccountDigest(key);
    // The local copies are shared by whatever account logged in last, so a still-marked copy is
    // rewritten from the pending bytes rather than trusted as it stands.
    for (const PendingUpload& u : ReadPendingUploads(session.PendingFile())) {
        if (u.account == account && u.record == files.record) {
            WriteRaw(files.localName, u.bytes);
            return;
        }
    }
    DownloadToFile(session, session.DownloadAddress(key + files.suffix), files.localName,
                   [&files](const std::string& reply) { CheckRecordFile(files.record, reply); });
}

} // namespace

void CheckRecordFile(AccountRecord record, const std::string& fileName) {
    const RecordFiles& files = FilesOf(record);
    // The refusal names the record's kind, converted to Windows-1251.
    const auto refuse = [&files] { throw GameError(kUnreadableRecordPrefix + Cp1251FromUtf8(files.kind)); };
    const std::string bytes = ReadRaw(fileName);
    // An empty reply, or one whose last byte is not '\n', is refused before any line is read.
    if (bytes.empty() || bytes.back() != '\n') {
        refuse(); // a record file ends its last line; a reply cut short does not
    }
    const std::vector<std::string> lines = ReadTextLines(fileName);
    switch (record) {
    case AccountRecord::Profile: {
        // Fewer than 22 lines is refused; the profile is then parsed into a scratch record so that
        // a bad integer refuses without touching the game state.
        if (static_cast<int>(lines.size()) < kProfileLines) {
            refuse();
        }
        TProfile scratch;
        try {
            ReadProfileFile(scratch, fileName);
        } catch (const GameError&) {
            refuse();
        }
        return;
    }
    case AccountRecord::Deck:
        // Only the line count is checked; the card names are not.
        if (static_cast<int>(lines.size()) < kDeckSize) {
            refuse();
        }
        return;
    case AccountRecord::Inventory: {
        // The terminator must appear among the first kInventorySlots lines; a shorter file is
        // searched whole.
        const std::size_t searched = std::min(lines.size(), std::size_t{kInventorySlots});
        if (std::find(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(searched), kInventoryTerminator) ==
            lines.begin() + static_cast<std::ptrdiff_t>(searched)) {
            refuse();
        }
        return;
    }
    }
}

void SendPendingUploads(AccountSession& session) {
    if (IsOffline(session)) {
        return;
    }
    const std::string key = session.Key();
    CheckAccountKey(key);
    // Entries of other accounts stay in the file, in place.
    const std::string account = AccountDigest(key);
    const std::string& pendingFile = session.PendingFile();
    std::vector<PendingUpload> uploads = ReadPendingUploads(pendingFile);
    // Each entry's bytes are written to a side file, because Store uploads from a file.
    const std::string sending = pendingFile + ".upload";
    for (;;) {
        // The first remaining entry of the account is taken each time, so stores go out oldest
        // first.
        const auto next = std::find_if(uploads.begin(), uploads.end(),
                                       [&account](const PendingUpload& u) { return u.account == account; });
        if (next == uploads.end()) {
            return;
        }
        WriteRaw(sending, next->bytes);
        try {
            session.TransferConnection().Store(session.Settings(), sending, key + FilesOf(next->record).suffix);
        } catch (...) {
            std::remove(sending.c_str());
            throw;
        }
        std::remove(sending.c_str());
        uploads.erase(next);
        // Rewritten after each store, so a client ending between stores leaves only the unsent
        // entries marked.
        WritePendingUploads(uploads, pendingFile);
    }
}

std::vector<AccountRecord> PendingRecords(const AccountSession& session) {
    // Reads only the local pending file; no connection and no offline test are needed.
    const std::string account = AccountDigest(session.Key());
    std::vector<AccountRecord> records;
    for (const PendingUpload& u : ReadPendingUploads(session.PendingFile())) {
        if (u.account == account) {
            records.push_back(u.record);
        }
    }
    return records;
}

void SaveRecords(const GameState& g, AccountSession& session, std::initializer_list<AccountRecord> records) {
    for (const AccountRecord record : records) {
        // The local files are written even when offline.
        WriteRecordFile(g, record);
    }
    // Offline, nothing is marked or sent.
    if (IsOffline(session)) {
        return;
    }
    const std::string key = session.Key();
    CheckAccountKey(key);
    // Marked before any upload: a client that ends half-way still knows what to send.
    std::vector<PendingUpload> uploads = ReadPendingUploads(session.PendingFile());
    for (const AccountRecord record : records) {
        // The mark holds the bytes just written to the local file; MarkPendingUpload drops any
        // older mark of the same record.
        MarkPendingUpload(uploads, {AccountDigest(key), record, ReadRaw(FilesOf(record).localName)});
    }
    // The marks reach the pending file before any store begins.
    WritePendingUploads(uploads, session.PendingFile());
    // A failed send throws to the caller with the marks still in place.
    SendPendingUploads(session);
}

// ---- The six load and save operations

void LoadProfile(GameState& g, AccountSession& session) {
    // Fetch first, so the local file read next is the freshest copy available.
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
    SaveRecords(g, session, {AccountRecord::Profile});
}

void SaveDeck(const GameState& g, AccountSession& session) {
    SaveRecords(g, session, {AccountRecord::Deck});
}

void SaveInventory(const GameState& g, AccountSession& session) {
    SaveRecords(g, session, {AccountRecord::Inventory});
}

// ---- The two connections

bool ConnectServer(AccountSession& session) {
    bool ok = true;
    // Every failure reports the same message through OnConnectError; both connections are tried,
    // and the result is false if either failed.
    const auto failed = [&session, &ok] {
        ok = false;
        if (session.OnConnectError) {
            session.OnConnectError(kConnectFailedMessage);
        }
    };
    // The status connection is opened only when it is not already open; the transfer connection's
    // Open is always attempted.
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
    // DroppedByServer polls without blocking; a dropped status connection is closed and announced.
    if (session.StatusConnection().DroppedByServer()) {
        session.StatusConnection().Close();
        session.Title(kTitleStatusDisconnected);
    }
}

void DisconnectServer(AccountSession& session) {
    session.TransferConnection().Close();
    // The disconnect title is shown only when the status connection was open; closing the transfer
    // connection is silent.
    const bool wasOpen = session.StatusConnection().IsOpen();
    session.StatusConnection().Close();
    if (wasOpen) {
        session.Title(kTitleStatusDisconnected);
    }
}

} // namespace zel
