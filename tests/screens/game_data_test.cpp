/*
 * Runs screen tests against the game's shipped data folder instead of the generated fixtures: the
 * fixture copies every file of that folder over the working directory, and skips when karti.txt is
 * absent. One test builds all screens, redraws the battle screen with the whole catalogue six
 * cards at a time, starts a battle and saves pictures of every screen. Another measures the
 * registration captions and choices against their fields and the form's edge. The third renders
 * each resource figure at extreme values and checks that its ink, plus a margin, lies only on the
 * plate colour of the panel picture.
 */
#include "support.h"

#include "battle/cards.h"
#include "battle/turncycle.h"
#include "screens/FerstWindow.h"
#include "screens/Unit1.h"
#include "screens/gorod.h"
#include "screens/registr.h"
#include "ui/controls.h"
#include "ui/picture.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace zel {
namespace {

// The game's own data folder, copied into a temporary working directory.
class GameData : public ::testing::Test {
  protected:
    void SetUp() override {
        const QDir source(QStringLiteral(ZEL_DATA_DIR));
        // Without karti.txt in the data folder the whole test is skipped, so a build without game
        // data still passes.
        if (!source.exists(QStringLiteral("karti.txt"))) {
            GTEST_SKIP() << "no game data";
        }
        for (const QString& name : source.entryList(QDir::Files)) {
            const QString target = QString::fromStdString(dir.Path()) + QLatin1Char('/') + name;
            // QFile::copy fails when the target already exists, so the generated fixture of the
            // same name is removed first.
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
    // The saved pictures land in the build folder; no test compares them.
    c.screens.Form3->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/login-data.png"));
    LoadCardTexts(c.game.CardTexts);

    // Every card's panel, six at a time, as a duel shows them.
    c.game.MyTurn = true;
    // Steps by kHandSize so that each redraw shows the next catalogue entries. The modulo wraps
    // the last round back to the start when kCardKinds is not a multiple of the hand size: with 50
    // kinds and six slots, the round at first 48 takes entries 48, 49, 0, 1, 2 and 3.
    for (int first = 0; first < kCardKinds; first += kHandSize) {
        for (int slot = 0; slot < kHandSize; ++slot) {
            c.game.Hand[static_cast<std::size_t>(slot)] =
                c.game.CardCatalogue[static_cast<std::size_t>((first + slot) % kCardKinds)].Name;
        }
        c.screens.Form1->Handle([&] { c.screens.Form1->RedrawBattle(); });
    }
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();

    // Each deck slot takes every other catalogue entry, at index i*2, so the catalogue must hold
    // at least twice the deck size minus one cards.
    for (std::size_t i = 0; i < c.game.Deck.size(); ++i) {
        c.game.Deck[i] = c.game.CardCatalogue[i * 2].Name;
    }
    c.game.Profile.BaseStats.Life = 30;
    c.game.Profile.BaseStats.Mana = 8;
    c.game.Profile.BaseStats.Stone = 6;
    c.game.Profile.BaseStats.Creatures = 7;
    c.game.Profile.BaseStats.ManaGrowth = 2;
    StartBattle(c.game);
    // Set after StartBattle, so whatever the start writes is overwritten and the redraw shows 45.
    c.game.OpponentStats.Life = 45;
    c.screens.Form1->RedrawBattle();
    c.screens.Form1->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/battle-data.png"));
    // One picture per screen, in creation order; mid(5) drops the first five characters of the
    // class name from the file name.
    for (QWidget* form : c.screens.CreationOrder()) {
        form->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/data-%1.png")
                              .arg(QString::fromLatin1(form->metaObject()->className()).mid(5)));
    }
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
}

// The registration screen's captions, in the calligraphic face of the other screens, end
// before the fields they name, and its choices and note fit their places.
TEST_F(GameData, RegistrationCaptionsEndBeforeTheirFields) {
    test::Client c;
    test::StubAccount(c);
    c.screens.CreateScreens();
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
    TForm5& form = *c.screens.Form5;
    form.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/registration.png"));
    // Returns the first TextLabel whose text matches exactly, or null when there is none; the
    // ASSERT_NE below turns a missing caption into a failure rather than a crash.
    const auto caption = [&](const char* text) -> const TextLabel* {
        for (const TextLabel* label : form.findChildren<TextLabel*>()) {
            if (label->text() == QString::fromUtf8(text)) {
                return label;
            }
        }
        return nullptr;
    };
    const std::pair<const char*, const LineEdit*> pairs[] = {
        {"Имя", form.Edit1}, {"Фамилия", form.Edit2}, {"Мыло", form.Edit3},
        {"Ник", form.Edit4}, {"Пароль", form.Edit5},  {"Ещё раз пароль", form.Edit6},
    };
    for (const auto& [text, field] : pairs) {
        SCOPED_TRACE(text);
        const TextLabel* label = caption(text);
        ASSERT_NE(label, nullptr);
        // The caption ends at its x plus the advance width of its text in its own font, and that
        // end must lie strictly left of the field's x.
        EXPECT_LT(label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text()), field->x());
    }
    for (const QRadioButton* choice : {form.RadioButton1, form.RadioButton2}) {
        SCOPED_TRACE(choice->text().toStdString());
        // The part of a choice that can show is its width, clipped by the form's right edge; its
        // preferred width must fit inside that part.
        const int visible = std::min(choice->width(), form.width() - choice->x());
        EXPECT_LE(choice->sizeHint().width(), visible);
    }
    const TextLabel* note = caption("Для регистрации вы должны находиться в инете");
    ASSERT_NE(note, nullptr);
    // The note's full text, measured in its own font, must not exceed the label's width.
    EXPECT_LE(QFontMetrics(note->font()).horizontalAdvance(note->text()), note->width());
}

// Every figure of the resource panel, at its widest and for a negative, lies on its cell's
// plate in the shipped picture with a clear margin: no stroke of it reaches the plate's rim or
// the cell's border.
TEST_F(GameData, ResourceFiguresKeepAClearMarginOnTheirCellsPlates) {
    test::Client c;
    test::StubAccount(c);
    c.screens.CreateScreens();
    LoadCardTexts(c.game.CardTexts);
    for (std::size_t i = 0; i < c.game.Deck.size(); ++i) {
        c.game.Deck[i] = c.game.CardCatalogue[i].Name;
    }
    StartBattle(c.game);
    TForm1& form = *c.screens.Form1;
    // The panel's picture as loaded, not the drawn screen, so the figures are compared against the
    // untouched plate.
    const QImage panel = form.Image38->Picture().toImage();
    const QColor plate(245, 235, 205);
    constexpr int kMargin = 2;
    // 999 and -999 are the widest figures, -99 a two-digit negative, and 8 a single digit.
    for (int value : {999, -99, -999, 8}) {
        SCOPED_TRACE(value);
        // Every stat index gets the value, so every cell's growth and value figure shows it, as
        // the ASSERT_EQ below checks.
        for (int k = 0; k < TFighterStats::kCount; ++k) {
            c.game.PlayerStats[k] = value;
        }
        form.Handle([&] { form.RedrawBattle(); });
        form.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/battle-figures%1.png").arg(value));
        for (std::size_t i = 0; i < form.Cells.size(); ++i) {
            for (TextLabel* figure : {form.Cells[i].growth, form.Cells[i].value}) {
                SCOPED_TRACE(i);
                ASSERT_EQ(figure->text(), QString::number(value));
                // The figure's strokes alone, on a transparent ground.
                QImage strokes(figure->size(), QImage::Format_ARGB32_Premultiplied);
                strokes.fill(Qt::transparent);
                // Rendering without DrawWindowBackground leaves the ground transparent, so any
                // pixel with nonzero alpha is ink.
                figure->render(&strokes, QPoint(), QRegion(), QWidget::DrawChildren);
                QRect ink;
                // The ink box is the union of every non-transparent pixel, that is, the bounding
                // rectangle of the strokes.
                for (int y = 0; y < strokes.height(); ++y) {
                    for (int x = 0; x < strokes.width(); ++x) {
                        if (qAlpha(strokes.pixel(x, y)) != 0) {
                            ink |= QRect(x, y, 1, 1);
                        }
                    }
                }
                ASSERT_FALSE(ink.isEmpty());
                // Moves the ink box from the figure's coordinates to the panel picture's by the
                // difference of their positions, then grows it by kMargin on each side. For
                // example, ink at 10,4 of size 12x9 becomes 8,2 of size 16x13.
                const QRect onPanel =
                    ink.translated(figure->pos() - form.Image38->pos()).adjusted(-kMargin, -kMargin, kMargin, kMargin);
                // Counts the panel pixels inside that box that differ from the plate colour; any
                // count above zero means a stroke or its margin touches the plate's rim or the
                // cell's border.
                int off = 0;
                for (int y = onPanel.top(); y <= onPanel.bottom(); ++y) {
                    for (int x = onPanel.left(); x <= onPanel.right(); ++x) {
                        off += panel.pixelColor(x, y) != plate ? 1 : 0;
                    }
                }
                EXPECT_EQ(off, 0) << "ink and margin at " << onPanel.x() << "," << onPanel.y() << " " << onPanel.width()
                                  << "x" << onPanel.height();
            }
        }
    }
}

} // namespace
} // namespace zel
