/*
 * Tests that ScreenSet::CreateScreens builds eleven forms in a fixed order, with the captions,
 * positions, sizes, border styles and visibility listed in kScreens, and that each form's window
 * flags agree with its border style. Other tests cover the caption font, a create handler that
 * fails on a missing picture while start-up carries on, and how the one line of options.ini sets
 * the music flag. Every test that creates screens first builds a WorkingDirectory and then the
 * Client, so the generated pictures and card files are in the current directory when the screens
 * read them.
 */
#include "support.h"

#include "core/textfile.h"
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
#include "ui/form.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::Client;
using test::WorkingDirectory;

// One expected screen. position is compared with pos() and client with size(). visible is the
// state straight after CreateScreens.
struct ScreenRow {
    const char* className;
    const char* caption;
    QPoint position;
    QSize client;
    Border border;
    bool visible;
};

// The screens in their order of creation.
const ScreenRow kScreens[] = {
    {"zel::TForm1", "Зеллурия", {ParkedLeft, 0}, {1021, 713}, Border::ToolWindow, true},
    {"zel::TForm2", "Зеллурия", {407, 394}, {1020, 707}, Border::ToolWindow, false},
    {"zel::TForm3", "Зеллурия", {157, 171}, {497, 491}, Border::ToolWindow, true},
    {"zel::TForm4", "Книга заклинаний", {185, -25}, {684, 716}, Border::None, false},
    {"zel::TForm5", "Зеллурия | Регистрация", {196, 229}, {253, 236}, Border::ToolWindow, false},
    {"zel::TForm6", "Город", {210, 17}, {702, 566}, Border::ToolWindow, false},
    {"zel::TForm7", "Арена", {218, 121}, {264, 324}, Border::ToolWindow, false},
    {"zel::TForm8", "Казино", {395, 305}, {444, 324}, Border::ToolWindow, false},
    {"zel::TForm9", "Дом", {192, 114}, {696, 627}, Border::Sizeable, false},
    {"zel::TForm10", "Опции", {192, 114}, {264, 324}, Border::None, false},
    {"zel::TForm11", "Школа", {176, 70}, {384, 504}, Border::ToolWindow, false},
};

// Reads every created screen in CreationOrder and compares it row by row with kScreens, so the
// table's order is part of what is checked.
TEST(Startup, CreatesElevenScreensInOrderWithTheirCaptionsSizesAndVisibility) {
    WorkingDirectory dir;
    Client c;
    c.screens.CreateScreens();
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when texts is not empty.
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("korvo"));

    const auto& order = c.screens.CreationOrder();
    // A fatal check: the loop below indexes kScreens by position and the test reads order[10], so
    // a wrong count must stop the test here.
    ASSERT_EQ(order.size(), std::size(kScreens));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ScreenRow& row = kScreens[i];
        // qobject_cast yields nullptr for anything that is not a Form, and the ASSERT ends the
        // test before form is dereferenced.
        auto* form = qobject_cast<Form*>(order[i]);
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(row.className);
        EXPECT_STREQ(form->metaObject()->className(), row.className);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(row.caption));
        EXPECT_EQ(form->pos(), row.position);
        EXPECT_EQ(form->size(), row.client);
        EXPECT_EQ(form->BorderStyle(), row.border);
        EXPECT_EQ(form->isVisible(), row.visible);
        const Qt::WindowFlags flags = form->windowFlags();
        // The frameless hint must be set for Border::None and must be clear for every other style.
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), row.border == Border::None);
        if (row.border == Border::ToolWindow) {
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
            // Equal minimum and maximum sizes are how a tool-window screen shows that it cannot be
            // resized.
            EXPECT_EQ(form->minimumSize(), form->maximumSize()); // fixed size
        }
    }
    EXPECT_EQ(order[0], c.screens.Form1.get());
    EXPECT_EQ(order[10], c.screens.Form11.get());

    // The battle screen's creation read the card definitions and the options.
    EXPECT_EQ(c.game.CardCatalogue[0].Name, test::FixtureCardName(1));
    // Index 56 is the 57th entry, the last of the kFixtureCards generated cards, so the whole
    // catalogue was read.
    EXPECT_EQ(c.game.CardCatalogue[56].Name, test::FixtureCardName(57));
    // The fixture options.ini holds "false", so the music stays off after a clean start.
    EXPECT_FALSE(c.screens.MusicOn());
}

// Needs no working directory, because the font is built without reading any of the fixture files.
TEST(Startup, CaptionFaceIsACalligraphicItalicWithCyrillic) {
    const QFontInfo info(CaptionFont(16));
    EXPECT_TRUE(info.family().startsWith(QStringLiteral("Z003"))) << info.family().toStdString();
    EXPECT_TRUE(QFontMetrics(CaptionFont(16)).inFont(QChar(0x0416))); // Cyrillic Zhe
}

TEST(Startup, AnErrorInACreateHandlerSkipsTheRestOfThatHandlerOnly) {
    WorkingDirectory dir;
    // Writes "true" so that music being off afterwards shows the options file was never read, not
    // that it said "false".
    WriteTextLines("options.ini", {"true"});
    // Removing this picture makes the battle screen's create handler throw partway through.
    std::remove("tower.bmp");
    Client c;
    c.screens.CreateScreens();
    ASSERT_GE(c.errors.texts.size(), 1u);
    // The first error reported is the picture error, which names the missing file.
    EXPECT_EQ(c.errors.texts.front(), "Cannot open file \"tower.bmp\". File not found");
    // The battle screen's handler stopped at its pictures: no catalogue, no options read.
    EXPECT_TRUE(c.game.CardCatalogue[0].Name.empty());
    EXPECT_FALSE(c.screens.MusicOn());
    // Start-up went on: every screen exists, the battle screen parked, the login screen shown.
    EXPECT_EQ(c.screens.CreationOrder().size(), 11u);
    // Form1 is still moved to its parked position and Form3 is still shown, so the failure stopped
    // only the battle screen's handler.
    EXPECT_EQ(c.screens.Form1->pos(), QPoint(ParkedLeft, 0));
    EXPECT_TRUE(c.screens.Form3->isVisible());
}

// Only the exact word "true" turns the music on. The capital "True" and the leading-space " true"
// both leave it off, and neither is reported as an error.
TEST(Startup, OptionsFileSwitchesTheMusicOnlyForExactWords) {
    struct Case {
        const char* line;
        bool musicOn;
    };
    for (const Case& k : {Case{"true", true}, Case{"false", false}, Case{"True", false}, Case{" true", false}}) {
        SCOPED_TRACE(k.line);
        // A fresh directory for each case, so each run reads only its own options.ini next to a
        // full set of fixtures.
        WorkingDirectory dir;
        WriteTextLines("options.ini", {k.line});
        Client c;
        c.screens.CreateScreens();
        EXPECT_EQ(c.screens.MusicOn(), k.musicOn);
        EXPECT_TRUE(c.errors.texts.empty());
    }
}

TEST(Startup, MissingOptionsFileIsReportedAndLeavesTheMusicOff) {
    WorkingDirectory dir;
    std::remove("options.ini");
    Client c;
    c.screens.CreateScreens();
    // Exactly one error. Unlike the picture error, this message does not name the file.
    ASSERT_EQ(c.errors.texts.size(), 1u);
    EXPECT_EQ(c.errors.texts.front(), "File not found");
    EXPECT_FALSE(c.screens.MusicOn());
}

} // namespace
} // namespace zel
