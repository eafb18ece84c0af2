// The account transfer against the servers a real deployment would use: vsftpd for the
// uploads of the shared FTP account, which may only store files, and nginx for the downloads.

#include "account/login.h"
#include "account/profilefiles.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "testing/productionservers.h"
#include "testing/textcheck.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::Crlf;
using test::ErrorOf;
using test::FtpDialog;
using test::ProductionAccountServer;
using test::TempWorkDir;

// "Иван Грозный" and "пароль 7": a space and Cyrillic letters in the names on both servers.
const std::string kCyrillicName = "\xc8\xe2\xe0\xed \xc3\xf0\xee\xe7\xed\xfb\xe9";
const std::string kCyrillicPassword = "\xef\xe0\xf0\xee\xeb\xfc 7";

// Each test gets its own working directory, its own vsftpd and nginx under its servers folder, and
// an AccountSession built from their settings.
class ProductionServers : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skips when the test is not run as root, or when a server program or user tool is
        // missing.
        if (const std::string reason = ProductionAccountServer::Unavailable(); !reason.empty()) {
            GTEST_SKIP() << "vsftpd and nginx tests skipped: " << reason;
        }
        server = std::make_unique<ProductionAccountServer>(dir.Path() / "servers");
        ASSERT_TRUE(server->Started()) << "vsftpd or nginx did not start; see " << (dir.Path() / "servers").string();
        session = std::make_unique<AccountSession>(server->Settings());
        TempWorkDir::WriteRaw("karti.txt", "Miners\r\n");
    }

    // Puts profile, deck and inventory files for the key on the server, owned by the FTP user as
    // earlier uploads would be, so that saves may replace them.
    void SeedAccount(const std::string& key) {
        server->PutStored(key + "p.txt", Crlf(ProfileLines(StartingProfile())));
        server->PutStored(key + "k.txt", Crlf(DeckLines(StartingDeck(PlayerClass::Builder))));
        server->PutStored(key + "i.txt", ";\r\n");
    }

    // Declared before server, so the folder exists when the servers start and is removed only
    // after they stop and the user is deleted.
    TempWorkDir dir;
    std::unique_ptr<ProductionAccountServer> server;
    std::unique_ptr<AccountSession> session;
};

TEST_F(ProductionServers, SavesAndLoadsRoundTripByteExactUnderPlainAndCyrillicNames) {
    // The same round trip runs under two names; the remote files are named from name plus
    // password, e.g. Name and pw give Namepwp.txt.
    for (const auto& [name, password] : {std::pair<std::string, std::string>{"Name", "pw"},
                                         std::pair<std::string, std::string>{kCyrillicName, kCyrillicPassword}}) {
        SCOPED_TRACE(name);
        const std::string key = name + password;
        SeedAccount(key);
        // The connection opened in the first pass is reused in the second.
        if (!session->TransferConnection().IsOpen()) {
            ASSERT_TRUE(ConnectServer(*session));
        }
        GameState g;
        LogIn(g, *session, name, password, nullptr);
        LoadDeck(g, *session);
        LoadInventory(g, *session);
        EXPECT_EQ(g.Profile, StartingProfile());

        // Negative money, a non-ASCII photo name, a deck name with spaces and a one-character
        // inventory entry all have to survive the save.
        g.Profile.Money = -40;
        g.Profile.Photo = "\xf4\xee\xf2\xee.bmp";
        g.Deck[0] = "Pearl of Wisdom";
        g.Inventory = {};
        g.Inventory[0] = "RedBook";
        g.Inventory[1] = ";";
        SaveRecords(g, *session, {AccountRecord::Deck, AccountRecord::Inventory, AccountRecord::Profile});
        EXPECT_TRUE(PendingRecords(*session).empty());
        EXPECT_EQ(server->ReadStored(key + "p.txt"), Crlf(ProfileLines(g.Profile)));
        EXPECT_EQ(server->ReadStored(key + "k.txt"), Crlf(DeckLines(g.Deck)));
        EXPECT_EQ(server->ReadStored(key + "i.txt"), "RedBook\r\n;\r\n");

        // A fresh state loaded back through the download address must equal what was saved, so
        // both directions keep every byte.
        GameState back;
        LoadProfile(back, *session);
        LoadDeck(back, *session);
        LoadInventory(back, *session);
        EXPECT_EQ(back.Profile, g.Profile);
        EXPECT_EQ(back.Deck, g.Deck);
        EXPECT_EQ(back.Inventory, g.Inventory);
    }
}

TEST_F(ProductionServers, AMissingAccountAndARefusedStoreSayWhy) {
    GameState g;
    // No files were seeded for this key, so login reports the account as missing.
    EXPECT_EQ(ErrorOf([&] { LogIn(g, *session, "Nobody", "", nullptr); }), kAccountNotFoundMessage);

    SeedAccount("Name");
    ASSERT_TRUE(ConnectServer(*session));
    session->SetAccount("Name", "");
    // A folder now stands where the profile file was, so the store is refused with FTP code 553
    // and the profile stays pending.
    std::filesystem::remove(server->Root() / "Namep.txt");
    std::filesystem::create_directory(server->Root() / "Namep.txt");
    g.Profile = StartingProfile();
    const std::string error = ErrorOf([&] { SaveProfile(g, *session); });
    EXPECT_TRUE(error.starts_with(std::string(kUploadFailedPrefix) + "553")) << error;
    EXPECT_EQ(PendingRecords(*session), std::vector<AccountRecord>{AccountRecord::Profile});
}

TEST_F(ProductionServers, TheSharedAccountMayStoreButNotListReadDeleteOrRename) {
    SeedAccount("Name");
    FtpDialog ftp(server->FtpPort());
    ASSERT_TRUE(ftp.Greeting().starts_with("220")) << ftp.Greeting();
    // Logs in with the fixture's throw-away user over a bare control connection, without libcurl.
    ASSERT_TRUE(ftp.Send("USER " + server->User()).starts_with("331"));
    const std::string pass = ftp.Send("PASS " + server->Password());
    ASSERT_TRUE(pass.starts_with("230")) << pass;
    // Every command outside the configured allowed list must get a reply starting with 5.
    for (const char* command : {"LIST", "NLST", "RETR Namep.txt", "SIZE Namep.txt", "DELE Namep.txt", "RNFR Namep.txt",
                                "CWD /", "MKD x", "STAT ."}) {
        const std::string reply = ftp.Send(command);
        EXPECT_TRUE(reply.starts_with("5")) << command << ": " << reply;
    }
    // The profile file still starts as seeded, so neither DELE nor RNFR took effect.
    EXPECT_TRUE(server->ReadStored("Namep.txt").starts_with("30\r\n"));
}

} // namespace
} // namespace zel
