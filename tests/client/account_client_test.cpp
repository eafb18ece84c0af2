// Whole clients against the real local account server of tools/: registration on the
// registration screen, log-in on the login screen, and a duel's start and outcome loading and
// saving the account, all through the screens and the account wiring of the program.

#include <cstdlib>
#include <filesystem>
#include <string>

// The account server script beside this source; the fixture below starts it.
static const std::string kAccountServerScript =
    (std::filesystem::path(__FILE__).parent_path() / "../../tools/accountserver/serve.py").lexically_normal().string();
#define ZELLURIA_ACCOUNT_SERVER kAccountServerScript.c_str()

#include "../screens/support.h"
#include "testing/accountserver.h"

#include "account/accountkey.h"
#include "account/profilefiles.h"
#include "account/registration.h"
#include "app/accountwiring.h"
#include "battle/cards.h"
#include "battle/turncycle.h"
#include "core/cp1251.h"
#include "screens/FerstWindow.h"
#include "screens/gorod.h"
#include "screens/registr.h"
#include "ui/controls.h"
#include "ui/text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace zel {
namespace {

std::string Utf8(const char* text) {
    return Cp1251FromUtf8(text);
}

TProfile WithMoney(int money) {
    TProfile p = StartingProfile();
    p.Money = money;
    return p;
}

std::string FileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// One client, its screens created after the account wiring as at start-up, with connect
// failures recorded instead of shown.
struct AccountClient {
    explicit AccountClient(const AccountSettings& settings) : wiring(client.screens, settings) {
        wiring.ShowConnectError = [this](const std::string& text) { connectErrors.push_back(text); };
        wiring.ShowRegistered = [this](const QString& text) { registeredNotes.push_back(text); };
        client.screens.SetEndProgram([] {});
        client.screens.CreateScreens();
    }

    void Register(const std::string& nickname, const std::string& password, bool commander = false) {
        TForm5& form = *client.screens.Form5;
        client.screens.Form3->BitBtn4->click(); // "Регистрация"
        form.Edit4->SetText(nickname);
        form.Edit5->SetText(password);
        form.Edit6->SetText(password);
        (commander ? form.RadioButton2 : form.RadioButton1)->setChecked(true);
        form.Button1->click();
    }

    void LogIn(const std::string& name, const std::string& password) {
        TForm3& login = *client.screens.Form3;
        login.Edit2->SetText(name);
        login.Edit3->SetText(password);
        login.BitBtn3->click(); // "Зайти"
    }

    bool InTown() const { return client.screens.Form6->isVisible() && !client.screens.Form3->isVisible(); }

    test::Client client;
    AccountWiring wiring;
    std::vector<std::string> connectErrors;
    std::vector<QString> registeredNotes;
};

// Saves a picture of a screen when ZEL_GRAB_DIR names a folder, for a person to look at.
void Grab(QWidget* widget, const char* name) {
    const QByteArray dir = qgetenv("ZEL_GRAB_DIR");
    if (!dir.isEmpty()) {
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
}

// The server's folder. Removed byte-wise: account names are Windows-1251 file names, which
// QDir cannot name in a UTF-8 locale.
struct StoreDir {
    StoreDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelluria-store-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~StoreDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

class AccountClientTest : public ::testing::Test {
  protected:
    test::WorkingDirectory dir;
    StoreDir store;
    test::LocalAccountServer server{store.path};
};

TEST_F(AccountClientTest, ARegisteredPlayerLogsInToTheTown) {
    AccountClient c(server.Settings());
    const ScreenSet& s = c.client.screens;
    EXPECT_EQ(s.Form3->ServerState->text(), QStringLiteral("Сервер: нет соединения"));
    s.Form3->BitBtn1->click(); // "Соедениться с сервером"
    EXPECT_TRUE(c.connectErrors.empty());
    EXPECT_EQ(s.Form5->windowTitle(), QStringLiteral("Соеденились с сервером"));
    EXPECT_EQ(s.Form3->ServerState->text(), QStringLiteral("Сервер: соединение открыто"));
    Grab(s.Form3.get(), "login-connected.png");

    c.Register("Hero_1", "pw", true);
    ASSERT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
    ASSERT_EQ(c.registeredNotes.size(), 1u); // success is told in a box, not only in the title
    EXPECT_TRUE(c.registeredNotes[0].startsWith(QStringLiteral("Вы зарегистрированы.")));
    Grab(s.Form5.get(), "registration.png");
    EXPECT_EQ(s.Form5->windowTitle(), QStringLiteral("Вы зарегистрированны"));
    EXPECT_EQ(server.ReadStored("Hero_1pwp.txt"), FileBytes(ProfileLines(StartingProfile())));
    EXPECT_EQ(server.ReadStored("Hero_1pwk.txt"), FileBytes(DeckLines(StartingDeck(PlayerClass::Commander))));
    EXPECT_EQ(server.ReadStored("Hero_1pwi.txt"), ";\r\n");
    EXPECT_TRUE(server.HasStored("Hero_1n.txt"));
    for (const char* local : {"Hero_1pwp.txt", "Hero_1pwi.txt", "Hero_1pwk.txt", "Hero_1n.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(local)) << local;
    }

    // The same key again is refused and the account stays as it was.
    server.PutStored("Hero_1pwp.txt", FileBytes(ProfileLines(WithMoney(99))));
    c.Register("Hero_1", "pw");
    EXPECT_EQ(c.client.errors.texts, std::vector<std::string>{kAccountExistsMessage});
    EXPECT_EQ(c.registeredNotes.size(), 1u);
    EXPECT_EQ(server.ReadStored("Hero_1pwk.txt"), FileBytes(DeckLines(StartingDeck(PlayerClass::Commander))));
    c.client.errors.texts.clear();

    c.LogIn("Hero_1", "pw");
    ASSERT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
    EXPECT_TRUE(c.InTown());
    EXPECT_FALSE(s.Form3->Edit2->isEnabled());
    EXPECT_FALSE(s.Form3->Edit3->isEnabled());
    EXPECT_EQ(c.client.game.Profile.Money, 99);
    EXPECT_NE(FindCardText(c.client.game.CardTexts, test::FixtureCardName(1)), nullptr);
    EXPECT_EQ(c.wiring.Session().Key(), "Hero_1pw");

    s.Form3->BitBtn2->click(); // "Разъедениться"
    EXPECT_EQ(s.Form5->windowTitle(), QStringLiteral("Разъеденились"));
    EXPECT_EQ(s.Form3->ServerState->text(), QStringLiteral("Сервер: нет соединения"));
}

TEST_F(AccountClientTest, ANameWithASpaceAndCyrillicLettersLogsIn) {
    const std::string name = Utf8("Игрок один");
    server.PutStored(name + "1p.txt", FileBytes(ProfileLines(WithMoney(12))));
    AccountClient c(server.Settings());
    c.LogIn(name, "1");
    ASSERT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
    EXPECT_TRUE(c.InTown());
    EXPECT_EQ(c.client.game.Profile.Money, 12);
}

TEST_F(AccountClientTest, ServerDownAtLogInKeepsTheLoginScreenUsable) {
    server.PutStored("Annapwp.txt", FileBytes(ProfileLines(WithMoney(5))));
    AccountClient c(server.Settings());
    const ScreenSet& s = c.client.screens;

    // A key with no account: refused with a clear text, the player stays.
    c.LogIn("Anna", "wrong");
    EXPECT_EQ(c.client.errors.texts, std::vector<std::string>{kAccountNotFoundMessage});
    EXPECT_FALSE(c.InTown());

    ASSERT_EQ(server.Stop(), 0);
    c.client.errors.texts.clear();
    c.LogIn("Anna", "pw");
    ASSERT_EQ(c.client.errors.texts.size(), 1u);
    EXPECT_EQ(c.client.errors.texts[0].rfind(kCannotReachPrefix, 0), 0u) << c.client.errors.texts[0];
    EXPECT_FALSE(c.InTown());
    EXPECT_TRUE(s.Form3->isVisible());
    EXPECT_TRUE(s.Form3->Edit2->isEnabled());
    EXPECT_TRUE(s.Form3->Edit3->isEnabled());

    // Both connections fail, and the player is told once, with the server named; the title
    // keeps its last event.
    s.Form3->BitBtn1->click();
    const AccountSettings& settings = c.wiring.Session().Settings();
    EXPECT_EQ(c.connectErrors, std::vector<std::string>{kConnectFailedMessage + std::string("\r\n") + Utf8("Сервер: ") +
                                                        settings.FtpHost + ":" + std::to_string(settings.FtpPort)});
    EXPECT_EQ(s.Form5->windowTitle(), QStringLiteral("Зеллурия | Регистрация"));

    // The server is back (on other ports): the same screen, the same fields, now admitted.
    test::LocalAccountServer again(server.Root());
    c.wiring.Session().SetSettings(again.Settings());
    c.client.errors.texts.clear();
    c.LogIn("Anna", "pw");
    ASSERT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
    EXPECT_TRUE(c.InTown());
    EXPECT_EQ(c.client.game.Profile.Money, 5);
}

TEST_F(AccountClientTest, AFailedConnectShowsAnErrorBoxTitledError) {
    ASSERT_EQ(server.Stop(), 0);
    test::Client client;
    AccountWiring wiring(client.screens, server.Settings()); // the program's own box
    client.screens.SetEndProgram([] {});
    client.screens.CreateScreens();
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Seen> seen;
    // Each box is modal: answer it from the event loop it runs.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.push_back({box->windowTitle(), box->text(), box->icon()});
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    client.screens.Form3->BitBtn1->click();
    ASSERT_EQ(seen.size(), 1u); // both connections failed; one box says so, naming the server
    EXPECT_EQ(seen[0].title, QStringLiteral("Error"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Не удается установить связь\r\nСервер: %1:%2")
                                .arg(QString::fromStdString(server.Settings().FtpHost))
                                .arg(server.Settings().FtpPort));
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(client.errors.texts.empty());
}

TEST_F(AccountClientTest, AnUnsafeKeyIsRefusedBeforeAnyTransfer) {
    test::SilentListener listener;
    AccountClient c(listener.Settings());
    const ScreenSet& s = c.client.screens;
    const std::vector<std::pair<std::string, std::string>> logins = {
        {"a/b", ""}, {"a", "b\\c"}, {"..", ""}, {"x\r\nDELE y", ""}};
    for (const auto& [name, password] : logins) {
        c.LogIn(name, password);
    }
    EXPECT_EQ(c.client.errors.texts, std::vector<std::string>(logins.size(), kUnsafeKeyMessage));
    EXPECT_TRUE(s.Form3->Edit2->isEnabled());

    c.client.errors.texts.clear();
    c.Register("Hero", "p/w");
    EXPECT_EQ(c.client.errors.texts, std::vector<std::string>{kUnsafeKeyMessage});
    EXPECT_FALSE(listener.Touched());
    EXPECT_FALSE(std::filesystem::exists("Hero_p/wp.txt"));
}

TEST_F(AccountClientTest, ADuelLoadsTheAccountAndSavesItsOutcome) {
    TProfile stored = StartingProfile();
    stored.Money = 40;
    TKoloda deck;
    for (int i = 0; i < kDeckSize; ++i) {
        deck[static_cast<std::size_t>(i)] = test::FixtureCardName(i % 5 + 1);
    }
    server.PutStored("Duelistxp.txt", FileBytes(ProfileLines(stored)));
    server.PutStored("Duelistxk.txt", FileBytes(DeckLines(deck)));
    AccountClient c(server.Settings());
    GameState& g = c.client.game;
    c.client.screens.Form3->BitBtn1->click();
    c.LogIn("Duelist", "x");
    ASSERT_TRUE(c.InTown());

    g.Profile.Money = 0; // whatever the town did, the duel starts from the server's copy
    g.MyTurn = true;
    StartBattle(g);
    ASSERT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
    EXPECT_EQ(g.Deck, deck);
    EXPECT_EQ(g.Profile.Money, 40);
    EXPECT_EQ(g.PlayerStats, stored.BaseStats);

    g.OpponentStats.Life = 0;
    Guard(c.client.screens.Errors(), [&g] { CheckOutcome(g); });
    ASSERT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
    TProfile expected = stored;
    expected.Money = 40 + kVictoryMoney;
    expected.Wins = 1;
    EXPECT_EQ(server.ReadStored("Duelistxp.txt"), FileBytes(ProfileLines(expected)));
    EXPECT_EQ(test::TempWorkDir::ReadRaw(kProfileFileName), FileBytes(ProfileLines(expected)));
}

TEST_F(AccountClientTest, AnOutcomeWithoutAConnectionKeepsTheLocalCopyAndSaysWhy) {
    server.PutStored("Loneyp.txt", FileBytes(ProfileLines(StartingProfile())));
    AccountClient c(server.Settings());
    GameState& g = c.client.game;
    c.LogIn("Lone", "y"); // loads need no connection
    ASSERT_TRUE(c.InTown());
    g.Deck.fill(test::FixtureCardName(2));
    g.PlayerStats.Life = 0;
    g.OpponentStats.Life = 10;
    Guard(c.client.screens.Errors(), [&g] { CheckOutcome(g); }); // as the duel's handlers run it
    // The reason, and that the profile waits on this computer to be sent.
    ASSERT_EQ(c.client.errors.texts.size(), 1u);
    EXPECT_EQ(c.client.errors.texts[0].rfind(kNotConnectedMessage, 0), 0u);
    EXPECT_NE(c.client.errors.texts[0].find(Utf8("ещё не на сервере: профиль")), std::string::npos);
    EXPECT_EQ(g.Profile.Losses, 1);
    EXPECT_TRUE(c.client.screens.Form6->isVisible());
    EXPECT_EQ(server.ReadStored("Loneyp.txt"), FileBytes(ProfileLines(StartingProfile())));
    TProfile local;
    ReadProfileFile(local, kProfileFileName);
    EXPECT_EQ(local.Losses, 1);
}

} // namespace
} // namespace zel
