/*
 * Drives the screens through their controls and checks which of the eleven screens are visible
 * after each step. Click presses buttons through click() and sends any other widget a mouse click
 * just inside its top-left corner; VisibleScreens numbers Form1 to Form11 as 1 to 11. Each
 * Navigation test starts from a stub account with all screens created and reads the client's
 * errors and events after acting. The close test builds a fresh client for each row, closes one
 * screen and compares the recorded events and visibility.
 */
#include "support.h"

#include "battle/turncycle.h"
#include "screens/Cazino.h"
#include "screens/ChatPages.h"
#include "screens/FerstWindow.h"
#include "screens/Skola.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/book.h"
#include "screens/gorod.h"
#include "screens/home.h"
#include "screens/options.h"
#include "screens/registr.h"
#include "ui/controls.h"
#include "ui/picture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace zel {
namespace {

using test::Client;
using test::WorkingDirectory;

// Buttons get click() so that their signal fires without any geometry. Labels and pictures need a
// real press and release, sent at (2,2) inside them.
void Click(QWidget* w) {
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->click();
    } else {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
    }
}

// The returned numbers start at 1, so Form1 is 1; the array order must stay Form1 to Form11 for
// the numbers to match the expected sets in the tests.
std::set<int> VisibleScreens(const ScreenSet& s) {
    const QWidget* forms[] = {s.Form1.get(), s.Form2.get(), s.Form3.get(), s.Form4.get(),  s.Form5.get(), s.Form6.get(),
                              s.Form7.get(), s.Form8.get(), s.Form9.get(), s.Form10.get(), s.Form11.get()};
    std::set<int> visible;
    for (int i = 0; i < 11; ++i) {
        if (forms[i]->isVisible()) {
            visible.insert(i + 1);
        }
    }
    return visible;
}

class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        test::StubAccount(c);
        c.screens.CreateScreens();
        ASSERT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
    }
    WorkingDirectory dir;
    Client c;
};

// Steps run in order, each from the screen the previous one left, so a step's expected set depends
// on the steps before it. For example, "casino В город" can only be clicked after "city Казино"
// has shown the casino.
TEST_F(Navigation, EveryControlOfTheTableLeavesTheScreensItNames) {
    ScreenSet& s = c.screens;
    struct Step {
        const char* control;
        std::function<QWidget*()> widget;
        std::set<int> visible; // battle screen (1) stays visible, parked or not
    };
    const std::vector<Step> walk = {
        {"login Регистрация", [&] { return s.Form3->BitBtn4; }, {1, 3, 5}},
        {"registration close box",
         [&] {
             s.Form5->close();
             return nullptr;
         },
         {1, 3}},
        {"login Зайти", [&] { return s.Form3->BitBtn3; }, {1, 6}},
        {"city Казино", [&] { return s.Form6->Image8; }, {1, 8}},
        {"casino В город", [&] { return s.Form8->Label6; }, {1, 6}},
        {"city Арена (Image4)", [&] { return s.Form6->Image4; }, {1, 7}},
        {"arena Вгород", [&] { return s.Form7->Label1; }, {1, 6}},
        {"city Арена (Image7)", [&] { return s.Form6->Image7; }, {1, 7}},
        {"arena Вгород again", [&] { return s.Form7->Label1; }, {1, 6}},
        {"city Дом купца", [&] { return s.Form6->Image10; }, {1, 4}},
        {"spellbook В город", [&] { return s.Form4->Label11; }, {1, 6}},
        {"city Чат", [&] { return s.Form6->Image6; }, {1, 2, 6}},
        {"web pages Выйти", [&] { return s.Form2->Label6; }, {1, 6}},
        {"city Опции", [&] { return s.Form6->Image9; }, {1, 6, 10}},
        {"options Закрыть", [&] { return s.Form10->Label4; }, {1, 6}},
        {"city Школа", [&] { return s.Form6->Image5; }, {1, 11}},
        {"school В город", [&] { return s.Form11->Label43; }, {1, 6}},
        {"hidden label Казино", [&] { return s.Form6->Label1; }, {1, 8}},
        {"casino back", [&] { return s.Form8->Label6; }, {1, 6}},
        {"hidden label Арена", [&] { return s.Form6->Label2; }, {1, 7}},
        {"arena back", [&] { return s.Form7->Label1; }, {1, 6}},
        {"hidden label Магазин", [&] { return s.Form6->Label3; }, {1, 4}},
        {"spellbook back", [&] { return s.Form4->Label11; }, {1, 6}},
        {"hidden label Чат", [&] { return s.Form6->Label4; }, {1, 2, 6}},
        {"web pages back", [&] { return s.Form2->Label6; }, {1, 6}},
        {"hidden label Опции", [&] { return s.Form6->Label5; }, {1, 6, 10}},
        {"options back", [&] { return s.Form10->Label4; }, {1, 6}},
        {"hidden label Школа", [&] { return s.Form6->Label6; }, {1, 11}},
        {"school back", [&] { return s.Form11->Label43; }, {1, 6}},
        {"hidden button Дом", [&] { return s.Form6->SpeedButton3; }, {1, 9}},
        {"home В город", [&] { return s.Form9->SpeedButton5; }, {1, 6}},
        {"battle Чат", [&] { return s.Form1->SpeedButton1; }, {1, 2, 6}},
        {"battle Город", [&] { return s.Form1->SpeedButton2; }, {1, 2, 6}},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.control);
        // When widget() returns null, the step has already done its own action, as the
        // registration close box does, and only the visibility check follows.
        if (QWidget* w = step.widget()) {
            Click(w);
        }
        EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.back();
        EXPECT_EQ(VisibleScreens(s), step.visible);
    }
    // Fields stay disabled after the log-in; the spellbook was moved to the top; the web pages
    // screen opened at the top-left corner.
    EXPECT_FALSE(s.Form3->Edit2->isEnabled());
    EXPECT_EQ(s.Form4->pos(), QPoint(185, 0));
    EXPECT_EQ(s.Form2->pos(), QPoint(0, 0));
    // ParkedLeft is the x at which the battle screen stays while no duel runs.
    EXPECT_EQ(s.Form1->pos(), QPoint(ParkedLeft, 0)); // no duel: still parked
}

TEST_F(Navigation, TownActionsFetchWhatTheirScreensShowFirst) {
    ScreenSet& s = c.screens;
    c.game.Profile.Money = 42;
    // The hook adds LoadProfile to events, so the order of fetches can be compared. The school
    // fetches only the profile, while the merchant house fetches profile, deck and inventory, in
    // that order.
    c.account.LoadProfileHook = [&] { c.events.emplace_back("LoadProfile"); };
    Click(s.Form6->Image5);
    EXPECT_EQ(c.events, std::vector<std::string>{"LoadProfile"});
    EXPECT_EQ(s.Form11->Values[0]->text(), QStringLiteral("42")); // the school was refreshed
    c.events.clear();
    Click(s.Form6->Image10);
    EXPECT_EQ(c.events, (std::vector<std::string>{"LoadProfile", "LoadDeck", "LoadInventory"}));
    EXPECT_EQ(s.Form4->ListBox3->Count(), test::kFixtureCards); // the shop list file
    EXPECT_EQ(s.Form4->ListBox3->ItemIndex(), 0);
    EXPECT_EQ(s.Form4->Label3->text(), QStringLiteral("Наличка: 42 $"));
}

TEST_F(Navigation, AFailedFetchKeepsTheCityShown) {
    ScreenSet& s = c.screens;
    // With no hook, each of the three clicks fails and reports "not connected" once, giving the
    // three errors expected below.
    c.account.LoadProfileHook = nullptr; // no account store yet
    s.Form6->show();
    for (QWidget* w : std::initializer_list<QWidget*>{s.Form6->Image5, s.Form6->Image8, s.Form6->Image10}) {
        Click(w);
    }
    EXPECT_EQ(c.errors.texts, std::vector<std::string>(3, "not connected"));
    // The city stays shown beside the login (3) and battle (1) screens; none of the school, casino
    // or spellbook opens.
    EXPECT_EQ(VisibleScreens(s), (std::set<int>{1, 3, 6}));
}

TEST_F(Navigation, DuelMovesTheBattleScreenInAndOut) {
    ScreenSet& s = c.screens;
    for (auto& name : c.game.Deck) {
        name = test::FixtureCardName(3);
    }
    c.game.Profile.BaseStats.Life = 20;
    c.game.MyTurn = true;
    StartBattle(c.game);
    EXPECT_EQ(s.Form1->pos(), QPoint(0, 0));
    EXPECT_FALSE(s.Form1->SpeedButton5->isVisible());
    // A settled duel: "Выйти из битвы" shows, the city comes up over the battle screen.
    c.game.OpponentStats.Life = 0;
    // Button10 ends the turn; with the opponent's life already at zero, this settles the duel.
    Click(s.Form1->Button10);
    EXPECT_TRUE(c.game.BattleOver);
    EXPECT_TRUE(s.Form1->SpeedButton5->isVisible());
    EXPECT_TRUE(s.Form6->isVisible());
    EXPECT_EQ(s.Form1->pos(), QPoint(0, 0));
    EXPECT_FALSE(s.Form7->Button1->isEnabled());
    EXPECT_TRUE(s.Form7->SpeedButton4->isEnabled());
    Click(s.Form1->SpeedButton5);
    // Leaving a settled duel moves the battle screen back to its parked x.
    EXPECT_EQ(s.Form1->pos(), QPoint(ParkedLeft, 0));
}

// One close case: a label for traces, an accessor for the screen, the events expected after the
// close in order, and whether the closed screen should end hidden.
struct CloseRow {
    const char* screen;
    std::function<QWidget*(ScreenSet&)> form;
    std::vector<std::string> events;
    bool hidden;
};

// Each row gets its own directory and client, so a main form closed in one row cannot affect the
// next.
TEST(CloseWindow, EachScreenClosesAsTheTableSays) {
    // Rows using this list expect two DisconnectTransfer events before EndProgram, one more than
    // the battle and casino rows.
    const std::vector<std::string> endsAfterDisconnect = {"DisconnectTransfer", "DisconnectTransfer", "EndProgram"};
    const std::vector<CloseRow> rows = {
        {"battle", [](ScreenSet& s) { return s.Form1.get(); }, {"DisconnectTransfer", "EndProgram"}, true},
        {"login", [](ScreenSet& s) { return s.Form3.get(); }, endsAfterDisconnect, true},
        {"spellbook", [](ScreenSet& s) { return s.Form4.get(); }, endsAfterDisconnect, true},
        {"city", [](ScreenSet& s) { return s.Form6.get(); }, endsAfterDisconnect, true},
        {"arena", [](ScreenSet& s) { return s.Form7.get(); }, endsAfterDisconnect, true},
        {"school", [](ScreenSet& s) { return s.Form11.get(); }, endsAfterDisconnect, true},
        // The casino closes the main form straight away; only the main form's own step disconnects.
        {"casino", [](ScreenSet& s) { return s.Form8.get(); }, {"DisconnectTransfer", "EndProgram"}, true},
        {"web pages", [](ScreenSet& s) { return s.Form2.get(); }, {}, true},
        {"registration", [](ScreenSet& s) { return s.Form5.get(); }, {}, true},
        {"home", [](ScreenSet& s) { return s.Form9.get(); }, {}, true},
    };
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.screen);
        WorkingDirectory dir;
        Client c;
        test::StubAccount(c);
        c.screens.CreateScreens();
        QWidget* form = row.form(c.screens);
        form->show();
        form->close();
        EXPECT_EQ(c.events, row.events);
        EXPECT_EQ(form->isVisible(), !row.hidden);
        // A row that records any event is taken to have closed the main form, so the battle screen
        // must then be hidden; rows with no events leave it visible.
        const bool mainClosed = !row.events.empty();
        EXPECT_EQ(c.screens.Form1->isVisible(), !mainClosed);
    }
}

} // namespace
} // namespace zel
