/*
 * Drives the battle form of a full stubbed client through redraws, clicks, keys and peer texts,
 * and checks what it shows. Each test gets a fresh working directory and client from the
 * BattleScreen fixture, whose hand slot s holds fixture card s+1. Tests change c.game, call
 * Redraw, then read widget positions, texts and pixmap cache keys, and finally check that
 * c.errors.texts, where failures during a redraw end up, is empty or holds the one expected
 * message.
 */
#include "support.h"

#include "battle/turncycle.h"
#include "duel/codec.h"
#include "duel/dispatch.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "ui/controls.h"
#include "ui/picture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace zel {
namespace {

using test::Client;
using test::FixtureCardName;
using test::WorkingDirectory;

// SetUp requires CreateScreens to leave no error, then loads the card texts before filling the
// hand, so the first redraw finds a text record for each slot.
class BattleScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        test::StubAccount(c);
        c.screens.CreateScreens();
        ASSERT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
        LoadCardTexts(c.game.CardTexts);
        for (int slot = 0; slot < kHandSize; ++slot) {
            c.game.Hand[static_cast<std::size_t>(slot)] = FixtureCardName(slot + 1);
        }
        form = c.screens.Form1.get();
    }

    // A redraw as the duel runs it: errors reach the error box.
    void Redraw() {
        // Runs the redraw through the form's Handle, the path by which a failure lands in
        // c.errors.texts instead of leaving the test.
        form->Handle([this] { c.game.Host->RedrawBattle(); });
    }

    // Declared before c, so the directory exists while the client is built and is torn down after
    // it.
    WorkingDirectory dir;
    Client c;
    // Taken from c.screens.Form1 and not owned here.
    TForm1* form = nullptr;
};

TEST_F(BattleScreen, TowersStandBySixPixelsPerPointOfLife) {
    struct Case {
        int life;
        int top;
        int body;
    };
    // The cases follow top = 595 - 6 * life and body = top + 92: life 20 gives 475 and 567, life
    // -3 gives 613, life 100 gives -5, so life is not clamped at either end.
    for (const Case& k : {Case{20, 475, 567}, Case{0, 595, 687}, Case{-3, 613, 705}, Case{100, -5, 87}}) {
        SCOPED_TRACE(k.life);
        c.game.PlayerStats.Life = k.life;
        c.game.OpponentStats.Life = k.life;
        Redraw();
        EXPECT_EQ(form->Image17->y(), k.top);
        EXPECT_EQ(form->Image4->y(), k.body);
        EXPECT_EQ(form->Image18->y(), k.top);
        EXPECT_EQ(form->Image5->y(), k.body);
        // Only the vertical position follows life; each tower keeps its column.
        EXPECT_EQ(form->Image17->x(), 368);
        EXPECT_EQ(form->Image18->x(), 591);
        EXPECT_EQ(form->Label18->text(), QString::number(k.life));
        EXPECT_EQ(form->Cells[3].value->text(), QString::number(k.life)); // "Башня"
    }
    EXPECT_TRUE(c.errors.texts.empty());
}

TEST_F(BattleScreen, ShowsEveryOwnStatAndOfTheOpponentOnlyItsLife) {
    // Distinct values per side, 100+i own and 900+i opponent, let each visible label be traced to
    // one stat of one side.
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        c.game.PlayerStats[i] = 100 + i;
        c.game.OpponentStats[i] = 900 + i;
    }
    Redraw();
    std::set<QString> shown;
    for (auto* label : form->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            shown.insert(label->text());
        }
    }
    // Every own stat is visible somewhere; of the opponent's stats only stat 0 is, exactly once,
    // in Label19.
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        EXPECT_TRUE(shown.count(QString::number(100 + i))) << kStatNames[static_cast<std::size_t>(i)];
        EXPECT_EQ(shown.count(QString::number(900 + i)), i == 0 ? 1u : 0u) << kStatNames[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(form->Label19->text(), QStringLiteral("900"));
    // Cells are not in stat order: cell 0 shows stat 7 as growth and stat 1 as value, cell 8 shows
    // stat 16.
    EXPECT_EQ(form->Cells[0].growth->text(), QStringLiteral("107")); // ManaGrowth
    EXPECT_EQ(form->Cells[0].value->text(), QStringLiteral("101"));  // Mana
    EXPECT_EQ(form->Cells[8].value->text(), QStringLiteral("116"));  // Vampirism2
}

TEST_F(BattleScreen, TwoSlotsHoldingTheSameCardBothShowIt) {
    c.game.Hand[1] = FixtureCardName(5);
    c.game.Hand[4] = FixtureCardName(5);
    Redraw();
    const CardPanel& a = form->Panels[1];
    const CardPanel& b = form->Panels[4];
    EXPECT_EQ(a.heading->text(), QStringLiteral("Heading 5"));
    EXPECT_EQ(b.heading->text(), QStringLiteral("Heading 5"));
    EXPECT_EQ(b.lines[6]->text(), QStringLiteral("line 14 of 5"));
    // Equal cache keys mean both panels share one pixmap from the picture cache rather than two
    // decodes.
    EXPECT_EQ(a.illustration->Picture().cacheKey(), b.illustration->Picture().cacheKey());
    EXPECT_EQ(a.frame->Picture().cacheKey(), b.frame->Picture().cacheKey());
    EXPECT_EQ(form->Panels[0].heading->text(), QStringLiteral("Heading 1"));
}

TEST_F(BattleScreen, EndTurnButtonFollowsMyTurn) {
    c.game.MyTurn = true;
    Redraw();
    EXPECT_TRUE(form->Button10->isVisible());
    EXPECT_EQ(form->Button10->text(), QStringLiteral("Завершить ход"));
    c.game.PlayerStats.Life = 30;
    c.game.OpponentStats.Life = 30;
    form->Button10->click(); // EndTurn hides it at once
    EXPECT_FALSE(c.game.MyTurn);
    EXPECT_FALSE(form->Button10->isVisible());
    Redraw();
    EXPECT_FALSE(form->Button10->isVisible());
    // The other side's turn comes in; the redraw after it shows the button again.
    ApplyTurnMessage(c.game, *DecodeTurnMessage(ComposeTurnMessage(c.game.OpponentStats, c.game.PlayerStats)));
    // The turn message is composed from the opponent's side, its stats first, and applied as if
    // received.
    Redraw();
    EXPECT_TRUE(form->Button10->isVisible());
}

TEST_F(BattleScreen, AClickOnAHandPicturePlaysThatSlot) {
    c.game.MyTurn = true;
    c.game.PlayerStats.Mana = 10;
    c.game.OpponentStats.Life = 50;
    for (auto& name : c.game.Deck) {
        // A deck of one card makes the refilled slot predictable.
        name = FixtureCardName(4); // costs nothing, attacks 4
    }
    c.game.Hand[2] = FixtureCardName(3); // costs 3 mana, attacks 3
    Redraw();
    // Card 3 costs 3, so mana goes 10 to 7 and the opponent's life 50 to 47.
    QTest::mouseClick(form->Panels[2].illustration, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(c.game.PlayerStats.Mana, 7);
    EXPECT_EQ(c.game.OpponentStats.Life, 47);
    EXPECT_EQ(c.game.Hand[2], FixtureCardName(4));                           // refilled from the deck
    EXPECT_EQ(form->Panels[2].heading->text(), QStringLiteral("Heading 4")); // and redrawn
    // A click on the frame plays too: slot 0 holds card 1, and mana drops from 7 to 6.
    QTest::mouseClick(form->Panels[0].frame, Qt::LeftButton, {}, QPoint(140, 200));
    EXPECT_EQ(c.game.PlayerStats.Mana, 6);
    EXPECT_TRUE(c.errors.texts.empty());
}

// The redraw stops at the first failure; the expectations fix its order as figures, then slots
// from first to last, then towers and the button.
TEST_F(BattleScreen, MissingPictureIsReportedAndTheRestKeepsItsPreviousContent) {
    c.game.PlayerStats.Life = 20;
    c.game.MyTurn = true;
    Redraw();
    ASSERT_TRUE(c.errors.texts.empty());
    const qint64 slot3Picture = form->Panels[2].illustration->Picture().cacheKey();

    // Deleting card 3's illustration makes slot 2 fail, while slot 0 changing to card 9 shows that
    // earlier steps still ran.
    std::remove(test::FixtureIllustration(3).c_str());
    c.game.Hand[0] = FixtureCardName(9);
    c.game.PlayerStats.Life = 10;
    c.game.MyTurn = false;
    Redraw();
    ASSERT_EQ(c.errors.texts.size(), 1u);
    EXPECT_EQ(c.errors.texts[0], "Cannot open file \"art3.jpg\". File not found");
    // Updated before the failure: the figures and slot 1.
    EXPECT_EQ(form->Label18->text(), QStringLiteral("10"));
    EXPECT_EQ(form->Panels[0].heading->text(), QStringLiteral("Heading 9"));
    // Not reached: slot 3 keeps its picture and captions, the towers and the button stay.
    EXPECT_EQ(form->Panels[2].illustration->Picture().cacheKey(), slot3Picture);
    EXPECT_EQ(form->Panels[2].heading->text(), QStringLiteral("Heading 3"));
    // Still at 475 for life 20; life 10 would have put it at 535.
    EXPECT_EQ(form->Image17->y(), 475);
    EXPECT_TRUE(form->Button10->isVisible());
}

// Decode counts are compared relative to their start because the picture cache is shared across
// tests.
TEST_F(BattleScreen, UnchangedPicturesAreNotDecodedAgainButAChangedFileShowsNextRedraw) {
    Redraw();
    const std::size_t decodes = PictureCache::Shared().DecodeCount();
    Redraw();
    EXPECT_EQ(PictureCache::Shared().DecodeCount(), decodes);

    // Rewriting card 1's frame with a new size and colour must cause exactly one fresh decode, and
    // the new 40x60 picture must show.
    test::WritePicture(test::FixtureCardFrame(1), 40, 60, QColor(1, 2, 250)); // other size, other colour
    Redraw();
    EXPECT_EQ(PictureCache::Shared().DecodeCount(), decodes + 1);
    const QImage shown = form->Panels[0].frame->Picture().toImage();
    EXPECT_EQ(shown.size(), QSize(40, 60));
    EXPECT_TRUE(c.errors.texts.empty());
}

// An unknown card name is no error: the panel is left without a picture or heading.
TEST_F(BattleScreen, AHandCardWithoutATextRecordLeavesAnEmptyPanel) {
    Redraw();
    c.game.Hand[5] = "NoSuchCard";
    Redraw();
    EXPECT_TRUE(c.errors.texts.empty());
    EXPECT_FALSE(form->Panels[5].illustration->HasPicture());
    EXPECT_TRUE(form->Panels[5].heading->text().isEmpty());
}

// The chat widgets exist but are hidden; Edit2 starts with preset text, Enter sends it with the
// "c:" prefix as Windows-1251 bytes, adds one list line and clears the edit, and SpeedButton4
// empties the list.
TEST_F(BattleScreen, ChatStripIsHiddenAndSendsOnEnter) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->ListBox1, form->Edit2, form->SpeedButton3, form->SpeedButton4}) {
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("привет"));
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    EXPECT_EQ(c.game.OutBuffer, "c:" + std::string("\xEF\xF0\xE8\xE2\xE5\xF2")); // "привет" in Windows-1251
    EXPECT_EQ(form->ListBox1->Count(), 1);
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    QTest::keyClick(form->Edit2, Qt::Key_Return); // empty: nothing
    EXPECT_EQ(form->ListBox1->Count(), 1);
    form->SpeedButton4->click();
    EXPECT_EQ(form->ListBox1->Count(), 0);
}

TEST_F(BattleScreen, ResourceCellsCarryTheirHints) {
    // Tooltips are listed in cell order.
    const char* hints[] = {"Мана",    "Камень",    "Существа",   "Башня",     "Защита1",
                           "Защита2", "Антиатака", "Вампиризм1", "Вампиризм2"};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(form->Cells[i].area->toolTip(), QString::fromUtf8(hints[i]));
    }
    EXPECT_EQ(form->Image38->geometry(), QRect(760, 448, 257, 257)); // sized to its picture
}

} // namespace
} // namespace zel

namespace zel {
namespace {

// The grabs are left in the build folder for a look; the pixels checked are the ones the
// layout fixes.
TEST_F(BattleScreen, GrabShowsTheTowersAndPanelsWhereTheLayoutPutsThem) {
    // Probe points sit inside the drawn towers: the opponent's top for life 35 is at 595 - 6 * 35
    // = 385, probed 50 pixels lower at y 435.
    c.game.PlayerStats.Life = 20;
    c.game.OpponentStats.Life = 35;
    c.game.MyTurn = true;
    c.game.Hand[3] = FixtureCardName(1);
    Redraw();
    const QImage shot = form->grab().toImage();
    // Saved into the build folder so the grab can be inspected after a run.
    shot.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/battle.png"));
    ASSERT_EQ(shot.size(), QSize(1021, 713));
    EXPECT_EQ(QColor(shot.pixel(368 + 34, 475 + 50)), QColor(180, 40, 40));          // own tower top
    EXPECT_EQ(QColor(shot.pixel(591 + 34, 595 - 6 * 35 + 50)), QColor(40, 40, 180)); // opponent's top
    EXPECT_EQ(QColor(shot.pixel(378 + 20, 650)), QColor(150, 150, 150));             // own tower body
    EXPECT_EQ(QColor(shot.pixel(790, 470)), QColor(210, 190, 120));                  // resource panel
    const QImage login = c.screens.Form3->grab().toImage();
    login.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/login.png"));
    EXPECT_EQ(login.size(), QSize(497, 491));
}

} // namespace
} // namespace zel

namespace zel {
namespace {

// "c:" adds a chat line and "o:" loads the opponent's portrait; the portrait's cache key is kept
// and compared after each rejected name, so any replacement would show.
TEST_F(BattleScreen, PeerTextsReachTheChatListAndTheOpponentsPortrait) {
    test::WritePicture("foto2.bmp", 98, 98, QColor(10, 200, 10));
    ProcessPeerText(c.game, *form, "c:hello");
    EXPECT_EQ(form->ListBox1->Count(), 1);
    ProcessPeerText(c.game, *form, "o:foto2.bmp");
    const qint64 portrait = form->Image16->Picture().cacheKey();
    EXPECT_TRUE(form->Image16->HasPicture());
    // A file that cannot be loaded, or a name that leaves the working directory, changes nothing.
    test::WritePicture("../outside.bmp", 4, 4, Qt::red);
    for (const char* text : {"o:nofile.bmp", "o:../outside.bmp", "o:/etc/passwd", "o:notes.txt"}) {
        ProcessPeerText(c.game, *form, text);
        EXPECT_EQ(form->Image16->Picture().cacheKey(), portrait) << text;
    }
    // This file lies outside the fixture's working directory, so the test removes it itself.
    std::remove("../outside.bmp");
    EXPECT_TRUE(c.errors.texts.empty());
}

TEST_F(BattleScreen, TheChatListKeepsOnlyItsLatestLines) {
    for (int i = 0; i < 3 * kChatListMaxLines; ++i) {
        ProcessPeerText(c.game, *form, "c:" + std::to_string(i));
    }
    ASSERT_EQ(form->ListBox1->Count(), kChatListMaxLines);
    EXPECT_EQ(form->ListBox1->Line(0), "  " + std::to_string(2 * kChatListMaxLines));
    EXPECT_EQ(form->ListBox1->Line(kChatListMaxLines - 1), "  " + std::to_string(3 * kChatListMaxLines - 1));
}

} // namespace
} // namespace zel
