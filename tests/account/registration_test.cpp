// Registration against the real local account server: the files a new account gets, the
// nickname rule, refusing an existing account, and log-in afterwards.

#include "account/accountkey.h"
#include "account/login.h"
#include "account/profilefiles.h"
#include "account/registration.h"
#include "account/settings.h"
#include "core/error.h"
#include "testing/accountserver.h"
#include "testing/textcheck.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zel {
namespace {

using test::Crlf;
using test::ErrorOf;
using test::LocalAccountServer;
using test::SilentListener;
using test::TempWorkDir;

// Every new account gets this profile whatever its class: 22 CRLF lines ending in the photo name.
const char* const kStartingProfileBytes =
    "30\r\n0\r\n0\r\n20\r\n6\r\n6\r\n6\r\n0\r\n0\r\n0\r\n2\r\n2\r\n2\r\n0\r\n0\r\n"
    "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\nfoto1.bmp\r\n";

// Members are built in declaration order, and that order is needed: the server stores under a
// folder inside dir, and the session takes the server's settings.
class RegistrationTest : public ::testing::Test {
  protected:
    RegistrationTest() {
        // Every title the session reports is kept. Tests can then check the last one, and check
        // that a refused registration adds none.
        session.OnTitle = [this](const std::string& t) { titles.push_back(t); };
    }

    // Only nickname, password and class vary between tests; the other form fields are fixed.
    static RegistrationForm Form(const std::string& nickname, const std::string& password, PlayerClass c) {
        RegistrationForm f;
        f.FirstName = "\xc8\xe2\xe0\xed"; // "Иван"
        f.Surname = "XMan";
        f.Email = "ivan@example.org";
        f.Nickname = nickname;
        f.Password = password;
        f.Class = c;
        return f;
    }

    // Lists only regular files in the working folder, so the server's "store" folder is left out.
    // Registration must leave no local copy behind once its records are uploaded.
    std::vector<std::string> LocalFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            if (e.is_regular_file()) {
                names.push_back(e.path().filename().string());
            }
        }
        return names;
    }

    TempWorkDir dir;
    LocalAccountServer server{dir.Path() / "store"};
    AccountSession session{server.Settings()};
    std::vector<std::string> titles;
};

TEST_F(RegistrationTest, RegisterThenLogInWithTheSameNicknameAndPassword) {
    ASSERT_TRUE(ConnectServer(session));
    // "пароль 7": the password may hold a space and Cyrillic letters.
    const std::string password = "\xef\xe0\xf0\xee\xeb\xfc 7";
    Register(session, Form("Ivan_1", password, PlayerClass::Commander));

    // The account key is the nickname and password joined with no separator. Records are stored as
    // the key plus "p.txt", "i.txt" or "k.txt", while the name file uses the nickname alone plus
    // "n.txt".
    const std::string key = "Ivan_1" + password;
    EXPECT_EQ(server.ReadStored(key + "p.txt"), kStartingProfileBytes);
    EXPECT_EQ(server.ReadStored(key + "i.txt"), ";\r\n");
    EXPECT_EQ(server.ReadStored(key + "k.txt"), Crlf(DeckLines(StartingDeck(PlayerClass::Commander))));
    EXPECT_EQ(server.ReadStored("Ivan_1n.txt"), "\xc8\xe2\xe0\xed\r\nXMan\r\nivan@example.org\r\nIvan_1\r\n\r\n\r\n");
    // The streamed message is built only when the check fails, so front() is only called on a
    // non-empty list.
    EXPECT_TRUE(LocalFiles().empty()) << LocalFiles().front();
    EXPECT_EQ(titles.back(), kTitleRegistered);

    // The log-in reads this file into CardTexts once the town shows; the check below relies on it.
    TempWorkDir::WriteRaw("karti.txt", "Miners\r\n");
    GameState g;
    bool inTown = false;
    LogIn(g, session, "Ivan_1", password, [&inTown] { inTown = true; });
    EXPECT_TRUE(inTown);
    EXPECT_EQ(g.Profile, StartingProfile());
    EXPECT_EQ(g.CardTexts[0].Line(1), "Miners");
    LoadDeck(g, session);
    LoadInventory(g, session);
    EXPECT_EQ(g.Deck, StartingDeck(PlayerClass::Commander));
    EXPECT_EQ(g.Inventory[0], ";");
}

// With an empty nickname the key is the password alone, so "solo" gives "solop.txt" and the name
// file is just "n.txt".
TEST_F(RegistrationTest, ClassDecidesTheDeckOnlyAndAnEmptyNicknameIsAllowed) {
    ASSERT_TRUE(ConnectServer(session));
    Register(session, Form("", "solo", PlayerClass::Builder));
    EXPECT_EQ(server.ReadStored("solok.txt"), Crlf(DeckLines(StartingDeck(PlayerClass::Builder))));
    EXPECT_EQ(server.ReadStored("solop.txt"), kStartingProfileBytes);
    EXPECT_EQ(server.ReadStored("soloi.txt"), ";\r\n");
    EXPECT_TRUE(server.HasStored("n.txt"));
    // Spot checks that the two classes' starting decks differ.
    EXPECT_EQ(StartingDeck(PlayerClass::Builder)[12], "Pearl of Wisdom");
    EXPECT_EQ(StartingDeck(PlayerClass::Commander)[10], "GoblinRevolution");
}

TEST_F(RegistrationTest, ExistingAccountIsRefusedAndNotOverwritten) {
    ASSERT_TRUE(ConnectServer(session));
    Register(session, Form("Taken", "pw", PlayerClass::Builder));
    server.PutStored("Takenpwp.txt", "999\r\n"); // the owner has played since
    const std::size_t titlesBefore = titles.size();

    // The same key is refused with kAccountExistsMessage. The stored profile and the Builder deck
    // stay as they were instead of being replaced by the Commander's.
    EXPECT_EQ(ErrorOf([&] { Register(session, Form("Taken", "pw", PlayerClass::Commander)); }), kAccountExistsMessage);
    EXPECT_EQ(server.ReadStored("Takenpwp.txt"), "999\r\n");
    EXPECT_EQ(server.ReadStored("Takenpwk.txt"), Crlf(DeckLines(StartingDeck(PlayerClass::Builder))));
    EXPECT_EQ(titles.size(), titlesBefore);
    EXPECT_TRUE(LocalFiles().empty());
    // Same nickname, other password: another account.
    Register(session, Form("Taken", "other", PlayerClass::Commander));
    EXPECT_EQ(server.ReadStored("Takenotherp.txt"), kStartingProfileBytes);
}

// Registration writes a record to a local file before uploading it and removes the file
// afterwards. Without a connection the first upload, the profile, fails and its local file stays.
TEST_F(RegistrationTest, WithoutConnectingTheFirstUploadFailsAndLeavesItsLocalFile) {
    EXPECT_EQ(ErrorOf([&] { Register(session, Form("Late", "pw", PlayerClass::Builder)); }), kNotConnectedMessage);
    EXPECT_EQ(LocalFiles(), std::vector<std::string>{"Latepwp.txt"});
    EXPECT_EQ(TempWorkDir::ReadRaw("Latepwp.txt"), kStartingProfileBytes);
    EXPECT_FALSE(server.HasStored("Latepwp.txt"));
    EXPECT_TRUE(titles.empty());
    // Connecting and pressing again finishes it.
    ASSERT_TRUE(ConnectServer(session));
    // Registering again once connected completes it and removes the leftover local file.
    Register(session, Form("Late", "pw", PlayerClass::Builder));
    EXPECT_TRUE(server.HasStored("Latepwk.txt"));
    EXPECT_TRUE(LocalFiles().empty());
}

TEST(RegistrationPlay, ClientSettingsWrittenByTheServerLetANewPlayerRegisterAndLogIn) {
    TempWorkDir dir;
    // A DuelPort key already in the file must survive the server writing its client settings
    // there.
    TempWorkDir::WriteRaw("zelluria.ini", "[General]\nDuelPort=2410\n");
    // With --client-settings the server writes its own ports and the test FTP password into the
    // given file. LoadAccountSettings then reads that file from the working folder.
    LocalAccountServer server(dir.Path() / "store", {"--client-settings", (dir.Path() / "zelluria.ini").string()});
    const AccountSettings settings = LoadAccountSettings();
    EXPECT_EQ(settings.FtpPort, server.FtpPort());
    EXPECT_EQ(settings.FtpPassword, test::kFtpTestPassword);
    EXPECT_EQ(settings.Offline, OfflineMode::No);
    const std::string site = "http://127.0.0.1:" + std::to_string(server.HttpPort());
    EXPECT_EQ(settings.HomePage(), site);
    EXPECT_EQ(settings.ChatPage(), site + "/site/chat");
    EXPECT_EQ(settings.ForumPage(), site + "/site/forum");
    EXPECT_NE(TempWorkDir::ReadRaw("zelluria.ini").find("DuelPort=2410"), std::string::npos);

    AccountSession session(settings);
    ASSERT_TRUE(ConnectServer(session));
    RegistrationForm form;
    form.Nickname = "nikname";
    form.Password = "pw";
    Register(session, form);
    TempWorkDir::WriteRaw("karti.txt", "Miners\r\n");
    GameState g;
    // The town callback may be null.
    LogIn(g, session, "nikname", "pw", nullptr);
    EXPECT_EQ(g.Profile, StartingProfile());
}

// A nickname is valid when empty, or when it starts with an ASCII letter or underscore followed by
// ASCII letters, digits or underscores. Spaces, dots, dashes and non-ASCII bytes are refused.
TEST(RegistrationRules, NicknameMustBeEmptyOrAnIdentifierBeforeAnythingIsWritten) {
    TempWorkDir dir;
    SilentListener listener;
    // The argument is the transfer timeout in milliseconds. The listener only has to record
    // whether anything connected.
    AccountSession session(listener.Settings(300));
    struct Case {
        std::string nickname;
        bool valid;
    };
    const Case cases[] = {
        {"", true},     {"nikname", true},           {"_x", true},       {"Ivan_1", true}, {"1abc", false},
        {"a b", false}, {"\xc8\xe2\xe0\xed", false}, {"Iv\xe0n", false}, {"a-b", false},   {"a.b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidIdentifier(c.nickname), c.valid) << c.nickname;
        if (!c.valid) {
            RegistrationForm form;
            form.Nickname = c.nickname;
            EXPECT_EQ(ErrorOf([&] { Register(session, form); }),
                      "''" + c.nickname + "'' is not a valid component name");
        }
    }
    // The nickname check comes before any connection or file write: nothing reached the listener
    // and the working folder is still empty.
    EXPECT_FALSE(listener.Touched());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A key is refused when one of its derived file names would be one of the game's own local files.
TEST(RegistrationRules, KeyWhoseFilesWouldReplaceTheGamesOwnFilesIsRefused) {
    TempWorkDir dir;
    SilentListener listener;
    AccountSession session(listener.Settings(300));
    TempWorkDir::WriteRaw("karti.txt", "card texts\r\n");
    RegistrationForm form;
    form.Nickname = "kar";
    form.Password = "t"; // "kar" + "t" + "i.txt" is "karti.txt"
    EXPECT_EQ(ErrorOf([&] { Register(session, form); }), kUnsafeKeyMessage);
    // The game's card text file must be left as it was.
    EXPECT_EQ(TempWorkDir::ReadRaw("karti.txt"), "card texts\r\n");
    EXPECT_FALSE(listener.Touched());
}

} // namespace
} // namespace zel
