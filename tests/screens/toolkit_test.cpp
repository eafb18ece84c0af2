/*
 * Tests the building blocks the screens rely on: PictureBox loading and its error texts, ListBox
 * reading and writing Windows-1251 lines, SpinEdit limits, the code-page conversion and the
 * geometry and loading of ScreenFrame. A few screen behaviours are also covered here: the login
 * name check, the options switch and the poll tick. Tests that touch files first create a
 * WorkingDirectory, so their relative file names resolve inside the temporary fixture directory.
 */
#include "support.h"

#include "app/duelwiring.h"

#include "core/error.h"
#include "core/textfile.h"
#include "screens/Cazino.h"
#include "screens/FerstWindow.h"
#include "screens/options.h"
#include "ui/controls.h"
#include "ui/frame.h"
#include "ui/picture.h"
#include "ui/text.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace zel {
namespace {

using test::WorkingDirectory;

// Writes the bytes as they are, with no line-end translation, so the mixed CR and LF endings reach
// the reader unchanged. A failed ASSERT here returns only from this helper.
void TempWrite(const char* name, const std::string& bytes) {
    QFile file(QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Returns the GameError text, or an empty string when the load succeeded, so an empty expected
// error in a case means success.
std::string LoadError(const std::string& fileName) {
    PictureBox box(nullptr);
    try {
        box.LoadFromFile(fileName);
    } catch (const GameError& e) {
        return e.what();
    }
    return {};
}

TEST(PictureArea, LoadsBmpAndJpegByExtensionAndRefusesTheRest) {
    WorkingDirectory dir;
    test::WritePicture("a.bmp", 3, 2, Qt::red);
    test::WritePicture("b.JPG", 8, 8, Qt::blue);
    test::WritePicture("c.jpeg", 8, 8, Qt::green);
    QImage(4, 4, QImage::Format_RGB32).save(QStringLiteral("d.png"), "PNG");
    // A PNG under a BMP name, and below a BMP under a JPEG name: the extension picks the decoder,
    // and the decoder then rejects the content.
    QFile::copy(QStringLiteral("d.png"), QStringLiteral("fake.bmp")); // a PNG under a BMP name
    QFile::copy(QStringLiteral("a.bmp"), QStringLiteral("bmp-in.jpg"));
    std::FILE* junk = std::fopen("junk.jpg", "wb");
    std::fputs("not a picture", junk);
    std::fclose(junk);

    struct Case {
        const char* file;
        const char* error;
    };
    // A missing file is reported with its name before any decoding is tried. A file with no
    // extension and an empty name both give the empty-extension message.
    const Case cases[] = {
        {"a.bmp", ""},
        {"b.JPG", ""},
        {"c.jpeg", ""},
        {"d.png", "Unknown picture file extension (.png)"},
        {"noext", "Unknown picture file extension ()"},
        {"missing.bmp", "Cannot open file \"missing.bmp\". File not found"},
        {"", "Unknown picture file extension ()"},
        {"fake.bmp", "Bitmap image is not valid: \"fake.bmp\""},
        {"bmp-in.jpg", "JPEG image is not valid: \"bmp-in.jpg\""},
        {"junk.jpg", "JPEG image is not valid: \"junk.jpg\""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(LoadError(k.file), k.error) << k.file;
    }
}

// The box starts at 10x10 with AutoSize on, so after the first load both the picture and the box
// are 3x2.
TEST(PictureArea, AFailedLoadKeepsThePreviousPicture) {
    WorkingDirectory dir;
    test::WritePicture("a.bmp", 3, 2, Qt::red);
    PictureBox box(nullptr, 0, 0, 10, 10);
    box.SetAutoSize(true);
    box.LoadFromFile("a.bmp");
    // The second load fails, and the checks below show that neither the picture nor the size
    // changed.
    EXPECT_THROW(box.LoadFromFile("gone.bmp"), GameError);
    EXPECT_EQ(box.Picture().size(), QSize(3, 2));
    EXPECT_EQ(box.size(), QSize(3, 2));
}

// The bytes are written and read back through the Windows-1251 conversion, and the expected
// QStrings show what they decode to.
TEST(ListBoxControl, ReadsAndWritesWindows1251LinesExactly) {
    WorkingDirectory dir;
    const std::vector<std::string> lines = {"\xCA\xEE\xEB\xEE\xE4\xE0", "", "Miners", "\xB8\xA8"}; // Колода, ё Ё
    WriteTextLines("in.txt", lines);
    ListBox list(nullptr, 0, 0, 100, 100);
    list.LoadFromFile("in.txt");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Колода"));
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("ёЁ"));
    list.SaveToFile("out.txt");
    // Saving gives back exactly the lines that were loaded, the empty second line included.
    EXPECT_EQ(ReadTextLines("out.txt"), lines);
    QFile out(QStringLiteral("out.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The last line also ends in CR LF.
    EXPECT_TRUE(out.readAll().endsWith("\xB8\xA8\r\n"));

    // A load of a missing file throws before the list is touched, so the four items stay.
    EXPECT_THROW(list.LoadFromFile("none.txt"), GameError);
    EXPECT_EQ(list.Count(), 4); // a missing file changes nothing
}

TEST(ListBoxControl, TheShopListEndsLinesAtCrLfALoneLfOrALoneCr) {
    WorkingDirectory dir;
    // LF then CR after BigBild counts as two line ends, giving the empty fourth line. The trailing
    // CR ends MagikMan without adding a sixth, empty line.
    TempWrite("allkatds.txt", "Miners\rRedBook\r\nBigBild\n\rMagikMan\r");
    ListBox list(nullptr, 0, 0, 100, 100);
    list.LoadFromFile("allkatds.txt");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"Miners", "RedBook", "BigBild", "", "MagikMan"}));
}

TEST(ListBoxControl, IndexOutOfBoundsCarriesTheIndex) {
    ListBox list(nullptr, 0, 0, 100, 100);
    list.AddLine("a");
    // With one item, both -1 and 1 are out of range, and the message carries the index as given.
    for (int index : {-1, 1}) {
        try {
            list.Line(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_THROW(list.DeleteLine(3), GameError);
    list.SetItemIndex(0);
    EXPECT_EQ(list.ItemIndex(), 0);
    // Unlike Line(), SetItemIndex accepts -1, which leaves nothing selected.
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(SpinEditControl, TakesTheTypedValueUntilFocusLeavesAndCountsNonNumbersAsTheMinimum) {
    // Minimum 1, maximum 10000000, starting value 10.
    SpinEdit spin(nullptr, 0, 0, 100, 20, 1, 10000000, 10);
    EXPECT_EQ(spin.Value(), 10);
    spin.Editor()->setText(QStringLiteral("abc"));
    // Text that is not a number reads as the minimum, here 1.
    EXPECT_EQ(spin.Value(), 1);
    spin.Editor()->setText(QStringLiteral("20000000"));
    // While the editor has focus, a typed value above the maximum is returned as typed.
    EXPECT_EQ(spin.Value(), 20000000);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&spin, &out);
    // Losing focus clamps the value to the maximum.
    EXPECT_EQ(spin.Value(), 10000000);
    spin.stepBy(1);
    // Stepping up from the maximum stays at 10000000, and three steps down give 9999997.
    EXPECT_EQ(spin.Value(), 10000000);
    spin.stepBy(-3);
    EXPECT_EQ(spin.Value(), 9999997);
}

TEST(Cp1251, RoundTripsEveryByteThatHasACharacter) {
    std::string all;
    // Byte 0 is left out as well, so the string carries no NUL.
    for (int b = 1; b < 256; ++b) {
        if (b != 0x98) { // the one unassigned byte
            all.push_back(static_cast<char>(b));
        }
    }
    EXPECT_EQ(ToCp1251(FromCp1251(all)), all);
    EXPECT_EQ(FromCp1251("\xC7\xE5\xEB\xEB\xF3\xF0\xE8\xFF"), QStringLiteral("Зеллурия"));
    // A character with no Windows-1251 byte turns into '?'.
    EXPECT_EQ(ToCp1251(QStringLiteral("日")), "?");
}

// expected lists pieces that must be present, in any order. pieces is the exact total number of
// pieces.
struct FrameCase {
    const char* screen;
    FrameMeasures measures;
    std::vector<QRect> expected; // pieces that must be there
    std::size_t pieces;
};

// Builds each frame on a bare QWidget without loading any pictures and compares only the geometry
// of its pieces. For options (264x324) the corners are 102x102 at x = 264 - 102 = 162 and y = 324
// - 102 = 222. The right edge sits at x = 264 - 43 = 221, the bottom edge at y = 324 - 43 = 281,
// and the inner area is (43, 43, 264 - 86, 324 - 86), which is (43, 43, 178, 238).
TEST(Frame, TilesEachScreenByItsMeasures) {
    const std::vector<FrameCase> cases = {
        {"options",
         {264, 324, true, true, false, false, {178}, {238}},
         {{0, 0, 102, 102},
          {102, 0, 60, 43},
          {162, 0, 102, 102},
          {0, 102, 43, 60},
          {0, 162, 43, 60},
          {221, 102, 43, 60},
          {221, 162, 43, 60},
          {0, 222, 102, 102},
          {102, 281, 60, 43},
          {162, 222, 102, 102},
          {43, 43, 178, 238}},
         11},
        {"city",
         {702, 566, true, true, false, true, {}, {}},
         {{600, 0, 102, 102},
          {600, 464, 102, 102},
          {0, 402, 43, 62},
          {659, 402, 43, 62},
          {102, 523, 60, 43},
          {522, 0, 60, 43}},
         4 + 9 * 2 + 6 * 2},
        {"spellbook",
         {684, 716, true, true, false, true, {168, 168, 168, 94}, {168, 168, 168, 126}},
         {{582, 0, 102, 102}, {0, 582, 43, 32}, {641, 582, 43, 32}, {522, 673, 60, 43}, {547, 547, 94, 126}},
         4 + 8 * 2 + 9 * 2 + 16},
        {"school",
         {384, 504, true, true, false, true, {150, 148}, {140, 140, 140}},
         {{282, 402, 102, 102}, {222, 461, 60, 43}, {341, 342, 43, 60}, {193, 323, 148, 140}},
         4 + 3 * 2 + 5 * 2 + 6},
        {"casino",
         {444, 324, true, true, false, false, {179, 179}, {238}},
         {{282, 0, 60, 43}, {401, 162, 43, 60}, {43, 43, 179, 238}, {222, 43, 179, 238}},
         4 + 4 * 2 + 2 * 2 + 2},
        {"web pages", {1020, 707, false, false, true, false, {}, {}}, {{0, 664, 60, 43}, {960, 664, 60, 43}}, 17},
    };
    for (const FrameCase& k : cases) {
        SCOPED_TRACE(k.screen);
        QWidget form;
        ScreenFrame frame(&form, k.measures);
        std::vector<QRect> rects;
        for (auto* piece : frame.Pieces()) {
            rects.push_back(piece->geometry());
        }
        EXPECT_EQ(rects.size(), k.pieces);
        for (const QRect& r : k.expected) {
            EXPECT_NE(std::find(rects.begin(), rects.end(), r), rects.end())
                << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
    }
}

TEST(Frame, AMissingPieceStopsTheDressingAndLeavesTheRestEmpty) {
    WorkingDirectory dir;
    // Without this picture, Load throws when it reaches that piece.
    std::remove("bok3.bmp");
    QWidget form;
    ScreenFrame frame(&form, {264, 324, true, true, false, false, {178}, {238}});
    try {
        frame.Load();
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"bok3.bmp\". File not found");
    }
    int loaded = 0;
    // Pieces loaded before the failure keep their pictures, and the ones after it stay empty.
    for (auto* piece : frame.Pieces()) {
        loaded += piece->HasPicture() ? 1 : 0;
    }
    EXPECT_EQ(loaded, 5); // four corners and the top edge
}

TEST(Login, AnAccountKeyWithAPathOrControlCharacterIsRefusedBeforeAnyLoad) {
    WorkingDirectory dir;
    test::Client c;
    test::StubAccount(c);
    c.screens.CreateScreens();
    TForm3& login = *c.screens.Form3;
    // The names contain a slash, a backslash, a "..", and a carriage return. Each click produces
    // one error.
    for (const char* name : {"a/b", "a\\b", "..", "x\ry"}) {
        login.Edit2->SetText(name);
        login.BitBtn3->click();
    }
    EXPECT_EQ(c.errors.texts.size(), 4u);
    // No account event was recorded, so LogIn's key check threw before LoadProfile. The screen
    // stays shown and the name field stays enabled.
    EXPECT_TRUE(c.events.empty());
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(login.Edit2->isEnabled());
}

TEST(Options, TheSwitchFlipsTheMusicAndRewritesTheFile) {
    WorkingDirectory dir;
    // With "true" in options.ini, creating the screens starts one tune through the music hook.
    WriteTextLines("options.ini", {"true"});
    test::Client c;
    int tunes = 0;
    int stops = 0;
    c.music.PlayRandomTuneHook = [&] {
        ++tunes;
        return true;
    };
    c.music.StopMusicHook = [&] { ++stops; };
    c.screens.CreateScreens();
    EXPECT_EQ(tunes, 1); // the login screen started the first tune
    TForm10& options = *c.screens.Form10;
    EXPECT_EQ(options.SwitchHint, QStringLiteral("Выключить музыку"));
    // The click lands inside Image10. It stops the music, rewrites options.ini with "false" and
    // changes the switch hint. A second click plays a tune again and writes "true".
    QTest::mouseClick(options.Image10, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(c.screens.MusicOn());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ReadTextLines("options.ini"), std::vector<std::string>{"false"});
    EXPECT_EQ(options.SwitchHint, QStringLiteral("Включить музыку"));
    QTest::mouseClick(options.Image10, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(c.screens.MusicOn());
    EXPECT_EQ(tunes, 2);
    EXPECT_EQ(ReadTextLines("options.ini"), std::vector<std::string>{"true"});
    EXPECT_TRUE(c.errors.texts.empty());
}

TEST(PollTick, RefreshesTheCasinoAndTheAddressEvenWhileHidden) {
    WorkingDirectory dir;
    test::Client c;
    c.screens.CreateScreens();
    // Port 0 is passed to DuelWiring, and the tick's link step empties OutBuffer, as the last
    // check shows.
    DuelWiring duel(c.screens, 0); // never listens here; the tick's link step drops what waits
    c.game.Profile.Money = 150;
    // A bet field that is not a number. After the tick, the casino labels show the win, the money
    // and the largest win even though the casino screen was never shown.
    c.screens.Form8->SpinEdit1->Editor()->setText(QStringLiteral("x"));
    c.game.OutBuffer = "c:nobody";
    c.screens.Form3->TimerTimer();
    EXPECT_EQ(c.screens.Form8->Label2->text(), QStringLiteral("Вы можете выиграть: 10 $"));
    EXPECT_EQ(c.screens.Form8->Label4->text(), QStringLiteral("У вас на счету 150 $"));
    EXPECT_EQ(c.screens.Form8->Label5->text(), QStringLiteral("Максимальный выигрыш: 100 $"));
    // The address label is refilled from DuelWiring on each tick.
    EXPECT_EQ(c.screens.Form10->Label1->text(), QStringLiteral("Ваш IP :") + duel.LocalAddress());
    EXPECT_TRUE(c.game.OutBuffer.empty());
}

} // namespace
} // namespace zel
