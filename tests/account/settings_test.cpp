// The account settings file: defaults, owner-only permissions, and other keys left alone.

#include "account/settings.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zel {
namespace {

using test::TempWorkDir;
namespace fs = std::filesystem;

fs::perms Perms(const char* name) {
    return fs::status(name).permissions() & fs::perms::all;
}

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
    EXPECT_NE(text.find("FtpPassword="), std::string::npos);
}

TEST(AccountSettingsFile, ReadsValuesNarrowsPermissionsAndKeepsOtherKeys) {
    TempWorkDir dir;
    TempWorkDir::WriteRaw("zelluria.ini", "[General]\nSiteBaseAddress=http://127.0.0.1:8080/\nFtpHost=localhost\n"
                                          "FtpPort=2121\nFtpUser=guest\nFtpPassword=abcdef\nOffline=no\n"
                                          "TransferTimeoutMs=700\nDuelPort=241\n");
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
    EXPECT_NE(TempWorkDir::ReadRaw("zelluria.ini").find("DuelPort=241"), std::string::npos);
    EXPECT_EQ(Perms("zelluria.ini"), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
} // namespace zel
