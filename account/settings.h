#pragma once
// Where the account server is and how to reach it, read from the client's settings file
// (zelluria.ini, INI format, beside the game data). The file holds the FTP password, so it is
// kept readable by its owner only; the password has no built-in value and is never logged.

#include <string>

namespace zel {

inline constexpr const char* kSettingsFileName = "zelluria.ini";

enum class OfflineMode {
    Auto, // offline when the machine's own address is 127.0.0.1
    Yes,
    No,
};

struct AccountSettings {
    std::string SiteBaseAddress = "http://127.0.0.1:8021/"; // ends in "/"; the remote name follows
    // The web pages screen's three pages. Empty means the game's own site, served by the account
    // server beside the account files, so that moving the site moves the pages too: home is
    // SiteBaseAddress without its final slash, chat and forum are its "site/chat" and
    // "site/forum". HomePage(), ChatPage() and ForumPage() give the address to open either way.
    std::string HomePageAddress;
    std::string ChatPageAddress;
    std::string ForumPageAddress;
    std::string FtpHost = "127.0.0.1";
    int FtpPort = 21;
    std::string FtpUser = "korvo";
    std::string FtpPassword; // no built-in value: set by whoever runs the account server
    OfflineMode Offline = OfflineMode::Auto;
    // Upper bound for any one connect, download or upload, so a silent server cannot freeze
    // the client (every transfer runs on the user-interface thread).
    int TransferTimeoutMs = 15000;
    // Upper bound for opening one connection: a server that is down or silent is reported
    // after this, not after the whole transfer timeout.
    int ConnectTimeoutMs = 4000;

    std::string HomePage() const;
    std::string ChatPage() const;
    std::string ForumPage() const;
};

// Reads the account settings from an INI file; keys that are missing keep their defaults.
// A missing file is created with the defaults so the player can see what to fill in. The
// file's permissions are narrowed to the owner (0600) whenever it is read or written.
AccountSettings LoadAccountSettings(const std::string& fileName = kSettingsFileName);

// Writes the account settings into the INI file, keeping any other keys it holds.
void SaveAccountSettings(const AccountSettings& settings, const std::string& fileName = kSettingsFileName);

} // namespace zel
