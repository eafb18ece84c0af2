// zelluria-peer as a program: two of them duel over loopback to an outcome, and one whose
// link fails or whose opponent leaves says so with exit code 2.

#include "account/profilefiles.h"
#include "battle/cards.h"
#include "battle/textfile.h"
#include "battle/turncycle.h"
#include "support/loopback.h"
#include "support/peerworkdir.h"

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

constexpr int kWaitMs = 20000;

using test::FreePort;

QString LastLine(QProcess& p) {
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

struct PeerProcess {
    QTemporaryDir dir;
    QProcess process;
    PeerProcess() { test::PreparePeerWorkDir(dir.path()); }
    void Start(const QStringList& role, quint16 port) {
        process.start(QStringLiteral(ZELLURIA_PEER),
                      role + QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--dir"), dir.path()});
        ASSERT_TRUE(process.waitForStarted(kWaitMs));
    }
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
    for (const auto& [hostStrength, joinerStrength] : {std::pair{asLeftOut, asLeftOut}, std::pair{strong, weak}}) {
        const quint16 port = FreePort();
        PeerProcess host;
        PeerProcess joiner;
        host.Start(QStringList{QStringLiteral("--host")} + hostStrength, port);
        // The host prints its port once it listens.
        ASSERT_TRUE(host.process.waitForReadyRead(kWaitMs));
        host.process.readLine();
        joiner.Start(QStringList{QStringLiteral("--join"), QStringLiteral("127.0.0.1")} + joinerStrength, port);

        ASSERT_TRUE(host.process.waitForFinished(kWaitMs));
        ASSERT_TRUE(joiner.process.waitForFinished(kWaitMs));
        EXPECT_EQ(host.process.exitCode(), 0) << host.process.readAllStandardError().toStdString();
        EXPECT_EQ(joiner.process.exitCode(), 0) << joiner.process.readAllStandardError().toStdString();
        const QString h = LastLine(host.process);
        const QString j = LastLine(joiner.process);
        EXPECT_TRUE((h == QStringLiteral("victory") && j == QStringLiteral("defeat")) ||
                    (h == QStringLiteral("defeat") && j == QStringLiteral("victory")))
            << h.toStdString() << " / " << j.toStdString();
        const TProfile hp = host.Profile().Profile;
        const TProfile jp = joiner.Profile().Profile;
        EXPECT_EQ(hp.Money + jp.Money, 30 + 30 + 7 + 3);
        EXPECT_EQ(hp.Wins + jp.Wins, 1);
        EXPECT_EQ(hp.Losses + jp.Losses, 1);
    }
}

TEST(PeerProgram, NobodyListeningOrAPeerThatLeavesGivesExitCodeTwo) {
    PeerProcess lonely;
    lonely.Start({QStringLiteral("--join"), QStringLiteral("127.0.0.1")}, FreePort());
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
    EXPECT_TRUE(quitter->readAll().startsWith("f:"));
    quitter->disconnectFromHost();
    ASSERT_TRUE(joiner.process.waitForFinished(kWaitMs));
    EXPECT_EQ(joiner.process.exitCode(), 2);
    EXPECT_EQ(joiner.Profile().Profile.Money, 30); // nothing was settled
}

TEST(PeerProgram, BadArgumentsAreRefused) {
    QProcess p;
    p.start(QStringLiteral(ZELLURIA_PEER), {QStringLiteral("--host"), QStringLiteral("--join"), QStringLiteral("1.2.3.4")});
    ASSERT_TRUE(p.waitForFinished(kWaitMs));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_NE(p.exitCode(), 2);
}

TEST(PeerProgram, StrengthIsOneTwoOrThreeAndAnythingElseIsRefusedBeforeConnecting) {
    // A taken strength gets as far as the link (nobody listens: exit code 2); a refused one
    // stops at the usage, with a line that says what is wrong.
    const quint16 port = FreePort();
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
        PeerProcess peer;
        peer.Start(QStringList{QStringLiteral("--join"), QStringLiteral("127.0.0.1")} + c.strength, port);
        ASSERT_TRUE(peer.process.waitForFinished(kWaitMs));
        const std::string said = peer.process.readAllStandardError().toStdString();
        if (c.taken) {
            EXPECT_EQ(peer.process.exitCode(), 2) << c.strength.join(QLatin1Char(' ')).toStdString() << ": " << said;
        } else {
            EXPECT_NE(peer.process.exitCode(), 0) << c.strength.join(QLatin1Char(' ')).toStdString();
            EXPECT_NE(peer.process.exitCode(), 2) << c.strength.join(QLatin1Char(' ')).toStdString();
            EXPECT_NE(said.find("usage"), std::string::npos) << said;
        }
    }
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
