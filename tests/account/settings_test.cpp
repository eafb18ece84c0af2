// The account settings file: defaults, owner-only permissions, and other keys left alone.

#include "account/settings.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zel {
namespace {

using test::TempWorkDir;
namespace fs = std::filesystem;

// Masks out everything but the nine read, write and execute bits, so the checks compare plain
// modes such as owner read and write only.
fs::perms Perms(const char* name) {
    return fs::status(name).permissions() & fs::perms::all;
}

// A missing settings file is created with the defaults and can be read and written by its owner
// alone.
TEST(AccountSettingsFile, MissingFileIsCreatedOwnerOnlyWithDefaultsAndNoPassword) {
    TempWorkDir dir;
    const AccountSettings s = LoadAccountSettings();
    EXPECT_EQ(s.FtpUser, "korvo");
    EXPECT_EQ(s.FtpPort, 21);
    EXPECT_EQ(s.FtpPassword, "");
    EXPECT_EQ(s.Offline, OfflineMode::Auto);
    ASSERT_TRUE(fs::exists("zelluria.ini"));
    EXPECT_EQ(Perms("zelluria.ini"), fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = TempWorkDir::ReadRaw("zelluria.ini");
    // The password key is written even while empty.
    EXPECT_NE(text.find("FtpPassword="), std::string::npos);
}

TEST(AccountSettingsFile, ReadsValuesNarrowsPermissionsAndKeepsOtherKeys) {
    TempWorkDir dir;
    TempWorkDir::WriteRaw("zelluria.ini", "[General]\nSiteBaseAddress=http://127.0.0.1:8080/\nFtpHost=localhost\n"
                                          "FtpPort=2121\nFtpUser=guest\nFtpPassword=abcdef\nOffline=no\n"
                                          "TransferTimeoutMs=700\nDuelPort=241\n");
    // Group and others may read the file beforehand, so loading must narrow it back to owner-only.
    fs::permissions("zelluria.ini",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    AccountSettings s = LoadAccountSettings();
    EXPECT_EQ(Perms("zelluria.ini"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(s.SiteBaseAddress, "http://127.0.0.1:8080/");
    EXPECT_EQ(s.FtpHost, "localhost");
    EXPECT_EQ(s.FtpPort, 2121);
    EXPECT_EQ(s.FtpUser, "guest");
    EXPECT_EQ(s.FtpPassword, "abcdef");
    EXPECT_EQ(s.Offline, OfflineMode::No);
    EXPECT_EQ(s.TransferTimeoutMs, 700);

    s.Offline = OfflineMode::Yes;
    SaveAccountSettings(s);
    EXPECT_EQ(LoadAccountSettings().Offline, OfflineMode::Yes);
    // DuelPort is not a field of AccountSettings, yet it survives a save.
    EXPECT_NE(TempWorkDir::ReadRaw("zelluria.ini").find("DuelPort=241"), std::string::npos);
    EXPECT_EQ(Perms("zelluria.ini"), fs::perms::owner_read | fs::perms::owner_write);
}

// HomePage is the site address without its trailing slash. The chat and forum pages append
// "/site/chat" and "/site/forum", unless their own address is set.
TEST(AccountSettingsFile, WebPagesDefaultToTheSiteAndFollowItUntilSetThemselves) {
    TempWorkDir dir;
    struct Case {
        const char* file;
        const char* home;
        const char* chat;
        const char* forum;
    };
    // In the third case the set addresses are used exactly as written, trailing slash included. In
    // the fourth, an empty ChatPageAddress counts as unset.
    const Case cases[] = {
        {"[General]\nSiteBaseAddress=http://example.org:8080/\n", "http://example.org:8080",
         "http://example.org:8080/site/chat", "http://example.org:8080/site/forum"},
        {"[General]\nSiteBaseAddress=http://example.org/game\n", "http://example.org/game",
         "http://example.org/game/site/chat", "http://example.org/game/site/forum"},
        {"[General]\nSiteBaseAddress=http://example.org/\nHomePageAddress=http://home.example/\n"
         "ChatPageAddress=http://chat.example/room?id=7\nForumPageAddress=http://book.example/?book=z\n",
         "http://home.example/", "http://chat.example/room?id=7", "http://book.example/?book=z"},
        {"[General]\nSiteBaseAddress=http://example.org/\nChatPageAddress=\n", "http://example.org",
         "http://example.org/site/chat", "http://example.org/site/forum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempWorkDir::WriteRaw("zelluria.ini", c.file);
        const AccountSettings s = LoadAccountSettings();
        EXPECT_EQ(s.HomePage(), c.home);
        EXPECT_EQ(s.ChatPage(), c.chat);
        EXPECT_EQ(s.ForumPage(), c.forum);
    }

    // Left to the site, the pages stay out of the file and move with the site.
    TempWorkDir::WriteRaw("zelluria.ini", "[General]\nSiteBaseAddress=http://127.0.0.1:4000/\n");
    AccountSettings s = LoadAccountSettings();
    SaveAccountSettings(s);
    // Pages left to the site are not written as keys, so they follow later changes of the site
    // address.
    EXPECT_EQ(TempWorkDir::ReadRaw("zelluria.ini").find("PageAddress"), std::string::npos);
    s.SiteBaseAddress = "http://127.0.0.1:5000/";
    // Only the forum is set. After the move it keeps its own address, while home and chat follow
    // the new site.
    s.ForumPageAddress = "http://book.example/?book=z";
    SaveAccountSettings(s);
    const AccountSettings moved = LoadAccountSettings();
    EXPECT_EQ(moved.HomePage(), "http://127.0.0.1:5000");
    EXPECT_EQ(moved.ChatPage(), "http://127.0.0.1:5000/site/chat");
    EXPECT_EQ(moved.ForumPage(), "http://book.example/?book=z");

    // Without any file, the pages come from the built-in site address.
    const AccountSettings fresh;
    EXPECT_EQ(fresh.HomePage(), "http://127.0.0.1:8021");
    EXPECT_EQ(fresh.ChatPage(), "http://127.0.0.1:8021/site/chat");
}

} // namespace
} // namespace zel
