#include "support.h"

#include "battle/cards.h"
#include "battle/turncycle.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "screens/gorod.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zel {
namespace {

// The game's own data folder, copied into a temporary working directory.
class GameData : public ::testing::Test {
  protected:
    void SetUp() override {
        const QDir source(QStringLiteral(ZEL_DATA_DIR));
        if (!source.exists(QStringLiteral("karti.txt"))) {
            GTEST_SKIP() << "no game data";
        }
        for (const QString& name : source.entryList(QDir::Files)) {
            const QString target = QString::fromStdString(dir.Path()) + QLatin1Char('/') + name;
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(source.filePath(name), target)) << name.toStdString();
        }
    }
    test::WorkingDirectory dir; // generated fixtures, overwritten by the real files
};

TEST_F(GameData, EveryScreenAndEveryCardPanelLoadsFromTheShippedData) {
    test::Client c;
    test::StubAccount(c);
    c.screens.CreateScreens();
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
    c.screens.Form3->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/login-data.png"));
    LoadCardTexts(c.game.CardTexts);

    // Every card's panel, six at a time, as a duel shows them.
    c.game.MyTurn = true;
    for (int first = 0; first < kCardKinds; first += kHandSize) {
        for (int slot = 0; slot < kHandSize; ++slot) {
            c.game.Hand[static_cast<std::size_t>(slot)] =
                c.game.CardCatalogue[static_cast<std::size_t>((first + slot) % kCardKinds)].Name;
        }
        c.screens.Form1->Handle([&] { c.screens.Form1->RedrawBattle(); });
    }
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();

    for (std::size_t i = 0; i < c.game.Deck.size(); ++i) {
        c.game.Deck[i] = c.game.CardCatalogue[i * 2].Name;
    }
    c.game.Profile.BaseStats.Life = 30;
    c.game.Profile.BaseStats.Mana = 8;
    c.game.Profile.BaseStats.Stone = 6;
    c.game.Profile.BaseStats.Creatures = 7;
    c.game.Profile.BaseStats.ManaGrowth = 2;
    StartBattle(c.game);
    c.game.OpponentStats.Life = 45;
    c.screens.Form1->RedrawBattle();
    c.screens.Form1->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/battle-data.png"));
    for (QWidget* form : c.screens.CreationOrder()) {
        form->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/data-%1.png")
                              .arg(QString::fromLatin1(form->metaObject()->className()).mid(5)));
    }
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
}

} // namespace
} // namespace zel
