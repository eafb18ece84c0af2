/*
 * Loads and saves AccountSettings in an INI file through QSettings. Loading creates the file with
 * defaults when it is absent; otherwise it narrows the permissions and reads each key, keeping the
 * default for missing keys, out-of-range ports and non-positive timeouts. Saving creates the file
 * with mode 0600 before QSettings touches it, writes every key inside a scope so QSettings syncs
 * and is destroyed, then narrows the permissions again. Empty page addresses are removed from the
 * file, and the accessors derive them from SiteBaseAddress.
 */
#include "account/settings.h"

#include <QFile>
#include <QSettings>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace zel {

namespace {

// These are the key names in the INI file; renaming one makes existing files fall back to that
// value's default.
const QString kSiteBaseAddress = QStringLiteral("SiteBaseAddress");
const QString kHomePageAddress = QStringLiteral("HomePageAddress");
const QString kChatPageAddress = QStringLiteral("ChatPageAddress");
const QString kForumPageAddress = QStringLiteral("ForumPageAddress");
const QString kFtpHost = QStringLiteral("FtpHost");
const QString kFtpPort = QStringLiteral("FtpPort");
const QString kFtpUser = QStringLiteral("FtpUser");
const QString kFtpPassword = QStringLiteral("FtpPassword");
const QString kOffline = QStringLiteral("Offline");
const QString kTransferTimeoutMs = QStringLiteral("TransferTimeoutMs");
const QString kConnectTimeoutMs = QStringLiteral("ConnectTimeoutMs");

void RestrictToOwner(const QString& path) {
    // Applied on every load and save, so a file made with wider permissions is narrowed the first
    // time it is read.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Creates the file empty and owner-only before QSettings first writes it, so the password
// is never in a file that others could read, not even for a moment.
void CreateOwnerOnly(const std::string& fileName) {
    // O_EXCL makes the call fail on an existing file, which is left as it is; a new file gets mode
    // 0600, and the umask can only clear bits from it.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

// OfflineText and ParseOffline round-trip the three modes as "yes", "no" and "auto".
QString OfflineText(OfflineMode mode) {
    switch (mode) {
    case OfflineMode::Yes:
        return QStringLiteral("yes");
    case OfflineMode::No:
        return QStringLiteral("no");
    case OfflineMode::Auto:
        break;
    }
    return QStringLiteral("auto");
}

OfflineMode ParseOffline(const QString& text) {
    // Trimmed and lowercased, so " YES " reads as Yes; anything else, including empty text, falls
    // back to Auto.
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("yes")) {
        return OfflineMode::Yes;
    }
    if (t == QStringLiteral("no")) {
        return OfflineMode::No;
    }
    return OfflineMode::Auto;
}

std::string WithFinalSlash(const std::string& address) {
    return !address.empty() && address.back() == '/' ? address : address + '/';
}

std::string ReadPage(const QSettings& ini, const QString& key) {
    // Trimming means a key holding only spaces reads as empty, so the accessor falls back to the
    // site's page.
    return ini.value(key).toString().trimmed().toStdString();
}

// A page left to the site is left out of the file, so that it keeps following the site.
void WritePage(QSettings& ini, const QString& key, const std::string& value) {
    if (value.empty()) {
        ini.remove(key);
    } else {
        ini.setValue(key, QString::fromStdString(value));
    }
}

std::string DefaultHomePageAddress(const std::string& siteBaseAddress) {
    std::string home = siteBaseAddress;
    while (!home.empty() && home.back() == '/') {
        home.pop_back();
    }
    return home;
}

// The account server's site keeps its pages under "site/": account files are bare names, so a
// page can never be taken for one.
std::string DefaultChatPageAddress(const std::string& siteBaseAddress) {
    return WithFinalSlash(siteBaseAddress) + "site/chat";
}

std::string DefaultForumPageAddress(const std::string& siteBaseAddress) {
    return WithFinalSlash(siteBaseAddress) + "site/forum";
}

} // namespace

std::string AccountSettings::HomePage() const {
    // Defaults are derived on each call, so changing SiteBaseAddress moves every page left empty.
    return HomePageAddress.empty() ? DefaultHomePageAddress(SiteBaseAddress) : HomePageAddress;
}

std::string AccountSettings::ChatPage() const {
    return ChatPageAddress.empty() ? DefaultChatPageAddress(SiteBaseAddress) : ChatPageAddress;
}

std::string AccountSettings::ForumPage() const {
    return ForumPageAddress.empty() ? DefaultForumPageAddress(SiteBaseAddress) : ForumPageAddress;
}

AccountSettings LoadAccountSettings(const std::string& fileName) {
    const QString path = QString::fromStdString(fileName);
    AccountSettings s;
    // A missing file yields pure defaults, with FtpPassword empty, and writes them out.
    if (!QFile::exists(path)) {
        SaveAccountSettings(s, fileName);
        return s;
    }
    RestrictToOwner(path);
    QSettings ini(path, QSettings::IniFormat);
    // Non-page strings use their built-in value as fallback; page keys need none because their
    // default is empty.
    s.SiteBaseAddress = ini.value(kSiteBaseAddress, QString::fromStdString(s.SiteBaseAddress)).toString().toStdString();
    s.HomePageAddress = ReadPage(ini, kHomePageAddress);
    s.ChatPageAddress = ReadPage(ini, kChatPageAddress);
    s.ForumPageAddress = ReadPage(ini, kForumPageAddress);
    s.FtpHost = ini.value(kFtpHost, QString::fromStdString(s.FtpHost)).toString().toStdString();
    bool ok = false;
    // toInt sets ok to false for non-numeric text, and the range test keeps 21 for values such as
    // 0 or 70000.
    const int port = ini.value(kFtpPort, s.FtpPort).toInt(&ok);
    if (ok && port > 0 && port < 65536) {
        s.FtpPort = port;
    }
    s.FtpUser = ini.value(kFtpUser, QString::fromStdString(s.FtpUser)).toString().toStdString();
    // A missing key leaves the password empty.
    s.FtpPassword = ini.value(kFtpPassword, QString()).toString().toStdString();
    s.Offline = ParseOffline(ini.value(kOffline, OfflineText(s.Offline)).toString());
    // ok is reused; each toInt call sets it afresh.
    const int timeout = ini.value(kTransferTimeoutMs, s.TransferTimeoutMs).toInt(&ok);
    if (ok && timeout > 0) {
        s.TransferTimeoutMs = timeout;
    }
    const int connectTimeout = ini.value(kConnectTimeoutMs, s.ConnectTimeoutMs).toInt(&ok);
    if (ok && connectTimeout > 0) {
        s.ConnectTimeoutMs = connectTimeout;
    }
    return s;
}

void SaveAccountSettings(const AccountSettings& settings, const std::string& fileName) {
    const QString path = QString::fromStdString(fileName);
    // The file exists owner-only before QSettings writes the password into it.
    CreateOwnerOnly(fileName);
    RestrictToOwner(path);
    {
        // The inner scope destroys the QSettings after sync, so the final RestrictToOwner acts on
        // the file as last written.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(kSiteBaseAddress, QString::fromStdString(settings.SiteBaseAddress));
        // An empty page is removed rather than written empty, so the file keeps following the
        // site.
        WritePage(ini, kHomePageAddress, settings.HomePageAddress);
        WritePage(ini, kChatPageAddress, settings.ChatPageAddress);
        WritePage(ini, kForumPageAddress, settings.ForumPageAddress);
        ini.setValue(kFtpHost, QString::fromStdString(settings.FtpHost));
        ini.setValue(kFtpPort, settings.FtpPort);
        ini.setValue(kFtpUser, QString::fromStdString(settings.FtpUser));
        ini.setValue(kFtpPassword, QString::fromStdString(settings.FtpPassword));
        ini.setValue(kOffline, OfflineText(settings.Offline));
        ini.setValue(kTransferTimeoutMs, settings.TransferTimeoutMs);
        ini.setValue(kConnectTimeoutMs, settings.ConnectTimeoutMs);
        // sync writes now; keys not set here stay in the file.
        ini.sync();
    }
    RestrictToOwner(path);
}

} // namespace zel
