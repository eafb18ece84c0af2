// Loads, saves and the two FTP connections against the real local account server
// (tools/accountserver): byte-exact round trips, offline mode, and the failures a player meets.

#include "account/accountkey.h"
#include "account/login.h"
#include "account/profilefiles.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "core/error.h"
#include "testing/accountserver.h"
#include "testing/textcheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zel {
namespace {

using test::Crlf;
using test::ErrorOf;
using test::LocalAccountServer;
using test::SilentListener;
using test::TempWorkDir;

// "Иван Грозный", a name with a space and Cyrillic letters, and "пароль 7".
const std::string kCyrillicName = "\xc8\xe2\xe0\xed \xc3\xf0\xee\xe7\xed\xfb\xe9";
const std::string kCyrillicPassword = "\xef\xe0\xf0\xee\xeb\xfc 7";

// Fixture giving each test a fresh work directory, a local account server storing under its
// "store" folder, and a session built from that server's settings. Members are initialised in
// declaration order, so dir must precede server and server must precede session, since each is
// built from the one before.
class AccountServerTest : public ::testing::Test {
  protected:
    AccountServerTest() {
        // Every title and connect error is appended in order, so tests can check both the exact
        // sequence and the count of what a player would see.
        session.OnTitle = [this](const std::string& t) { titles.push_back(t); };
        session.OnConnectError = [this](const std::string& t) { connectErrors.push_back(t); };
    }

    // Puts a whole account on the server, as registration would leave it.
    void SeedAccount(const std::string& key, const TProfile& profile) {
        // The remote names are the account key (name immediately followed by password, as
        // "UserUser" for User/User) plus p.txt, k.txt or i.txt, each with CRLF line ends. The deck
        // is the Builder starting deck and the inventory file holds the single line ";".
        server.PutStored(key + "p.txt", Crlf(ProfileLines(profile)));
        server.PutStored(key + "k.txt", Crlf(DeckLines(StartingDeck(PlayerClass::Builder))));
        server.PutStored(key + "i.txt", ";\r\n");
    }

    // A one-line karti.txt is written first, and the callback passed to LogIn counts each time the
    // town is shown, so a test can tell whether login got all the way through.
    void LogInAs(GameState& g, const std::string& name, const std::string& password) {
        TempWorkDir::WriteRaw("karti.txt", "Miners\r\n");
        LogIn(g, session, name, password, [this] { ++townShown; });
    }

    // Removed when the fixture ends, along with the store folder and every local profile, deck and
    // inventory file.
    TempWorkDir dir;
    LocalAccountServer server{dir.Path() / "store"};
    AccountSession session{server.Settings()};
    std::vector<std::string> titles;
    std::vector<std::string> connectErrors;
    // Stays 0 when login fails before the town.
    int townShown = 0;
};

// After login, loads, edits and the three saves, each local file and its stored copy must equal
// the same expected bytes. The local copies are then deleted and reloaded, so the second
// comparison proves the loads fetched from the server and rewrote the local files.
TEST_F(AccountServerTest, SaveAndLoadRoundTripsAreByteExactOnTheServerAndLocally) {
    SeedAccount("Name", StartingProfile());
    ASSERT_TRUE(ConnectServer(session));
    GameState g;
    LogInAs(g, "Name", "");
    LoadDeck(g, session);
    LoadInventory(g, session);

    // A negative amount of money and a non-ASCII photo name check that the profile text keeps sign
    // and raw bytes.
    g.Profile.Money = -40;
    g.Profile.Wins = 12;
    g.Profile.BaseStats.Vampirism2Growth = 3;
    g.Profile.Photo = "\xf4\xee\xf2\xee.bmp";
    g.Deck[0] = "Pearl of Wisdom";
    // An emptied deck slot must survive the round trip as an empty slot.
    g.Deck[19] = "";
    // Only the first three inventory slots are filled. The expected inventory text lists just
    // those three lines, so empty slots add no lines to the file.
    g.Inventory = {};
    g.Inventory[0] = "RedBook";
    g.Inventory[1] = "Magik Kristal";
    // The seeded empty inventory file is ";\r\n" too, so an item literally named ";" must still
    // come back as an item.
    g.Inventory[2] = ";";
    SaveDeck(g, session);
    SaveInventory(g, session);
    SaveProfile(g, session);

    // Pairs each local file name with its stored name for the key "Name".
    const std::pair<const char*, std::string> files[] = {
        {"profil.txt", "Namep.txt"}, {"koloda.txt", "Namek.txt"}, {"inventar.txt", "Namei.txt"}};
    const std::string expected[] = {Crlf(ProfileLines(g.Profile)), Crlf(DeckLines(g.Deck)),
                                    "RedBook\r\nMagik Kristal\r\n;\r\n"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TempWorkDir::ReadRaw(files[i].first), expected[i]) << files[i].first;
        EXPECT_EQ(server.ReadStored(files[i].second), expected[i]) << files[i].second;
        // Deleting the local copy means the loads below must recreate it.
        std::filesystem::remove(files[i].first);
    }

    // A fresh state, so every compared field can only come from the loads.
    GameState back;
    LoadProfile(back, session);
    LoadDeck(back, session);
    LoadInventory(back, session);
    EXPECT_EQ(back.Profile, g.Profile);
    EXPECT_EQ(back.Deck, g.Deck);
    EXPECT_EQ(back.Inventory, g.Inventory);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TempWorkDir::ReadRaw(files[i].first), expected[i]) << files[i].first;
    }
}

// 7 and 256 share no factor, so (i * 7) % 256 runs through all 256 byte values, including 0, CR
// and LF, within the 5000 bytes. For example, i = 37 gives 259 % 256 = 3.
TEST_F(AccountServerTest, DownloadKeepsEveryByteReadInPiecesAndEmptyBodies) {
    std::string binary;
    for (int i = 0; i < 5000; ++i) {
        binary += static_cast<char>((i * 7) % 256);
    }
    server.PutStored("big.bin", binary);
    server.PutStored("empty.bin", "");
    EXPECT_TRUE(DownloadToFile(session, session.DownloadAddress("big.bin"), "big.bin"));
    EXPECT_EQ(TempWorkDir::ReadRaw("big.bin"), binary);
    // The old contents prove an empty body truncates the file to nothing rather than leaving it as
    // it was or deleting it.
    TempWorkDir::WriteRaw("empty.bin", "old");
    EXPECT_TRUE(DownloadToFile(session, session.DownloadAddress("empty.bin"), "empty.bin"));
    EXPECT_TRUE(std::filesystem::exists("empty.bin"));
    EXPECT_EQ(TempWorkDir::ReadRaw("empty.bin"), "");
}

TEST_F(AccountServerTest, NameWithSpaceAndCyrillicLettersWorksEndToEnd) {
    // The key joins name and password with no separator, so both spaces and all the non-ASCII
    // bytes reach the remote file name.
    const std::string key = kCyrillicName + kCyrillicPassword;
    SeedAccount(key, StartingProfile());
    ASSERT_TRUE(ConnectServer(session));
    GameState g;
    LogInAs(g, kCyrillicName, kCyrillicPassword);
    EXPECT_EQ(g.Profile, StartingProfile());
    g.Profile.Money = 77;
    SaveProfile(g, session);
    // The remote name is the key's bytes exactly, not an escaped or re-encoded form.
    EXPECT_EQ(server.ReadStored(key + "p.txt"), Crlf(ProfileLines(g.Profile)));
    GameState back;
    LoadProfile(back, session);
    EXPECT_EQ(back.Profile.Money, 77);
}

// Login succeeds without ConnectServer (the town is shown once), but saving needs the connections.
// The local profile is still written with the new money before the save fails, and the stored
// profile stays as seeded.
TEST_F(AccountServerTest, LogInWithoutConnectingWorksButTheFirstSaveFailsNotConnected) {
    SeedAccount("UserUser", StartingProfile());
    GameState g;
    LogInAs(g, "User", "User");
    EXPECT_EQ(townShown, 1);
    g.Profile.Money = 500;
    EXPECT_EQ(ErrorOf([&] { SaveProfile(g, session); }), kNotConnectedMessage);
    GameState local;
    ReadProfileFile(local);
    EXPECT_EQ(local.Profile.Money, 500);
    EXPECT_EQ(server.ReadStored("UserUserp.txt"), Crlf(ProfileLines(StartingProfile())));
}

// The seeded key is "Nameright", through adjacent literal concatenation, so "Name" with "wrong"
// looks up "Namewrong", which does not exist.
TEST_F(AccountServerTest, MissingAccountKeepsThePlayerOutAndTheLocalCopyAsItWas) {
    SeedAccount("Name"
                "right",
                StartingProfile());
    // Contents unlike any server profile, so any overwrite would show.
    const std::string localCopy = "1\r\n2\r\n";
    TempWorkDir::WriteRaw("profil.txt", localCopy);
    GameState g;
    EXPECT_EQ(ErrorOf([&] { LogInAs(g, "Name", "wrong"); }), kAccountNotFoundMessage);
    EXPECT_EQ(townShown, 0);
    EXPECT_EQ(TempWorkDir::ReadRaw("profil.txt"), localCopy);
    EXPECT_EQ(g.Profile, TProfile{});
    // Correcting the password and trying again lets the player in.
    LogInAs(g, "Name", "right");
    EXPECT_EQ(townShown, 1);
    EXPECT_EQ(g.Profile, StartingProfile());
}

// The server is gone before login, so the profile download must fail. The local file must keep its
// bytes, and no "profil.txt.part" file may be left behind.
TEST_F(AccountServerTest, ServerDownAtLogInGivesAClearErrorAndLeavesTheLocalCopy) {
    SeedAccount("Name", StartingProfile());
    ASSERT_EQ(server.Stop(), 0); // SIGTERM stops the server cleanly
    const std::string localCopy = Crlf(ProfileLines(StartingProfile()));
    TempWorkDir::WriteRaw("profil.txt", localCopy);
    GameState g;
    const std::string error = ErrorOf([&] { LogInAs(g, "Name", ""); });
    // Only the fixed prefix is compared, since the message continues past it; the whole message is
    // printed if the check fails.
    EXPECT_TRUE(error.starts_with(kCannotReachPrefix)) << error;
    EXPECT_EQ(townShown, 0);
    EXPECT_EQ(TempWorkDir::ReadRaw("profil.txt"), localCopy);
    EXPECT_FALSE(std::filesystem::exists("profil.txt.part"));
}

// The connections are opened before the server stops, so the save gets past the not-connected
// check and fails in the upload. The local file still holds the new wins.
TEST_F(AccountServerTest, ServerDownAtSaveGivesAClearErrorAndTheLocalCopyHoldsTheNewValues) {
    SeedAccount("Name", StartingProfile());
    ASSERT_TRUE(ConnectServer(session));
    GameState g;
    LogInAs(g, "Name", "");
    ASSERT_EQ(server.Stop(), 0);
    g.Profile.Wins = 3;
    const std::string error = ErrorOf([&] { SaveProfile(g, session); });
    EXPECT_TRUE(error.starts_with(kUploadFailedPrefix)) << error;
    GameState local;
    ReadProfileFile(local);
    EXPECT_EQ(local.Profile, g.Profile);
}

// A second ConnectServer returns false, adds exactly one connect error and no title, and leaves
// both existing connections open and usable for a later save.
TEST_F(AccountServerTest, ConnectServerTwiceReportsOnlyTheTransferConnectionAndKeepsBothOpen) {
    ASSERT_TRUE(ConnectServer(session));
    // The status connection's title comes first, then the transfer connection's.
    EXPECT_EQ(titles, (std::vector<std::string>{kTitleStatusConnected, kTitleTransferConnected}));
    EXPECT_TRUE(connectErrors.empty());

    EXPECT_FALSE(ConnectServer(session));
    EXPECT_EQ(connectErrors, std::vector<std::string>{kConnectFailedMessage});
    EXPECT_EQ(titles.size(), 2u);
    EXPECT_TRUE(session.StatusConnection().IsOpen());
    EXPECT_TRUE(session.TransferConnection().IsOpen());

    // The connection still carries uploads.
    SeedAccount("Name", StartingProfile());
    GameState g;
    LogInAs(g, "Name", "");
    g.Profile.Money = 1;
    SaveProfile(g, session);
    EXPECT_EQ(server.ReadStored("Namep.txt"), Crlf(ProfileLines(g.Profile)));

    // Disconnecting closes both connections and shows the status-disconnected title last.
    DisconnectServer(session);
    EXPECT_EQ(titles.back(), kTitleStatusDisconnected);
    EXPECT_FALSE(session.TransferConnection().IsOpen());
    EXPECT_FALSE(session.StatusConnection().IsOpen());
    const std::size_t shown = titles.size();
    DisconnectServer(session); // both closed: nothing changes, nothing shown
    EXPECT_EQ(titles.size(), shown);
    // After a disconnect, saving fails exactly as if the session had never connected.
    EXPECT_EQ(ErrorOf([&] { SaveProfile(g, session); }), kNotConnectedMessage);
}

// A failed first connection does not skip the second: two errors are reported, no title is shown,
// and the transfer connection stays closed.
TEST_F(AccountServerTest, WrongFtpPasswordCannotConnectEitherConnection) {
    AccountSettings settings = server.Settings();
    settings.FtpPassword = "wrong";
    session.SetSettings(settings);
    EXPECT_FALSE(ConnectServer(session));
    EXPECT_EQ(connectErrors, (std::vector<std::string>{kConnectFailedMessage, kConnectFailedMessage}));
    EXPECT_TRUE(titles.empty());
    EXPECT_FALSE(session.TransferConnection().IsOpen());
}

// The server drops idle connections after 0.5 s, and the 1.5 s sleep leaves three times that
// margin. The title callback is set only after ConnectServer, so the connect titles are not
// recorded and the first check expects nothing. SetAccount sets the key directly without a login.
TEST(AccountIdleDrop, DroppedStatusConnectionFiresItsEventAndTheNextUploadLogsInAgain) {
    TempWorkDir dir;
    LocalAccountServer server(dir.Path() / "store", {"--idle-timeout", "0.5"});
    AccountSession session(server.Settings());
    ASSERT_TRUE(ConnectServer(session));
    session.SetAccount("Name", "");
    GameState g;
    g.Profile = StartingProfile();
    std::vector<std::string> titles;
    session.OnTitle = [&titles](const std::string& t) { titles.push_back(t); };
    CheckStatusConnection(session);
    EXPECT_TRUE(titles.empty());                                  // still connected
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the server has dropped both connections

    // The check now finds the dropped connection and reports the disconnect exactly once. The save
    // afterwards still succeeds, so the upload opens a connection again by itself.
    CheckStatusConnection(session);
    EXPECT_EQ(titles, std::vector<std::string>{kTitleStatusDisconnected});
    EXPECT_FALSE(session.StatusConnection().IsOpen());
    SaveProfile(g, session);
    EXPECT_EQ(server.ReadStored("Namep.txt"), Crlf(ProfileLines(g.Profile)));
}

// The addresses use standard percent-encoding for '/', '.' and '\\', and one names a missing file.
// Each must throw and leave the existing copy.txt untouched.
TEST_F(AccountServerTest, StoreServesOnlyBareNamesOfItsFolder) {
    server.PutStored("Namep.txt", "1\r\n");
    TempWorkDir::WriteRaw("copy.txt", "kept");
    for (const char* address : {"..%2Fstore%2FNamep.txt", "%2E%2E", "a%5Cb", "missing.txt"}) {
        const std::string error =
            ErrorOf([&] { DownloadToFile(session, server.Settings().SiteBaseAddress + address, "copy.txt"); });
        // A download that returns without throwing fails this check.
        EXPECT_NE(error, "(no error)") << address;
        EXPECT_EQ(TempWorkDir::ReadRaw("copy.txt"), "kept") << address;
    }
}

// Offline saves succeed without ConnectServer, unlike the not-connected failure online. The loads
// return what the saves wrote, and the listener must never see a connection.
TEST(AccountOffline, OfflineTouchesNoNetworkAndWorksOnTheLocalCopies) {
    TempWorkDir dir;
    SilentListener listener;
    AccountSettings settings = listener.Settings();
    settings.Offline = OfflineMode::Yes;
    AccountSession session(settings);
    session.SetAccount("Name", "");
    ASSERT_TRUE(IsOffline(session));

    GameState g;
    g.Profile = StartingProfile();
    g.Profile.Money = 41;
    g.Deck = StartingDeck(PlayerClass::Commander);
    // The same ";" item as in the online round trip, here through the local file only.
    g.Inventory[0] = ";";
    SaveProfile(g, session); // no ConnectServer: offline saves upload nothing
    SaveDeck(g, session);
    SaveInventory(g, session);
    GameState back;
    LoadProfile(back, session);
    LoadDeck(back, session);
    LoadInventory(back, session);
    EXPECT_EQ(back.Profile, g.Profile);
    EXPECT_EQ(back.Deck, g.Deck);
    EXPECT_EQ(back.Inventory, g.Inventory);
    EXPECT_FALSE(listener.Touched());
}

// The 300 passed to Settings is the transfer timeout, 0.3 s by the count below. The listener never
// answers, so the login download and both connections each wait for that timeout.
TEST(AccountTimeout, SilentServerFailsWithinTheTransferTimeout) {
    TempWorkDir dir;
    SilentListener listener;
    AccountSession session(listener.Settings(300));
    std::vector<std::string> errors;
    session.OnConnectError = [&errors](const std::string& t) { errors.push_back(t); };
    TempWorkDir::WriteRaw("profil.txt", "kept\r\n");
    GameState g;

    const auto start = std::chrono::steady_clock::now();
    // No town callback, since login must fail before the town. The error list collects connect
    // errors from both calls, and exactly two are expected.
    const std::string error = ErrorOf([&] { LogIn(g, session, "Name", "", nullptr); });
    EXPECT_FALSE(ConnectServer(session));
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(error.starts_with(kCannotReachPrefix)) << error;
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(TempWorkDir::ReadRaw("profil.txt"), "kept\r\n");
    // Three transfers of 0.3 s each: far below a frozen client, with room for a slow machine.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

// Each key holds a path separator, "..", a backslash, or a CR or LF that would put a second
// command line after the name. Login, registration and a direct load must all refuse before any
// network use, so the listener stays untouched and no local profile appears.
TEST(AccountKeyCheck, UnsafeKeysAreRefusedBeforeAnyTransfer) {
    TempWorkDir dir;
    SilentListener listener;
    AccountSession session(listener.Settings(300));
    const std::pair<std::string, std::string> keys[] = {
        {"a/b", ""}, {"Name", "../x"}, {"Name", "p\\w"}, {"Name\r\nDELE x", ""}, {"Name", "pw\n"},
    };
    for (const auto& [name, password] : keys) {
        SCOPED_TRACE(name + password);
        GameState g;
        EXPECT_EQ(ErrorOf([&] { LogIn(g, session, name, password, nullptr); }), kUnsafeKeyMessage);
        RegistrationForm form;
        form.Nickname = "Name";
        // For an empty password the form uses "/", so the registration attempt always carries a
        // character that must be refused; for example {"a/b", ""} registers "Name" with "/".
        form.Password = password.empty() ? "/" : password;
        EXPECT_EQ(ErrorOf([&] { Register(session, form); }), kUnsafeKeyMessage);
        // A key set some other way is refused by the operations themselves too.
        session.SetAccount(name, password);
        EXPECT_EQ(ErrorOf([&] { LoadProfile(g, session); }), kUnsafeKeyMessage);
    }
    EXPECT_FALSE(listener.Touched());
    // No refused key got as far as writing a local file.
    EXPECT_FALSE(std::filesystem::exists("profil.txt"));
}

} // namespace
} // namespace zel
