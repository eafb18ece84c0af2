// The battle screen's account of the opponent's turn, whose turn it is, and play by keyboard.

#include "support.h"

#include "battle/turncycle.h"
#include "battle/turnreport.h"
#include "duel/codec.h"
#include "screens/Unit1.h"
#include "ui/controls.h"
#include "ui/picture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::Client;
using test::FixtureCardName;
using test::WorkingDirectory;

class DuelFeedback : public ::testing::Test {
  protected:
    void SetUp() override {
        test::StubAccount(c);
        c.screens.CreateScreens();
        ASSERT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
        LoadCardTexts(c.game.CardTexts);
        form = c.screens.Form1.get();
        c.game.PlayerStats = PlaceholderOpponentStats();
        c.game.OpponentStats = PlaceholderOpponentStats();
        c.game.PlayerStats.Mana = 10;
        for (auto& name : c.game.Deck) {
            name = FixtureCardName(4); // costs nothing, attacks 4
        }
        for (auto& name : c.game.Hand) {
            name = FixtureCardName(3); // costs 3 mana, attacks 3
        }
        form->Unpark();
        form->show();
        form->activateWindow();
        form->setFocus();
    }

    void Redraw() {
        form->Handle([this] { c.game.Host->RedrawBattle(); });
    }

    WorkingDirectory dir;
    Client c;
    TForm1* form = nullptr;
};

TEST_F(DuelFeedback, MarksWhatTheOpponentsTurnMessageChangedForAFewSeconds) {
    // A turn message of the opponent: it paid 4 mana and 2 stone, gained a point of stone
    // growth, struck the player's tower for 7 and put up 10 of its first defence.
    TFighterStats sender = c.game.OpponentStats;
    TFighterStats receiver = c.game.PlayerStats;
    sender.Mana -= 4;
    sender.Stone -= 2;
    sender.StoneGrowth += 1;
    receiver.Life -= 7;
    receiver.Defense1 += 10;
    const std::string message = ComposeTurnMessage(sender, receiver);
    const auto fields = DecodeTurnMessage(message);
    ASSERT_TRUE(fields);
    const TurnChanges changes = CompareTurnMessage(c.game.PlayerStats, c.game.OpponentStats, *fields);
    ApplyTurnMessage(c.game, *fields);
    Redraw();
    form->ShowTurnChanges(changes);

    EXPECT_TRUE(form->OwnTowerChange->isVisible());
    EXPECT_EQ(form->OwnTowerChange->text(), QStringLiteral("-7"));
    EXPECT_FALSE(form->OpponentTowerChange->isVisible()); // its tower stayed
    // Over the own tower's top, which stands lower by the blow.
    EXPECT_LE(form->OwnTowerChange->geometry().bottom(), form->Image17->y());
    // The resource cells: "Защита1" (cell 4) marked +10, the untouched "Мана" (cell 0) not.
    EXPECT_TRUE(form->CellChanges[4]->isVisible());
    EXPECT_TRUE(form->CellChanges[4]->text().contains(QStringLiteral("+10")));
    EXPECT_TRUE(form->CellChanges[3]->text().contains(QStringLiteral("-7"))); // "Башня"
    EXPECT_FALSE(form->CellChanges[0]->isVisible());
    EXPECT_TRUE(form->OpponentChanges->isVisible());
    EXPECT_EQ(form->OpponentChanges->text(), QStringLiteral("Соперник: Мана -4, Камень -2, рост камня +1"));
    EXPECT_EQ(form->TurnLabel->text(), QStringLiteral("Ваш ход"));

    QTest::qWait(TForm1::kChangesShownMs + 300);
    EXPECT_FALSE(form->OwnTowerChange->isVisible());
    EXPECT_FALSE(form->CellChanges[4]->isVisible());
    EXPECT_FALSE(form->OpponentChanges->isVisible());
}

TEST_F(DuelFeedback, TheTurnCaptionAndTheLogStayInView) {
    c.game.MyTurn = false;
    Redraw();
    EXPECT_EQ(form->TurnLabel->text(), QStringLiteral("Ход соперника"));
    c.game.MyTurn = true;
    Redraw();
    EXPECT_EQ(form->TurnLabel->text(), QStringLiteral("Ваш ход"));
    form->Button10->click(); // ends the turn; the caption follows at once, before any redraw
    EXPECT_EQ(form->TurnLabel->text(), QStringLiteral("Ход соперника"));

    form->AddDuelLogLine(QStringLiteral("1. Ваш ход — без перемен"));
    EXPECT_FALSE(form->DuelLog->isVisible());
    form->LogButton->click();
    EXPECT_TRUE(form->DuelLog->isVisible());
    EXPECT_EQ(form->DuelLog->item(0)->text(), QStringLiteral("1. Ваш ход — без перемен"));
    form->LogButton->click();
    EXPECT_FALSE(form->DuelLog->isVisible());
}

TEST_F(DuelFeedback, KeysPlayTheHandAndEndTheTurnOnlyOnTheOwnTurn) {
    struct Case {
        const char* what;
        bool myTurn;
        bool over;
        bool parked;
        bool acts;
    };
    const Case cases[] = {
        {"own turn", true, false, false, true},
        {"opponent's turn", false, false, false, false},
        {"settled", true, true, false, false},
        {"screen parked", true, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.game.MyTurn = k.myTurn;
        c.game.BattleOver = k.over;
        c.game.PlayerStats.Mana = 10;
        c.game.OpponentStats.Life = 50;
        c.game.Hand[1] = FixtureCardName(3);
        k.parked ? form->Park() : form->Unpark();
        Redraw();
        form->Button10->setVisible(k.myTurn && !k.over); // as the mouse would find it

        QTest::keyClick(form, Qt::Key_2);
        EXPECT_EQ(c.game.PlayerStats.Mana, k.acts ? 7 : 10);
        EXPECT_EQ(c.game.OpponentStats.Life, k.acts ? 47 : 50);
        QTest::keyClick(form, Qt::Key_7); // no seventh slot
        EXPECT_EQ(c.game.PlayerStats.Mana, k.acts ? 7 : 10);

        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            const bool before = c.game.MyTurn;
            QTest::keyClick(form, key);
            EXPECT_EQ(c.game.MyTurn, k.acts ? false : before);
            if (k.acts) {
                c.game.MyTurn = true; // the next key ends a fresh turn
                form->Button10->setVisible(true);
            }
        }
    }
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
}

} // namespace
} // namespace zel
