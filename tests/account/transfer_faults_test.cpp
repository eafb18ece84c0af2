// The account transfer under faults: replies cut short, too large or not the record they should
// be; a store the server refuses; a server that goes away and comes back; a save of several
// files whose upload fails half-way, completed later in this run or by a new client; and a
// transfer cancelled from another thread.

#include "account/login.h"
#include "account/pending.h"
#include "account/profilefiles.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "testing/accountserver.h"
#include "testing/loopback.h"
#include "testing/textcheck.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zel {
namespace {

using test::BindLoopback;
using test::Crlf;
using test::ErrorOf;
using test::LocalAccountServer;
using test::SilentListener;
using test::TempWorkDir;

// A loopback HTTP server that answers every request with one fixed reply and then closes the
// connection: the misbehaving servers (a reply cut short) that the real one never is.
class FixedReplyServer {
  public:
    // Binds a loopback listening socket on a free port and serves it from one background thread,
    // one connection at a time.
    explicit FixedReplyServer(std::string reply) : reply_(std::move(reply)) {
        quint16 port = 0;
        fd_ = BindLoopback(true, port);
        port_ = port;
        thread_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(fd_, nullptr, nullptr);
                // accept fails once the destructor shuts the socket down, and that ends the
                // thread.
                if (client < 0) {
                    return;
                }
                std::string request;
                char buffer[1024];
                // Reads until the blank line that ends the headers and ignores any body. A closed
                // or failing read still gets the reply.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t n = ::read(client, buffer, sizeof(buffer));
                    if (n <= 0) {
                        break;
                    }
                    request.append(buffer, static_cast<std::size_t>(n));
                }
                std::size_t sent = 0;
                while (sent < reply_.size()) {
                    // MSG_NOSIGNAL makes a write to a client that has hung up return an error
                    // instead of raising SIGPIPE in the test process.
                    const ssize_t n = ::send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) {
                        break;
                    }
                    sent += static_cast<std::size_t>(n);
                }
                ::close(client);
            }
        });
    }
    // shutdown makes the blocked accept return, so the thread can end before join; without it the
    // join could wait forever.
    ~FixedReplyServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    FixedReplyServer(const FixedReplyServer&) = delete;
    FixedReplyServer& operator=(const FixedReplyServer&) = delete;

    // Points the site at this server and forces online mode so the transfer is tried. Each
    // transfer gets 5 s.
    AccountSettings Settings() const {
        AccountSettings s;
        s.SiteBaseAddress = "http://127.0.0.1:" + std::to_string(port_) + "/";
        s.Offline = OfflineMode::No;
        s.TransferTimeoutMs = 5000;
        return s;
    }

  private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The local copy every case starts with, checked byte for byte after each failure.
const std::string kLocalProfile = Crlf(ProfileLines(StartingProfile()));

// Money 12345 tells a download that was taken apart from the local copy.
std::string WholeProfile() {
    TProfile p = StartingProfile();
    p.Money = 12345;
    return Crlf(ProfileLines(p));
}

TEST(DownloadFaults, CutShortAndOversizedRepliesLeaveTheLocalCopyAsItWas) {
    const std::string whole = WholeProfile();
    // The first half of the whole profile's bytes.
    const std::string cut = whole.substr(0, whole.size() / 2);
    // One byte over the download limit.
    const std::string big(kMaxDownloadBytes + 1, '7');
    struct Case {
        const char* what;
        std::string reply;
        std::string error;
    };
    // Without a length, a reply that ends at the close looks complete to the transport, so only
    // the record check rejects it. A stated length or chunked coding lets the transport see that
    // the body is short. In the chunked case the size 10 is hex for 16 bytes, matching the 16
    // bytes sent, and the zero-size final chunk never comes.
    const Case cases[] = {
        {"no length, cut mid-line", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + cut,
         kUnreadableRecordPrefix + std::string("\xef\xf0\xee\xf4\xe8\xeb\xfc")},
        {"no length, cut after a line", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + whole.substr(0, 9),
         kUnreadableRecordPrefix + std::string("\xef\xf0\xee\xf4\xe8\xeb\xfc")},
        {"length announced, body short",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(whole.size()) + "\r\n\r\n" + cut,
         kReplyIncompleteMessage},
        {"chunked, last chunk missing",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + whole.substr(0, 16) + "\r\n",
         kReplyIncompleteMessage},
        {"too large, announced", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big,
         kReplyTooLargeMessage},
        {"too large, not announced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, kReplyTooLargeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and server per case, so no case sees another's files.
        TempWorkDir dir;
        FixedReplyServer server(c.reply);
        AccountSession session(server.Settings());
        // Account key "Name" with an empty password.
        session.SetAccount("Name", "");
        TempWorkDir::WriteRaw("profil.txt", kLocalProfile);
        GameState g;
        EXPECT_EQ(ErrorOf([&] { LoadProfile(g, session); }), c.error);
        EXPECT_EQ(TempWorkDir::ReadRaw("profil.txt"), kLocalProfile);
        // The game state keeps its default profile; nothing from a refused reply is applied.
        EXPECT_EQ(g.Profile, TProfile{});
        // No partial download file is left next to the local copy.
        EXPECT_FALSE(std::filesystem::exists("profil.txt.part"));
    }
    // The same server with a whole reply is taken.
    TempWorkDir dir;
    // A reply that ends at the close but holds the whole profile is accepted.
    FixedReplyServer server("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + whole);
    AccountSession session(server.Settings());
    session.SetAccount("Name", "");
    GameState g;
    LoadProfile(g, session);
    EXPECT_EQ(g.Profile.Money, 12345);
}

class FaultServerTest : public ::testing::Test {
  protected:
    // Puts all three records for the key on the server so a log-in can download them.
    void SeedAccount(const std::string& key) {
        server->PutStored(key + "p.txt", kLocalProfile);
        server->PutStored(key + "k.txt", Crlf(DeckLines(StartingDeck(PlayerClass::Builder))));
        server->PutStored(key + "i.txt", ";\r\n");
        TempWorkDir::WriteRaw("karti.txt", "Miners\r\n"); // read by the log-in once the town shows
    }

    // Starts the server again over the same folder and on the same ports, as a server that
    // comes back after an outage.
    void RestartServer() {
        // The ports are read before stopping so the new server takes the same ones. Sessions built
        // from the old settings then still reach it.
        const int ftp = server->FtpPort();
        const int http = server->HttpPort();
        server->Stop();
        // The old server is destroyed first so its ports are free for the new one.
        server.reset();
        server = std::make_unique<LocalAccountServer>(
            dir.Path() / "store",
            std::vector<std::string>{"--ftp-port", std::to_string(ftp), "--http-port", std::to_string(http)});
    }

    TempWorkDir dir;
    // Declared after dir, whose path it uses.
    std::unique_ptr<LocalAccountServer> server = std::make_unique<LocalAccountServer>(dir.Path() / "store");
};

// The download check is stricter than the local file reader. A profile with only 21 lines or an
// inventory without its terminator is refused here, though the local reader accepts both.
TEST_F(FaultServerTest, RecordsThatDoNotReadWholeAreRefused) {
    struct Case {
        const char* remote;
        std::string bytes;
        const char* local;
        void (*load)(GameState&, AccountSession&);
    };
    std::vector<std::string> deck(DeckLines(StartingDeck(PlayerClass::Builder)));
    deck.pop_back();
    std::vector<std::string> profile(ProfileLines(StartingProfile()));
    profile.pop_back();
    std::vector<std::string> badProfile(ProfileLines(StartingProfile()));
    badProfile[5] = "many";
    // A profile missing its photo line, a word where a number belongs, an HTML page, a deck one
    // line short, an inventory with no terminator, and an empty inventory.
    const Case cases[] = {
        {"Namep.txt", Crlf(profile), "profil.txt", &LoadProfile},
        {"Namep.txt", Crlf(badProfile), "profil.txt", &LoadProfile},
        {"Namep.txt", "<html>Not here</html>", "profil.txt", &LoadProfile},
        {"Namek.txt", Crlf(deck), "koloda.txt", &LoadDeck},
        {"Namei.txt", "RedBook\r\nMiners\r\n", "inventar.txt", &LoadInventory},
        {"Namei.txt", "", "inventar.txt", &LoadInventory},
    };
    AccountSession session(server->Settings());
    session.SetAccount("Name", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        server->PutStored(c.remote, c.bytes);
        // "kept" shows that a refused download never overwrites the local file.
        TempWorkDir::WriteRaw(c.local, "kept\r\n");
        GameState g;
        const std::string error = ErrorOf([&] { c.load(g, session); });
        // Only the prefix is checked; the rest of the text is not.
        EXPECT_TRUE(error.starts_with(kUnreadableRecordPrefix)) << error;
        EXPECT_EQ(TempWorkDir::ReadRaw(c.local), "kept\r\n");
    }
}

TEST_F(FaultServerTest, ARefusedStoreReportsTheServersReplyAndMarksTheFilePending) {
    SeedAccount("Name");
    AccountSession session(server->Settings());
    ASSERT_TRUE(ConnectServer(session));
    session.SetAccount("Name", "");
    // A folder where the profile should be: the server refuses the store with a 550.
    std::filesystem::remove(server->Root() / "Namep.txt");
    std::filesystem::create_directory(server->Root() / "Namep.txt");
    GameState g;
    g.Profile = StartingProfile();
    g.Profile.Money = 99;
    const std::string error = ErrorOf([&] { SaveProfile(g, session); });
    // The server's own reply code follows the prefix.
    EXPECT_TRUE(error.starts_with(std::string(kUploadFailedPrefix) + "550")) << error;
    EXPECT_EQ(error.find("inet_ntop"), std::string::npos) << error;
    // A failed store leaves the record marked pending for this account.
    EXPECT_EQ(PendingRecords(session), std::vector<AccountRecord>{AccountRecord::Profile});
    // The connection is still good for the next store.
    g.Deck = StartingDeck(PlayerClass::Commander);
    EXPECT_EQ(ErrorOf([&] { SaveDeck(g, session); }), error); // the profile still goes first
    // Once the folder is gone the pending profile can be stored, so the next save sends it and
    // then the deck.
    std::filesystem::remove(server->Root() / "Namep.txt");
    SaveDeck(g, session);
    // A successful send clears the pending mark.
    EXPECT_TRUE(PendingRecords(session).empty());
    EXPECT_EQ(server->ReadStored("Namep.txt"), Crlf(ProfileLines(g.Profile)));
    EXPECT_EQ(server->ReadStored("Namek.txt"), Crlf(DeckLines(g.Deck)));
}

TEST_F(FaultServerTest, AShopSaveCutHalfWayIsCompletedInOrderBeforeTheNextLoad) {
    SeedAccount("Name");
    AccountSession session(server->Settings());
    ASSERT_TRUE(ConnectServer(session));
    GameState g;
    LogIn(g, session, "Name", "", nullptr);
    LoadDeck(g, session);
    LoadInventory(g, session);

    // A card bought: the deck and the inventory go through, the profile (the money) does not.
    std::filesystem::remove(server->Root() / "Namep.txt");
    std::filesystem::create_directory(server->Root() / "Namep.txt");
    g.Inventory = {};
    g.Inventory[0] = "RedBook";
    g.Inventory[1] = ";";
    g.Profile.Money -= 10;
    const std::string error = ErrorOf([&] {
        // Sent in this order: the deck and the inventory succeed, and the profile hits the folder
        // and fails.
        SaveRecords(g, session, {AccountRecord::Deck, AccountRecord::Inventory, AccountRecord::Profile});
    });
    EXPECT_TRUE(error.starts_with(kUploadFailedPrefix)) << error;
    EXPECT_EQ(server->ReadStored("Namei.txt"), "RedBook\r\n;\r\n");
    // Only the failed record is pending; the two that were stored are not.
    EXPECT_EQ(PendingRecords(session), std::vector<AccountRecord>{AccountRecord::Profile});

    // Leaving and coming back reads the unpaid money from the pending copy, not the server's.
    GameState back;
    // The folder is still there, so the pending profile cannot be sent yet and the load takes
    // Money from the pending copy: the starting 30 minus 10 gives 20.
    LoadProfile(back, session);
    EXPECT_EQ(back.Profile.Money, 20);

    std::filesystem::remove(server->Root() / "Namep.txt");
    // A load first sends what is pending; with the folder gone, the profile goes through.
    LoadInventory(back, session);
    EXPECT_TRUE(PendingRecords(session).empty());
    // The pending file is deleted once nothing is left in it.
    EXPECT_FALSE(std::filesystem::exists(kPendingFileName));
    EXPECT_EQ(server->ReadStored("Namep.txt"), Crlf(ProfileLines(g.Profile)));
}

TEST_F(FaultServerTest, SavesMadeWhileTheServerIsDownReachItWhenANewClientLogsIn) {
    SeedAccount("Name");
    {
        AccountSession session(server->Settings());
        ASSERT_TRUE(ConnectServer(session));
        GameState g;
        LogIn(g, session, "Name", "", nullptr);
        LoadDeck(g, session);
        LoadInventory(g, session);
        // The server stops after the log-in, so every save after this fails.
        server->Stop();

        g.Deck[0] = "Pearl of Wisdom";
        g.Inventory[0] = "Miners";
        g.Inventory[1] = ";";
        g.Profile.Money = 5;
        const std::string error = ErrorOf([&] {
            SaveRecords(g, session, {AccountRecord::Deck, AccountRecord::Inventory, AccountRecord::Profile});
        });
        EXPECT_TRUE(error.starts_with(kUploadFailedPrefix)) << error;
        EXPECT_FALSE(session.TransferConnection().IsOpen()); // closed, not open with no handle
        // All three records stay pending, in the order they were given.
        EXPECT_EQ(PendingRecords(session),
                  (std::vector<AccountRecord>{AccountRecord::Deck, AccountRecord::Inventory, AccountRecord::Profile}));
        // A casino result saved now is not undone by re-entering while the server is down.
        g.Profile.Money = 6;
        // This save fails too, but it replaces the pending profile, so re-entering reads 6, not 5.
        EXPECT_NE(ErrorOf([&] { SaveProfile(g, session); }), "(no error)");
        GameState back;
        LoadProfile(back, session);
        EXPECT_EQ(back.Profile.Money, 6);
    }
    // The client ends; the server comes back; a new client (a new process would read the same
    // file) logs in, and everything goes to the server before the log-in's own download.
    RestartServer();
    AccountSession session(server->Settings());
    ASSERT_TRUE(ConnectServer(session));
    GameState g;
    LogIn(g, session, "Name", "", nullptr);
    // The log-in sends the pending records before downloading, so it gets back the last saved
    // money, 6.
    EXPECT_EQ(g.Profile.Money, 6);
    EXPECT_TRUE(PendingRecords(session).empty());
    EXPECT_EQ(server->ReadStored("Namei.txt"), "Miners\r\n;\r\n");
    EXPECT_EQ(TempWorkDir::ReadRaw("koloda.txt"), server->ReadStored("Namek.txt"));
    // "Pearl of Wisdom" is 15 bytes, and CRLF makes 17: the deck's first line as changed before
    // the outage.
    EXPECT_EQ(server->ReadStored("Namek.txt").substr(0, 17), "Pearl of Wisdom\r\n");
}

TEST_F(FaultServerTest, AFailedReLoginClosesTheConnectionAndTheNextStoreTriesAgain) {
    SeedAccount("Name");
    AccountSession session(server->Settings());
    ASSERT_TRUE(ConnectServer(session));
    session.SetAccount("Name", "");
    GameState g;
    g.Profile = StartingProfile();
    server->Stop();
    // With the server stopped, the store fails and the connection ends up closed.
    EXPECT_TRUE(ErrorOf([&] { SaveProfile(g, session); }).starts_with(kUploadFailedPrefix));
    EXPECT_FALSE(session.TransferConnection().IsOpen());
    RestartServer();
    g.Profile.Money = 31;
    // There is no ConnectServer call here: the store opens a new connection by itself.
    SaveProfile(g, session);
    EXPECT_TRUE(session.TransferConnection().IsOpen());
    EXPECT_EQ(server->ReadStored("Namep.txt"), Crlf(ProfileLines(g.Profile)));
}

TEST(PendingFile, ReadsBackWhatWasWrittenAndStopsAtADamagedEntry) {
    TempWorkDir dir;
    // Different keys give different digests, and a digest does not contain its key's text.
    const std::string a = AccountDigest("Namepw");
    const std::string b = AccountDigest("Other");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("Namepw"), std::string::npos);
    std::vector<PendingUpload> uploads;
    MarkPendingUpload(uploads, {a, AccountRecord::Profile, "1\r\n"});
    // Three raw bytes: a NUL, a CR and an LF. The explicit length keeps the NUL, and the file must
    // carry such bytes intact.
    MarkPendingUpload(uploads, {b, AccountRecord::Deck, std::string("\n\0\r", 3)});
    MarkPendingUpload(uploads, {a, AccountRecord::Inventory, ";\r\n"});
    MarkPendingUpload(uploads, {a, AccountRecord::Profile, "2\r\n"}); // replaces the older profile, goes last
    WritePendingUploads(uploads);
    const std::vector<PendingUpload> back = ReadPendingUploads();
    // Four marks give three entries, since the second profile for a replaced the first.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back, uploads);
    EXPECT_EQ(back[2].bytes, "2\r\n");

    const std::string bytes = TempWorkDir::ReadRaw(kPendingFileName);
    // Cutting the last two bytes damages only the final entry; the two entries before it are still
    // returned.
    EXPECT_EQ(ParsePendingUploads(bytes.substr(0, bytes.size() - 2)).size(), 2u); // last entry cut
    // Text that is not a pending file yields no entries.
    EXPECT_TRUE(ParsePendingUploads("something else").empty());
    // Writing an empty list deletes the file rather than leaving an empty one.
    WritePendingUploads({});
    EXPECT_FALSE(std::filesystem::exists(kPendingFileName));
}

TEST(TransferCancel, ACancelFromAnotherThreadEndsAWaitingTransferAtOnce) {
    TempWorkDir dir;
    SilentListener listener;
    // The listener never answers, and with a 30 s timeout only the cancel can end the wait
    // quickly.
    AccountSession session(listener.Settings(30000));
    session.SetAccount("Name", "");
    TempWorkDir::WriteRaw("profil.txt", kLocalProfile);
    GameState g;
    // Cancels from a second thread after 100 ms, while the load is blocked.
    std::thread canceller([&session] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        session.Cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const std::string error = ErrorOf([&] { LoadProfile(g, session); });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_EQ(error, kCancelledMessage);
    EXPECT_LT(elapsed, std::chrono::seconds(5)); // against a 30 s transfer timeout
    // The cancelled download leaves the local copy untouched.
    EXPECT_EQ(TempWorkDir::ReadRaw("profil.txt"), kLocalProfile);
    // The cancel holds for the rest of the handler, until reset.
    EXPECT_EQ(ErrorOf([&] { LoadDeck(g, session); }), kCancelledMessage);
    // Clears the cancel flag so later transfers run again.
    session.ResetCancel();
    EXPECT_FALSE(session.CancelRequested());
}

// The message texts are compared as raw bytes, so any change to their encoding in the source shows
// up here.
TEST(AccountTexts, TheProgramsOwnAccountTextsAreRussian) {
    // Windows-1251 bytes of the texts as a player reads them.
    EXPECT_EQ(kAccountNotFoundMessage, "\xd3\xf7\xb8\xf2\xed\xe0\xff \xe7\xe0\xef\xe8\xf1\xfc \xed\xe5 "
                                       "\xed\xe0\xe9\xe4\xe5\xed\xe0"); // Учётная запись не найдена
    EXPECT_EQ(kNotConnectedMessage, "\xcd\xe5\xf2 \xf1\xee\xe5\xe4\xe8\xed\xe5\xed\xe8\xff \xf1 \xf1\xe5\xf0\xe2"
                                    "\xe5\xf0\xee\xec \xf3\xf7\xb8\xf2\xed\xfb\xf5 \xe7\xe0\xef\xe8\xf1\xe5\xe9");
    for (const std::string& text : {kCannotReachPrefix, kUploadFailedPrefix, kCancelledMessage, kReplyTooLargeMessage,
                                    kReplyIncompleteMessage, kUnreadableRecordPrefix, kServerStatusPrefix}) {
        // Each starts with a Cyrillic capital (0xC0..0xDF in Windows-1251).
        const auto first = static_cast<unsigned char>(text[0]);
        EXPECT_TRUE(first >= 0xC0 && first <= 0xDF) << text;
    }
}

} // namespace
} // namespace zel
