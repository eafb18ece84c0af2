// zelluria-peer as a program: two of them duel over loopback to an outcome, and one whose
// link fails or whose opponent leaves says so with exit code 2.

#include "account/profilefiles.h"
#include "battle/cards.h"
#include "battle/turncycle.h"
#include "core/textfile.h"
#include "testing/loopback.h"
#include "testing/peerworkdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace zel {
namespace {

// Every wait for a peer to start, connect, send or finish is bounded by 20000 ms, so a peer that
// hangs fails the test instead of blocking the run.
constexpr int kWaitMs = 20000;

using test::ReadPeerPort;
using test::RefusingPort;

// Reads everything the process has written to standard output so far, drops empty lines and
// returns the last one trimmed, or an empty string if nothing was printed; the read consumes the
// buffer, so a second call sees only newer output.
QString LastLine(QProcess& p) {
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// Each peer gets its own temporary working folder, prepared before the program starts. The process
// is declared after the folder, so it is destroyed first and the program ends before its folder is
// removed.
struct PeerProcess {
    QTemporaryDir dir;
    QProcess process;
    PeerProcess() { test::PreparePeerWorkDir(dir.path()); }
    void Start(const QStringList& role, quint16 port) {
        // The role arguments come first, and the port and working folder are always appended after
        // them.
        process.start(QStringLiteral(ZELLURIA_PEER), role + QStringList{QStringLiteral("--port"), QString::number(port),
                                                                        QStringLiteral("--dir"), dir.path()});
        ASSERT_TRUE(process.waitForStarted(kWaitMs));
    }
    // Reads the saved profile file from the peer's folder into a fresh state; it only shows the
    // outcome once the process has finished and written it.
    GameState Profile() const {
        GameState g;
        ReadProfileFile(g.Profile, dir.filePath(QStringLiteral("profil.txt")).toStdString());
        return g;
    }
};

TEST(PeerProgram, TwoPeersDuelToOppositeVerdictsAndSaveTheirRewardsAtAnyStrength) {
    const QStringList asLeftOut;
    const QStringList strong{QStringLiteral("--strength"), QStringLiteral("3")};
    const QStringList weak{QStringLiteral("--strength"), QStringLiteral("1")};
    // Two pairings run: both peers without a strength option, then a strength-3 host against a
    // strength-1 joiner. Each pairing gets fresh processes and folders.
    for (const auto& [hostStrength, joinerStrength] : {std::pair{asLeftOut, asLeftOut}, std::pair{strong, weak}}) {
        PeerProcess host;
        PeerProcess joiner;
        // Port 0 lets the system choose a free port, which the test then reads from the host's
        // output.
        host.Start(QStringList{QStringLiteral("--host")} + hostStrength, 0);
        // The host prints the port the system gave it once it listens.
        const quint16 port = ReadPeerPort(host.process, kWaitMs);
        ASSERT_NE(port, 0);
        joiner.Start(QStringList{QStringLiteral("--join"), QStringLiteral("127.0.0.1")} + joinerStrength, port);

        ASSERT_TRUE(host.process.waitForFinished(kWaitMs));
        ASSERT_TRUE(joiner.process.waitForFinished(kWaitMs));
        EXPECT_EQ(host.process.exitCode(), 0) << host.process.readAllStandardError().toStdString();
        EXPECT_EQ(joiner.process.exitCode(), 0) << joiner.process.readAllStandardError().toStdString();
        const QString h = LastLine(host.process);
        const QString j = LastLine(joiner.process);
        // Exactly one side must print the winning verdict and the other the losing one; a draw, or
        // the same verdict on both sides, fails.
        EXPECT_TRUE((h == QStringLiteral("победа") && j == QStringLiteral("поражение")) ||
                    (h == QStringLiteral("поражение") && j == QStringLiteral("победа")))
            << h.toStdString() << " / " << j.toStdString();
        const TProfile hp = host.Profile().Profile;
        const TProfile jp = joiner.Profile().Profile;
        // The unsettled profile in the next test still holds 30, so each side starts at 30;
        // settling one duel must add 10 across the two profiles in total, however it is split.
        EXPECT_EQ(hp.Money + jp.Money, 30 + 30 + 7 + 3);
        EXPECT_EQ(hp.Wins + jp.Wins, 1);
        EXPECT_EQ(hp.Losses + jp.Losses, 1);
    }
}

TEST(PeerProgram, NobodyListeningOrAPeerThatLeavesGivesExitCodeTwo) {
    PeerProcess lonely;
    // The first case connects to a port where nobody listens, so the link fails before any duel
    // starts.
    const RefusingPort nobody;
    lonely.Start({QStringLiteral("--join"), QStringLiteral("127.0.0.1")}, nobody.Port());
    ASSERT_TRUE(lonely.process.waitForFinished(kWaitMs));
    EXPECT_EQ(lonely.process.exitCode(), 2);

    // A bare socket hosts, takes the joining peer's start message and hangs up mid-duel, before
    // the peer could ever move (the host moves first).
    QTcpServer fakeHost;
    ASSERT_TRUE(fakeHost.listen(QHostAddress::LocalHost, 0));
    PeerProcess joiner;
    joiner.Start({QStringLiteral("--join"), QStringLiteral("127.0.0.1")}, fakeHost.serverPort());
    ASSERT_TRUE(fakeHost.waitForNewConnection(kWaitMs));
    QTcpSocket* quitter = fakeHost.nextPendingConnection();
    ASSERT_TRUE(quitter->waitForReadyRead(kWaitMs));
    // The joiner's first message must carry the start prefix "f:". After that the socket is
    // closed, so the peer loses its opponent while still waiting for the host's first move.
    EXPECT_TRUE(quitter->readAll().startsWith("f:"));
    quitter->disconnectFromHost();
    ASSERT_TRUE(joiner.process.waitForFinished(kWaitMs));
    EXPECT_EQ(joiner.process.exitCode(), 2);
    EXPECT_EQ(joiner.Profile().Profile.Money, 30); // nothing was settled
}

TEST(PeerProgram, AHostWhosePortIsTakenSaysSoAndFails) {
    QTcpServer taken;
    // Holding the port with a listener on all IPv4 addresses makes the host's own attempt to
    // listen on it fail.
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    PeerProcess host;
    host.Start({QStringLiteral("--host")}, taken.serverPort());
    ASSERT_TRUE(host.process.waitForFinished(kWaitMs));
    EXPECT_EQ(host.process.exitCode(), 2);
    EXPECT_TRUE(host.process.readAllStandardOutput().isEmpty()); // no "waiting" line, no verdict
    const QString error = QString::fromUtf8(host.process.readAllStandardError());
    // The error text must name the exact port number that could not be opened.
    EXPECT_TRUE(error.contains(QStringLiteral("Не удаётся открыть порт дуэли %1").arg(taken.serverPort())))
        << error.toStdString();
}

TEST(PeerProgram, BadArgumentsAreRefused) {
    // Three refused command lines: both roles at once, a join to port 0, and a host on 65536,
    // which is outside the 16-bit port range.
    const QStringList cases[] = {
        {QStringLiteral("--host"), QStringLiteral("--join"), QStringLiteral("1.2.3.4")},
        {QStringLiteral("--join"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0"),
         QStringLiteral("--dir"), QStringLiteral(".")},
        {QStringLiteral("--host"), QStringLiteral("--port"), QStringLiteral("65536"), QStringLiteral("--dir"),
         QStringLiteral(".")},
    };
    for (const QStringList& args : cases) {
        QProcess p;
        p.start(QStringLiteral(ZELLURIA_PEER), args);
        ASSERT_TRUE(p.waitForFinished(kWaitMs));
        EXPECT_NE(p.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString();
        // Exit code 2 is kept for link failures, so refused arguments must fail with some other
        // non-zero code.
        EXPECT_NE(p.exitCode(), 2) << args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(PeerProgram, StrengthIsOneTwoOrThreeAndAnythingElseIsRefusedBeforeConnecting) {
    // A taken strength gets as far as the link (nobody listens: exit code 2); a refused one
    // stops at the usage, with a line that says what is wrong.
    const test::RefusingPort nobody;
    const quint16 port = nobody.Port();
    const struct {
        QStringList strength;
        bool taken;
    } cases[] = {
        {{QStringLiteral("--strength"), QStringLiteral("1")}, true},
        {{QStringLiteral("--strength"), QStringLiteral("3")}, true},
        {{}, true},
        {{QStringLiteral("--strength"), QStringLiteral("0")}, false},
        {{QStringLiteral("--strength"), QStringLiteral("4")}, false},
        {{QStringLiteral("--strength"), QStringLiteral("strong")}, false},
        {{QStringLiteral("--strength"), QString()}, false},
        {{QStringLiteral("--strength")}, false},
    };
    for (const auto& c : cases) {
        // Each case starts a separate process with its own folder, and all of them point at the
        // same non-listening port.
        PeerProcess peer;
        peer.Start(QStringList{QStringLiteral("--join"), QStringLiteral("127.0.0.1")} + c.strength, port);
        ASSERT_TRUE(peer.process.waitForFinished(kWaitMs));
        const std::string said = peer.process.readAllStandardError().toStdString();
        if (c.taken) {
            EXPECT_EQ(peer.process.exitCode(), 2) << c.strength.join(QLatin1Char(' ')).toStdString() << ": " << said;
        } else {
            EXPECT_NE(peer.process.exitCode(), 0) << c.strength.join(QLatin1Char(' ')).toStdString();
            EXPECT_NE(peer.process.exitCode(), 2) << c.strength.join(QLatin1Char(' ')).toStdString();
            // A refused strength must print the usage text on standard error, not just exit.
            EXPECT_NE(said.find("использование"), std::string::npos) << said;
        }
    }
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    // The application object is created before any test and lives for the whole run, so the Qt
    // process and socket classes used by the tests have one.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
