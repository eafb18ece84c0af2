/*
 * Tests the town screens through the Town fixture, which stubs every account call, creates the
 * screens and requires a clean start. It covers school stat purchases, casino bets and the layout
 * of their fields, buying, selling and storing in the spellbook, saving from home after a load,
 * and the spellbook's row height. Saves() counts the "SaveProfile" events that StubAccount's
 * recorders append, so a test can tell whether a click stored the profile.
 */
#include "support.h"

#include "screens/Cazino.h"
#include "screens/Skola.h"
#include "screens/book.h"
#include "screens/home.h"
#include "ui/controls.h"

#include <QFontMetrics>
#include <QFrame>
#include <QImage>

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::Client;
using test::WorkingDirectory;

class Town : public ::testing::Test {
  protected:
    void SetUp() override {
        test::StubAccount(c);
        c.screens.CreateScreens();
        // Any start-up error stops the test before its body runs, and the streamed text names the
        // first error.
        ASSERT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
    }
    int Saves() const { return static_cast<int>(std::count(c.events.begin(), c.events.end(), "SaveProfile")); }

    // Members are built in declaration order, so dir changes directory and writes the fixtures
    // before Client is built. The Client is also destroyed first.
    WorkingDirectory dir;
    Client c;
};

TEST_F(Town, SchoolBuysOnePointWhenTheMoneyReaches) {
    struct Case {
        int money;
        int stat; // in stat order
        int clicks;
        int moneyAfter;
        int gained;
    };
    // Each case starts from an empty profile. For example, 1000 money on stat 13 at price 50 buys
    // all 20 clicks: 1000 - 20 * 50 = 0.
    const Case cases[] = {
        {10, 0, 1, 0, 1},                          // Жизнь, price 10
        {10, 0, 2, 0, 1},                          // the second click buys nothing
        {2, 6, 1, 2, 0},                           // Антиатака, price 3
        {3, 6, 1, 0, 1},    {1000, 13, 20, 0, 20}, // Прирост жизни, price 50
        {-5, 14, 1, -5, 0},                        // negative money buys nothing
    };
    TForm11& school = *c.screens.Form11;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stat);
        c.game.Profile = TProfile{};
        c.game.Profile.Money = k.money;
        for (int i = 0; i < k.clicks; ++i) {
            school.PlusClick(k.stat);
        }
        EXPECT_EQ(c.game.Profile.Money, k.moneyAfter);
        EXPECT_EQ(c.game.Profile.BaseStats[k.stat], k.gained);
        // Values[0] shows the money, and the stat at index k is shown in Values[3 + k].
        EXPECT_EQ(school.Values[0]->text(), QString::number(k.moneyAfter));
        EXPECT_EQ(school.Values[static_cast<std::size_t>(3 + k.stat)]->text(), QString::number(k.gained));
    }
}

TEST_F(Town, CasinoTriesThatCannotBePlacedChangeNothingButStillStore) {
    TForm8& casino = *c.screens.Form8;
    c.game.Profile.Money = 5;
    // A first-game bet above the money places nothing.
    casino.SpinEdit1->SetValue(6); // more than the money
    casino.Label7Click();
    EXPECT_EQ(c.game.Profile.Money, 5);
    casino.SpinEdit2->SetValue(1); // the only draw is 0: costs 0
    for (int i = 0; i < 20; ++i) {
        casino.Label8Click();
    }
    EXPECT_EQ(c.game.Profile.Money, 5);
    // 21 saves: one for the refused first-game try and one for each of the 20 second-game tries,
    // even though none of them changed the money.
    EXPECT_EQ(Saves(), 21);
}

TEST_F(Town, CasinoFirstGameWinsTenTimesTheBetOrLosesIt) {
    TForm8& casino = *c.screens.Form8;
    casino.SpinEdit1->SetValue(10);
    bool won = false;
    bool lost = false;
    // A win takes 150 to 250 (the bet of 10 times ten, less the bet), and a loss takes it to 140.
    // With the fixed seed, 200 tries are enough to see both.
    for (int i = 0; i < 200 && !(won && lost); ++i) {
        c.game.Profile.Money = 150;
        casino.Label7Click();
        won = won || c.game.Profile.Money == 250;
        lost = lost || c.game.Profile.Money == 140;
        ASSERT_TRUE(c.game.Profile.Money == 250 || c.game.Profile.Money == 140) << c.game.Profile.Money;
    }
    EXPECT_TRUE(won && lost);
}

// Each bet field lies on its own plate: the typed figures, up to the largest bet, stay inside
// the plate's rim, and the rim shows on the parchment around the field.
TEST_F(Town, CasinoBetFieldsSitOnPlatesThatHoldTheLargestBet) {
    TForm8& casino = *c.screens.Form8;
    casino.show();
    // Renders the shown casino to an image, and also saves it into the build directory.
    const QImage shot = casino.grab().toImage();
    shot.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/casino.png"));
    const SpinEdit* spins[] = {casino.SpinEdit1, casino.SpinEdit2};
    for (std::size_t i = 0; i < casino.BetPlates.size(); ++i) {
        SCOPED_TRACE(i);
        const SpinEdit& spin = *spins[i];
        // The largest bet is typed, so the width check below covers the widest value.
        spin.Editor()->setText(QString::number(kMaxBet));
        const QRect plate = casino.BetPlates[i]->geometry();
        // The plate shrunk by kBetPlateRim on every side is the space the typed figures must stay
        // within.
        const QRect inside = plate.adjusted(kBetPlateRim, kBetPlateRim, -kBetPlateRim, -kBetPlateRim);
        // The editor's geometry is relative to its SpinEdit, and shifting it by the SpinEdit's
        // position puts it in the casino's coordinates.
        const QRect text = spin.Editor()->geometry().translated(spin.pos());
        EXPECT_TRUE(inside.contains(text))
            << text.x() << "," << text.y() << " " << text.width() << "x" << text.height();
        const QFontMetrics metrics(spin.Editor()->font());
        // The figures must fit with at least 4 pixels to spare.
        EXPECT_LE(metrics.horizontalAdvance(spin.Editor()->text()), text.width() - 4);
        EXPECT_LE(metrics.height(), text.height());
        // The pixels at the middle of the plate's left edge and top edge must be the rim colour.
        EXPECT_EQ(shot.pixelColor(plate.left(), plate.center().y()), QColor(128, 64, 64));
        EXPECT_EQ(shot.pixelColor(plate.center().x(), plate.top()), QColor(128, 64, 64));
    }
}

TEST_F(Town, SpellbookBuyAndSellRestoreTheMoneyAndSaveKeepsTheLimits) {
    TForm4& book = *c.screens.Form4;
    c.game.Profile.Money = 5;
    for (auto& name : c.game.Deck) {
        name = test::FixtureCardName(1);
    }
    c.game.Inventory[0] = ";";
    // The deck list shows 20 entries and the owned list is empty, because the inventory starts
    // with ";".
    book.OpenShop();
    EXPECT_EQ(book.ListBox1->Count(), 20);
    EXPECT_EQ(book.ListBox2->Count(), 0);
    book.ListBox3->SetItemIndex(9); // Card10, price 10
    book.Label15Click();
    // Buying is allowed past zero: 5 - 10 = -5.
    EXPECT_EQ(c.game.Profile.Money, -5);
    EXPECT_EQ(book.ListBox2->Count(), 1);
    // Storing is refused while the money is negative, so no SaveProfile is recorded.
    book.Label10Click(); // negative money: nothing stored
    EXPECT_EQ(Saves(), 0);
    book.ListBox2->SetItemIndex(0);
    book.Label14Click();
    // Selling returns the price and clears the owned list's selection.
    EXPECT_EQ(c.game.Profile.Money, 5);
    EXPECT_EQ(book.ListBox2->ItemIndex(), -1);
    book.ListBox1->SetItemIndex(0);
    // Moving a card out of the deck leaves 19 cards, and storing is refused again until the card
    // is moved back to make 20.
    book.Label4Click(); // deck 19: cannot be stored
    book.Label10Click();
    EXPECT_EQ(Saves(), 0);
    book.ListBox2->SetItemIndex(0);
    book.Label8Click(); // back to 20, at the end
    book.Label10Click();
    EXPECT_EQ(c.events.back(), "SaveProfile");
    EXPECT_EQ(c.game.Inventory[0], ";");
    // A move with nothing selected is the list's index error, nothing changes.
    book.Handle([&] { book.Label4Click(); });
    EXPECT_EQ(c.errors.texts, std::vector<std::string>{"List index out of bounds (-1)"});
    EXPECT_EQ(book.ListBox1->Count(), 20);
}

TEST_F(Town, HomeSaveBeforeTheSpellbookWasOpenedKeepsTheOwnedCards) {
    // The server's inventory, as a load would bring it; nothing in this run has loaded it yet.
    c.account.LoadInventoryHook = [this] {
        c.events.emplace_back("LoadInventory");
        c.game.Inventory[0] = test::FixtureCardName(3);
        c.game.Inventory[1] = test::FixtureCardName(4);
        c.game.Inventory[2] = kInventoryTerminator;
    };
    c.account.LoadDeckHook = [this] {
        for (int i = 0; i < kDeckSize; ++i) {
            c.game.Deck[static_cast<std::size_t>(i)] = test::FixtureCardName(i % 8 + 1);
        }
    };
    // Keeps the first three inventory entries as they were when the save ran.
    std::array<std::string, 3> savedInventory;
    c.account.SaveInventoryHook = [&] { std::copy_n(c.game.Inventory.begin(), 3, savedInventory.begin()); };
    // An empty lambda still counts as a set hook, so the deck save is accepted instead of refused
    // with kNotConnected.
    c.account.SaveDeckHook = [] {};
    TForm9& home = *c.screens.Form9;
    home.SpeedButton1Click(); // "Загрузить"
    home.Button4Click();      // "Сохранить"
    // The save stored the inventory that the load brought in, not the ";" the fixture started
    // with.
    EXPECT_EQ(savedInventory, (std::array<std::string, 3>{test::FixtureCardName(3), test::FixtureCardName(4), ";"}));
    EXPECT_TRUE(c.errors.texts.empty());
}

TEST_F(Town, TheSpellbooksListsShowTwentyOneRowsOfSeventeenPixels) {
    TForm4& book = *c.screens.Form4;
    for (int i = 0; i < 30; ++i) {
        book.ListBox3->AddLine(test::FixtureCardName(i % 8 + 1));
    }
    // Every row is 17 pixels high, so row 20 starts at 20 * 17 = 340.
    EXPECT_EQ(book.ListBox3->visualItemRect(book.ListBox3->item(0)).height(), 17);
    EXPECT_EQ(book.ListBox3->visualItemRect(book.ListBox3->item(20)).top(), 20 * 17);
}

} // namespace
} // namespace zel
