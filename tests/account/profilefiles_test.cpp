// The account files on disk: exact bytes written, and what a reader makes of short, long,
// broken or missing files.

#include "account/profilefiles.h"
#include "core/error.h"
#include "testing/tempdir.h"
#include "testing/textcheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel {
namespace {

using test::Crlf;
using test::TempWorkDir;

// Builds a profile that tests the text format hard: a negative Money, Losses at the largest 32-bit
// value, stats running -5, -2, 1, ... (i * 3 - 5) so some are negative, and a photo name with
// non-ASCII bytes.
TProfile SampleProfile() {
    TProfile p;
    p.Money = -125;
    p.Wins = 7;
    // The file must hold the full 32-bit range without overflow on either write or read.
    p.Losses = 2147483647;
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        p.BaseStats[i] = i * 3 - 5;
    }
    p.Photo = "\xf4\xee\xf2\xee 1.bmp"; // "фото 1.bmp"
    return p;
}

// The writer must give exactly 22 CRLF lines in the order Money, Wins, Losses, the kCount stats,
// then Photo. The reader must rebuild an equal profile from them.
TEST(ProfileFile, WritesTwentyTwoCrlfLinesAndReadsThemBack) {
    TempWorkDir dir;
    GameState g;
    g.Profile = SampleProfile();
    WriteProfileFile(g);
    std::vector<std::string> expected = {"-125", "7", "2147483647"};
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        expected.push_back(std::to_string(i * 3 - 5));
    }
    expected.push_back("\xf4\xee\xf2\xee 1.bmp");
    // Compared byte for byte, so a bare LF, a missing final CRLF or any re-encoding of the photo
    // bytes fails here.
    EXPECT_EQ(TempWorkDir::ReadRaw("profil.txt"), Crlf(expected));

    GameState back;
    ReadProfileFile(back);
    EXPECT_EQ(back.Profile, g.Profile);
}

// The reader takes the first 22 lines and ignores what follows. A missing 22nd line gives an empty
// Photo, and LF-only ends and a last line with no end are both accepted.
TEST(ProfileFile, ReadsShortLongAndBareLfFiles) {
    TempWorkDir dir;
    std::vector<std::string> lines = ProfileLines(SampleProfile());
    struct Case {
        const char* what;
        std::string bytes;
        std::string photo;
    };
    std::vector<std::string> longer = lines;
    longer.push_back("extra");
    longer.push_back("lines");
    // The first 21 lines hold the three counters and the stats, without the photo line.
    std::vector<std::string> noPhoto(lines.begin(), lines.begin() + 21);
    std::string bareLf;
    for (const auto& l : lines) {
        bareLf += l + "\n";
    }
    const Case cases[] = {
        {"23 or more lines read as 22", Crlf(longer), lines[21]},
        {"exactly 21 lines leave Photo empty", Crlf(noPhoto), ""},
        {"bare LF line ends", bareLf, lines[21]},
        {"last line without an end", Crlf(noPhoto) + lines[21], lines[21]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkDir::WriteRaw("profil.txt", c.bytes);
        GameState g;
        // Photo starts as "old" so the 21-line case proves the reader clears it rather than
        // leaving the earlier value.
        g.Profile.Photo = "old";
        ReadProfileFile(g);
        EXPECT_EQ(g.Profile.Money, -125);
        EXPECT_EQ(g.Profile.BaseStats, SampleProfile().BaseStats);
        EXPECT_EQ(g.Profile.Photo, c.photo);
    }
}

// A line that is not a whole integer throws GameError. The fields before it have already been
// replaced, the rest keep their old values, and Photo is never reached.
TEST(ProfileFile, BadLineStopsWithConversionErrorKeepingLaterFields) {
    TempWorkDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
        int fieldsRead; // counters and stats replaced before the bad line
    };
    std::vector<std::string> lines = ProfileLines(SampleProfile());
    std::vector<std::string> badStat = lines;
    badStat[4] = "12a"; // Mana
    std::vector<std::string> spaced = lines;
    // A trailing space alone is enough to reject the line, so the reader does no trimming.
    spaced[0] = "30 ";
    // A missing line reads as an empty string: the empty file fails on field 1, and the ten-line
    // file fails on field 11 after ten fields were read.
    const Case cases[] = {
        {"letters in a stat", Crlf(badStat), "'12a' is not a valid integer value", 4},
        {"trailing blank", Crlf(spaced), "'30 ' is not a valid integer value", 0},
        {"empty file", "", "'' is not a valid integer value", 0},
        {"ten lines only", Crlf({lines.begin(), lines.begin() + 10}), "'' is not a valid integer value", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkDir::WriteRaw("profil.txt", c.bytes);
        GameState g;
        // 999 marks every field as untouched, so the check below can tell which ones the reader
        // wrote before failing.
        g.Profile.Money = 999;
        g.Profile.Wins = 999;
        g.Profile.Losses = 999;
        for (int i = 0; i < TFighterStats::kCount; ++i) {
            g.Profile.BaseStats[i] = 999;
        }
        g.Profile.Photo = "old";
        try {
            ReadProfileFile(g);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        const TProfile sample = SampleProfile();
        const std::int32_t got[3] = {g.Profile.Money, g.Profile.Wins, g.Profile.Losses};
        const std::int32_t want[3] = {sample.Money, sample.Wins, sample.Losses};
        // Walks the 21 numeric fields as one sequence: f 0 to 2 are Money, Wins and Losses, and f
        // 3 on are BaseStats[f - 3]. With fieldsRead 4, fields 0 to 3 must equal the sample and
        // fields 4 to 20 must still be 999.
        for (int f = 0; f < 21; ++f) {
            const std::int32_t value = f < 3 ? got[f] : g.Profile.BaseStats[f - 3];
            const std::int32_t fresh = f < 3 ? want[f] : sample.BaseStats[f - 3];
            EXPECT_EQ(value, f < c.fieldsRead ? fresh : 999) << "field " << f + 1;
        }
        EXPECT_EQ(g.Profile.Photo, "old");
    }
}

// Each of the three readers throws "File not found" for an absent file and must neither clear nor
// partly fill its record.
TEST(AccountFiles, MissingFileLeavesEveryRecordUnchanged) {
    TempWorkDir dir;
    GameState g;
    g.Profile = SampleProfile();
    g.Deck.fill("Miners");
    g.Inventory[0] = "RedBook";
    g.Inventory[1] = ";";
    const TProfile profile = g.Profile;
    const TKoloda deck = g.Deck;
    const TInventory inventory = g.Inventory;
    // The unary + turns each captureless lambda into a plain function pointer, so the braced list
    // has one element type for the range loop.
    for (auto read : {+[](GameState& s) { ReadProfileFile(s); }, +[](GameState& s) { ReadDeckFile(s); },
                      +[](GameState& s) { ReadInventoryFile(s); }}) {
        try {
            read(g);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), "File not found");
        }
    }
    EXPECT_EQ(g.Profile, profile);
    EXPECT_EQ(g.Deck, deck);
    EXPECT_EQ(g.Inventory, inventory);
}

TEST(DeckFile, KeepsSlotOrderAndEmptyNamesAndFillsShortFilesWithEmptySlots) {
    TempWorkDir dir;
    GameState g;
    for (int i = 0; i < kDeckSize; ++i) {
        // Slot 7 is empty, so an empty line must come back as an empty slot and not shift the
        // later slots up.
        g.Deck[static_cast<std::size_t>(i)] = i == 7 ? std::string() : "card " + std::to_string(i);
    }
    g.Deck[0] = "Pearl of Wisdom";
    WriteDeckFile(g);
    EXPECT_EQ(TempWorkDir::ReadRaw("koloda.txt"), Crlf(DeckLines(g.Deck)));
    // One line per slot, 20 in all, empty slots included.
    EXPECT_EQ(DeckLines(g.Deck).size(), 20u);
    GameState back;
    // Prefilled with "stale" so the read must overwrite every slot.
    back.Deck.fill("stale");
    ReadDeckFile(back);
    EXPECT_EQ(back.Deck, g.Deck);

    // Two names with mixed CRLF and LF ends. The remaining slots must become empty rather than
    // keep the deck read before.
    TempWorkDir::WriteRaw("koloda.txt", "Miners\r\nRedBook\n");
    ReadDeckFile(back);
    EXPECT_EQ(back.Deck[0], "Miners");
    EXPECT_EQ(back.Deck[1], "RedBook");
    for (int i = 2; i < kDeckSize; ++i) {
        EXPECT_EQ(back.Deck[static_cast<std::size_t>(i)], "") << i;
    }
}

TEST(InventoryFile, ReadsUpToTheTerminatorAndAddsOneWhenMissing) {
    TempWorkDir dir;
    std::vector<std::string> names29;
    for (int i = 0; i < 29; ++i) {
        names29.push_back("n" + std::to_string(i));
    }
    std::vector<std::string> names35 = names29;
    for (int i = 0; i < 6; ++i) {
        names35.push_back("x" + std::to_string(i));
    }
    std::vector<std::string> full = names29;
    full.push_back(";");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> slots; // leading slots; the rest must be empty
    };
    // A ";" line ends the list and is stored as the last filled slot. Without one, the reader
    // stops at end of file or after 29 names and appends ";" itself, so of 35 names only the first
    // 29 are kept.
    const Case cases[] = {
        {"new account", ";\r\n", {";"}},
        {"names then terminator, later lines ignored",
         "Miners\r\nRedBook\r\n;\r\nlost\r\n",
         {"Miners", "RedBook", ";"}},
        {"29 names fill all 30 slots", Crlf(full), full},
        {"no terminator: ends at end of file", "Miners\r\nRedBook\r\n", {"Miners", "RedBook", ";"}},
        {"no terminator: 29 names at most", Crlf(names35), full},
        {"empty file", "", {";"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkDir::WriteRaw("inventar.txt", c.bytes);
        GameState g;
        // "stale" everywhere, so any slot past the expected prefix must be cleared to empty.
        g.Inventory.fill("stale");
        ReadInventoryFile(g);
        for (std::size_t i = 0; i < g.Inventory.size(); ++i) {
            EXPECT_EQ(g.Inventory[i], i < c.slots.size() ? c.slots[i] : "") << "slot " << i + 1;
        }
    }
}

TEST(InventoryFile, WritesUpToAndIncludingTheTerminator) {
    TempWorkDir dir;
    GameState g;
    g.Inventory[0] = ";";
    // Anything after the terminator is not written.
    g.Inventory[1] = "left over";
    WriteInventoryFile(g);
    EXPECT_EQ(TempWorkDir::ReadRaw("inventar.txt"), ";\r\n");

    for (int i = 0; i < 29; ++i) {
        g.Inventory[static_cast<std::size_t>(i)] = "Magik Kristal";
    }
    g.Inventory[29] = ";";
    WriteInventoryFile(g);
    const std::string written = TempWorkDir::ReadRaw("inventar.txt");
    // 29 names plus the terminator make 30 lines, one per slot.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 30);
    EXPECT_TRUE(written.ends_with("Magik Kristal\r\n;\r\n"));
    GameState back;
    ReadInventoryFile(back);
    EXPECT_EQ(back.Inventory, g.Inventory);
}

// Six lines: the four given fields in order, then two empty lines.
TEST(NameFile, HoldsTheFourFieldsThenTwoEmptyLines) {
    EXPECT_EQ(NameFileLines("name", "XMan", "x@example.org", "nikname"),
              (std::vector<std::string>{"name", "XMan", "x@example.org", "nikname", "", ""}));
}

} // namespace
} // namespace zel
