// Whole clients, screens and all, duelling over real loopback TCP: two in one process from
// "Создать" and "Соединиться" to the outcome, and one against the headless peer program.

#include "../screens/support.h"

#include "app/duelwiring.h"
#include "app/screenset.h"
#include "battle/strategy.h"
#include "battle/turncycle.h"
#include "duel/headlesspeer.h"
#include "duel/peerlink.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/gorod.h"
#include "screens/options.h"
#include "testing/loopback.h"
#include "testing/peerworkdir.h"
#include "ui/controls.h"
#include "ui/outcomenotice.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zel {
namespace {

// Drives whole clients through duels over loopback TCP: two clients in one process, one client
// against the headless peer program run as a child process, and one against the in-process
// practice peer. Each DuelClient builds its screens, stubs the account and wires the duel link, so
// a hosting client passes port 0 and reads its real port from ListeningPort after "Создать", while
// a joining client passes that port. The tests pump the event loop through WaitFor, and each pass
// plays a turn for any client whose turn it is and whose OutBuffer is empty, until every side
// reports BattleOver. Results are then read from profiles, recorded events, captions, the duel log
// and the outcome notice.
constexpr int kWaitMs = 20000;

using test::ReadPeerPort;
using test::RefusingPort;

// Checks the condition and then lets the event loop run for 5 ms between tries, so socket and
// timer events keep arriving. It returns true as soon as the condition holds, and false once more
// than ms milliseconds have passed. The condition runs again on every pass, and several callers
// play turns inside it, so it must be harmless to call repeatedly.
template <class Condition> bool WaitFor(Condition condition, int ms = kWaitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

// One client with its screens, the duel link wired in, and an account that always loads.
struct DuelClient {
    // The screens are created before the account stub and the DuelWiring are attached to them.
    // Every test passes 0 for a client that will host and reads the port it got from ListeningPort
    // afterwards; a joiner gets the host's port or one that refuses.
    explicit DuelClient(quint16 port, unsigned seed) {
        client.screens.CreateScreens();
        test::StubAccount(client);
        wiring = std::make_unique<DuelWiring>(client.screens, port);
        GameState& g = client.game;
        for (int i = 0; i < kDeckSize; ++i) {
            // The deck cycles through fixture cards 1 to 8: slot 0 gets card 1, slot 7 gets card
            // 8, and slot 8 gets card 1 again.
            g.Deck[static_cast<std::size_t>(i)] = test::FixtureCardName(i % 8 + 1);
        }
        // This 30 is the base the money checks build on: the winner ends with 30 + 7 = 37, the
        // loser with 30 + 3 = 33, and the two together with 70.
        g.Profile.Money = 30;
        g.Profile.BaseStats = PlaceholderOpponentStats();
        // Each test gives each client its own seed for the game's random generator.
        g.Rng.seed(seed);
    }

    // Plays one whole turn with the mouse: cards the strategy picks, then "Завершить ход".
    void PlayTurnByHand() {
        GameState& g = client.game;
        // ChooseCardSlot is given the count of cards played so far this turn, and slot 0 means it
        // picks nothing. A played card can itself end the turn or the battle, so the loop checks
        // MyTurn and BattleOver again before each play.
        for (int plays = 0; g.MyTurn && !g.BattleOver; ++plays) {
            const int slot = ChooseCardSlot(g, plays);
            if (slot == 0) {
                break;
            }
            client.screens.Form1->CardClick(slot);
        }
        // The end-turn button is clicked only while the turn is still this client's, the battle is
        // not over and the button is shown.
        if (g.MyTurn && !g.BattleOver && client.screens.Form1->Button10->isVisible()) {
            client.screens.Form1->Button10->click();
        }
    }

    // The same turn with the keyboard: the slot's figure key for each card, then Enter.
    void PlayTurnByKeys() {
        GameState& g = client.game;
        TForm1* form = client.screens.Form1.get();
        for (int plays = 0; g.MyTurn && !g.BattleOver; ++plays) {
            const int slot = ChooseCardSlot(g, plays);
            if (slot == 0) {
                break;
            }
            // Adding the slot to Qt::Key_0 gives that slot's figure key, e.g. slot 3 becomes
            // Qt::Key_3.
            QTest::keyClick(form, static_cast<Qt::Key>(Qt::Key_0 + slot));
        }
        if (g.MyTurn && !g.BattleOver) {
            QTest::keyClick(form, Qt::Key_Return);
        }
    }

    // The battle screen standing at x 0 is what these tests take as the duel having begun.
    bool InDuel() const { return client.screens.Form1->x() == 0; }

    test::Client client;
    std::unique_ptr<DuelWiring> wiring;
};

class ClientDuel : public ::testing::Test {
  protected:
    test::WorkingDirectory dir;
};

TEST_F(ClientDuel, TwoClientsDuelFromTheArenaToTheOutcome) {
    DuelClient a(0, 5);
    TForm7& arenaA = *a.client.screens.Form7;
    arenaA.show();
    arenaA.Button2->click(); // "Создать"
    EXPECT_EQ(arenaA.windowTitle(), QStringLiteral("жду..."));
    EXPECT_FALSE(arenaA.Button1->isEnabled());
    // The port is read only after "Создать", once the link is listening; 0 here would mean nothing
    // listens.
    const quint16 port = a.wiring->Link().ListeningPort();
    ASSERT_NE(port, 0);

    DuelClient b(port, 9);
    TForm7& arenaB = *b.client.screens.Form7;
    arenaB.show();
    arenaB.Edit1->setText(QStringLiteral("127.0.0.1"));
    arenaB.Button1->click(); // "Соединиться"

    // Both battle screens must reach x 0, which happens only after the joiner has connected.
    ASSERT_TRUE(WaitFor([&] { return a.InDuel() && b.InDuel(); }));
    EXPECT_FALSE(arenaA.isVisible());
    EXPECT_FALSE(arenaB.isVisible());
    EXPECT_TRUE(arenaA.SpeedButton4->isEnabled());
    EXPECT_EQ(a.client.screens.Form10->Label2->text(), QStringLiteral("соединились"));
    // The host plays first.
    EXPECT_TRUE(a.client.game.MyTurn);
    EXPECT_FALSE(b.client.game.MyTurn);

    // A client with output still in OutBuffer is skipped, so a new turn is not played on top of
    // one still being sent.
    ASSERT_TRUE(WaitFor([&] {
        for (DuelClient* c : {&a, &b}) {
            if (c->client.game.MyTurn && !c->client.game.BattleOver && c->client.game.OutBuffer.empty()) {
                c->PlayTurnByHand();
            }
        }
        return a.client.game.BattleOver && b.client.game.BattleOver;
    }));

    const TProfile& pa = a.client.game.Profile;
    const TProfile& pb = b.client.game.Profile;
    EXPECT_EQ(pa.Wins + pb.Wins, 1);
    EXPECT_EQ(pa.Losses + pb.Losses, 1);
    EXPECT_EQ(pa.Wins, pb.Losses);
    // 30 + 30 starting money plus 7 for the win and 3 for the loss gives 70.
    EXPECT_EQ(pa.Money + pb.Money, 30 + 30 + 7 + 3);
    for (DuelClient* c : {&a, &b}) {
        EXPECT_EQ(std::count(c->client.events.begin(), c->client.events.end(), "SaveProfile"), 1);
        EXPECT_TRUE(c->client.screens.Form6->isVisible());               // the city
        EXPECT_TRUE(c->client.screens.Form1->SpeedButton5->isVisible()); // "Выйти из битвы"
        EXPECT_FALSE(c->client.screens.Form7->Button1->isEnabled());
        EXPECT_TRUE(c->client.screens.Form7->SpeedButton4->isEnabled());
        EXPECT_TRUE(c->client.errors.texts.empty()) << c->client.errors.texts.front();
    }
    // After the outcome each link drops back to Idle, and the joiner's caption then reports the
    // disconnection.
    EXPECT_TRUE(WaitFor([&] {
        return a.wiring->Link().LinkState() == PeerLink::State::Idle &&
               b.wiring->Link().LinkState() == PeerLink::State::Idle;
    }));
    EXPECT_TRUE(WaitFor([&] { return b.client.screens.Form10->Label2->text() == QStringLiteral("разъединились"); }));
}

// Runs the headless peer program in a fresh temporary folder prepared as its working directory,
// named to it with --dir.
struct PeerProgram {
    QTemporaryDir dir;
    QProcess process;
    PeerProgram() { test::PreparePeerWorkDir(dir.path()); }
    void Start(const QStringList& role, quint16 port) {
        // The role arguments come first, then --port and --dir.
        process.start(QStringLiteral(ZELLURIA_PEER), role + QStringList{QStringLiteral("--port"), QString::number(port),
                                                                        QStringLiteral("--dir"), dir.path()});
        ASSERT_TRUE(process.waitForStarted(kWaitMs));
    }
};

// Plays the client's turns until its battle is over and the peer process has exited. The peer's
// last output line is its own verdict, so a client win (Wins == 1) must pair with "поражение", and
// the client's money must be 37 after a win or 33 after a loss.
void PlayAgainstPeer(DuelClient& c, PeerProgram& peer) {
    ASSERT_TRUE(WaitFor([&] {
        GameState& g = c.client.game;
        if (c.InDuel() && g.MyTurn && !g.BattleOver && g.OutBuffer.empty()) {
            c.PlayTurnByHand();
        }
        return g.BattleOver && peer.process.state() == QProcess::NotRunning;
    }));
    EXPECT_EQ(peer.process.exitCode(), 0) << peer.process.readAllStandardError().toStdString();
    // Output is trimmed first, so a trailing newline does not leave an empty last line.
    const QString last =
        QString::fromUtf8(peer.process.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last();
    const bool clientWon = c.client.game.Profile.Wins == 1;
    EXPECT_EQ(last, clientWon ? QStringLiteral("поражение") : QStringLiteral("победа"));
    EXPECT_EQ(c.client.game.Profile.Money, clientWon ? 37 : 33);
}

TEST_F(ClientDuel, TheClientDuelsTheHeadlessPeerInBothRoles) {
    {
        PeerProgram peer;
        // The peer hosts on port 0, and ReadPeerPort takes the port it is actually listening on
        // from the running process.
        peer.Start({QStringLiteral("--host")}, 0);
        const quint16 port = ReadPeerPort(peer.process, kWaitMs);
        ASSERT_NE(port, 0);
        DuelClient c(port, 21);
        c.client.screens.Form7->Edit1->setText(QStringLiteral("127.0.0.1"));
        c.client.screens.Form7->Button1->click();
        PlayAgainstPeer(c, peer);
    }
    {
        // The roles are swapped: the client hosts and the peer program joins its listening port.
        DuelClient c(0, 22);
        c.client.screens.Form7->Button2->click();
        const quint16 port = c.wiring->Link().ListeningPort();
        ASSERT_NE(port, 0);
        PeerProgram peer;
        peer.Start({QStringLiteral("--join"), QStringLiteral("127.0.0.1")}, port);
        PlayAgainstPeer(c, peer);
    }
}

// Saves a picture of a screen when ZEL_GRAB_DIR names a folder, for a person to look at.
void Grab(QWidget* widget, const char* name) {
    const QByteArray dir = qgetenv("ZEL_GRAB_DIR");
    if (!dir.isEmpty()) {
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
}

// Copies the duel log's items in display order.
QStringList DuelLogLines(TForm1& form) {
    QStringList lines;
    for (int i = 0; i < form.DuelLog->count(); ++i) {
        lines << form.DuelLog->item(i)->text();
    }
    return lines;
}

TEST_F(ClientDuel, APracticeDuelFromTheArenaPaysAndSavesNothing) {
    DuelClient c(0, 41);
    GameState& g = c.client.game;
    g.Profile.BaseStats.Life = 80; // towers that stand a few turns of the fixture cards
    g.Profile.Wins = 4;
    g.Profile.Losses = 2;
    const TProfile before = g.Profile;
    TForm1& battle = *c.client.screens.Form1;
    TForm7& arena = *c.client.screens.Form7;
    arena.show();
    arena.StrengthBox->setCurrentIndex(0);
    EXPECT_EQ(arena.StrengthBox->currentText(), QStringLiteral("Слабый"));
    Grab(&arena, "arena.png");
    arena.PracticeButton->click(); // "Тренировка"
    EXPECT_EQ(arena.windowTitle(), QStringLiteral("тренировка..."));
    // A QPointer goes null once the practice peer is deleted, which the later check that the
    // computer is gone relies on.
    QPointer<HeadlessPeer> peer = c.wiring->PracticePeer();
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->Strength(), StrategyStrength::Weak);
    std::vector<HeadlessPeer::Result> peerResults;
    // Each finished signal is recorded, so the test can later check that the peer settled exactly
    // once.
    QObject::connect(peer, &HeadlessPeer::finished, [&](HeadlessPeer::Result r) { peerResults.push_back(r); });

    // A person takes longer than the computer's start message to make a first move.
    ASSERT_TRUE(
        WaitFor([&] { return c.InDuel() && !peer->State().Hand[0].empty() && peer->State().OutBuffer.empty(); }));
    QTest::qWait(100);
    EXPECT_FALSE(arena.isVisible());
    EXPECT_TRUE(g.MyTurn); // the player hosts, so the player moves first
    EXPECT_EQ(battle.TurnLabel->text(), QStringLiteral("Ваш ход"));
    // The computer duels with copies of the player's own deck and profile.
    EXPECT_EQ(peer->State().Deck, g.Deck);
    EXPECT_EQ(peer->State().Profile, g.Profile);

    // The whole duel by keyboard. After each of the computer's turns the screen marks what its
    // turn did to the computer's tower, measured from where the player's own turn left it.
    int opponentTurnsChecked = 0;
    std::int32_t opponentLifeAfterOwnTurn = 0;
    bool ownTurnPlayed = false;
    ASSERT_TRUE(WaitFor([&] {
        if (c.InDuel() && g.MyTurn && !g.BattleOver && g.OutBuffer.empty()) {
            if (ownTurnPlayed) {
                // Say the computer's tower stood at 50 after the player's turn and at 47 when the
                // turn returns: delta is -3 and the label must read "-3". A rise of 2 must read
                // "+2", because QString::number writes no plus sign.
                const std::int32_t delta = g.OpponentStats.Life - opponentLifeAfterOwnTurn;
                EXPECT_EQ(battle.OpponentTowerChange->isVisible(), delta != 0);
                if (delta != 0) {
                    EXPECT_EQ(battle.OpponentTowerChange->text(),
                              (delta > 0 ? QStringLiteral("+") : QString()) + QString::number(delta));
                }
                EXPECT_TRUE(DuelLogLines(battle).last().contains(QStringLiteral("Ход соперника")));
                // Only on the second checked turn is the log opened, grabbed and closed again, so
                // the log view does not stay over the battle for the remaining turns.
                if (++opponentTurnsChecked == 2) {
                    battle.LogButton->click();
                    Grab(&battle, "battle-feedback.png");
                    battle.LogButton->click();
                }
            }
            c.PlayTurnByKeys();
            // The tower is measured here, after the player's own turn, so the next delta counts
            // only what the computer's turn did.
            opponentLifeAfterOwnTurn = g.OpponentStats.Life;
            ownTurnPlayed = true;
        }
        // The duel counts as finished only when the battle is over and the wiring no longer holds
        // a practice peer.
        return g.BattleOver && !c.wiring->PracticePeer();
    }));
    EXPECT_GT(opponentTurnsChecked, 0);
    EXPECT_FALSE(peer); // the computer is gone once both sides have settled

    // Both sides settled once, with opposite verdicts.
    const bool won = JudgeTowers(g.PlayerStats, g.OpponentStats) == Outcome::Victory;
    ASSERT_EQ(peerResults.size(), 1u);
    EXPECT_EQ(peerResults[0], won ? HeadlessPeer::Result::Defeat : HeadlessPeer::Result::Victory);
    // Nothing paid, nothing counted, nothing saved.
    EXPECT_EQ(g.Profile, before);
    EXPECT_EQ(std::count(c.client.events.begin(), c.client.events.end(), "SaveProfile"), 0);
    EXPECT_FALSE(c.client.screens.Host.Practising());

    // The arena, city and battle screen as after a duel with a person, and the end told.
    EXPECT_TRUE(c.client.screens.Form6->isVisible());
    EXPECT_TRUE(battle.SpeedButton5->isVisible());
    EXPECT_FALSE(arena.Button1->isEnabled());
    EXPECT_TRUE(arena.SpeedButton4->isEnabled());
    EXPECT_EQ(battle.TurnLabel->text(), QStringLiteral("Дуэль окончена"));
    OutcomeNotice* notice = c.client.screens.Host.Notice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->parentWidget(), c.client.screens.Form6.get());
    EXPECT_EQ(notice->Heading(), won ? QStringLiteral("Победа") : QStringLiteral("Поражение"));
    EXPECT_EQ(notice->Detail(), QStringLiteral("тренировка: без награды"));
    Grab(c.client.screens.Form6.get(), "city-outcome.png");

    // The log: the start, a line per turn, one verdict; the same lines in "duel.log".
    const QStringList lines = DuelLogLines(battle);
    // At least the start line, one turn line and the verdict.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("Тренировка с компьютером началась"));
    const QString verdict =
        (won ? QStringLiteral("Победа") : QStringLiteral("Поражение")) + QStringLiteral(", тренировка: без награды");
    EXPECT_EQ(lines.last(), verdict);
    // The no-reward phrase appears only once, in the verdict line.
    EXPECT_EQ(lines.filter(QStringLiteral("тренировка: без награды")).size(), 1);
    QFile file(QStringLiteral("duel.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(verdict));
    // The first turn line must be in the file as well, not just the verdict.
    EXPECT_TRUE(written.contains(lines.at(1)));

    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible()); // a click puts the notice away
    EXPECT_TRUE(c.client.errors.texts.empty()) << c.client.errors.texts.front();
}

TEST_F(ClientDuel, TheEndOfADuelWithAPersonTellsItsReward) {
    DuelClient a(0, 51);
    a.client.screens.Form7->Button2->click();
    // The joiner is built with the host's listening port taken straight after "Создать".
    DuelClient b(a.wiring->Link().ListeningPort(), 52);
    b.client.screens.Form7->Button1->click();
    ASSERT_TRUE(WaitFor([&] {
        for (DuelClient* c : {&a, &b}) {
            if (c->InDuel() && c->client.game.MyTurn && !c->client.game.BattleOver &&
                c->client.game.OutBuffer.empty()) {
                c->PlayTurnByHand();
            }
        }
        return a.client.game.BattleOver && b.client.game.BattleOver;
    }));
    for (DuelClient* c : {&a, &b}) {
        const bool won = c->client.game.Profile.Wins == 1;
        OutcomeNotice* notice = c->client.screens.Host.Notice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->Heading(), won ? QStringLiteral("Победа") : QStringLiteral("Поражение"));
        EXPECT_EQ(notice->Detail(), won ? QStringLiteral("+7 $") : QStringLiteral("+3 $"));
        EXPECT_EQ(std::count(c->client.events.begin(), c->client.events.end(), "SaveProfile"), 1);
    }
    // It goes by itself after a few seconds.
    EXPECT_TRUE(WaitFor([&] { return !a.client.screens.Host.Notice()->isVisible(); },
                        static_cast<int>(OutcomeNotice::kShownFor.count()) + 2000));
}

TEST_F(ClientDuel, APeerLeavingMidDuelChangesOnlyTheCaptions) {
    DuelClient c(0, 3);
    c.client.screens.Form7->Button2->click();
    // A bare socket stands in for the joining player; it connects and then leaves without sending
    // a move.
    QTcpSocket quitter;
    quitter.connectToHost(QHostAddress::LocalHost, c.wiring->Link().ListeningPort());
    ASSERT_TRUE(quitter.waitForConnected(kWaitMs));
    ASSERT_TRUE(WaitFor([&] { return c.InDuel(); }));
    // The game state is copied before the disconnect, so the test can show the drop changed only
    // the captions, not stats, turn or battle screen.
    const GameState before = c.client.game;
    quitter.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return c.client.screens.Form3->windowTitle() == QStringLiteral("разъединились"); }));
    EXPECT_EQ(c.client.screens.Form10->Label2->text(), QStringLiteral("разъединились"));
    EXPECT_EQ(c.client.game.PlayerStats, before.PlayerStats);
    EXPECT_EQ(c.client.game.MyTurn, before.MyTurn);
    EXPECT_FALSE(c.client.game.BattleOver);
    EXPECT_EQ(c.client.screens.Form1->x(), 0);
    EXPECT_TRUE(c.client.errors.texts.empty());
}

TEST_F(ClientDuel, JoiningNowhereShowsTheSocketLayersErrors) {
    const RefusingPort nobody;
    DuelClient c(nobody.Port(), 4);
    TForm7& arena = *c.client.screens.Form7;
    arena.Edit1->setText(QString());
    // With an empty address the click reports at once, so exactly one error is present without
    // waiting.
    arena.Button1->click();
    ASSERT_EQ(c.client.errors.texts.size(), 1u);
    EXPECT_EQ(c.client.errors.texts[0], "No address specified");

    arena.Edit1->setReadOnly(false);
    arena.Edit1->setText(QStringLiteral("127.0.0.1"));
    arena.Button1->click();
    // The refused connection is reported asynchronously, so the second error must be waited for.
    ASSERT_TRUE(WaitFor([&] { return c.client.errors.texts.size() == 2; }));
    EXPECT_EQ(c.client.errors.texts[1], "Asynchronous socket error 111");
    EXPECT_TRUE(arena.Button1->isEnabled()); // the player may try again
}

} // namespace
} // namespace zel
