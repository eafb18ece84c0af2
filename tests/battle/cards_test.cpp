/*
 * Covers card data: parsing and formatting the fixed-width definition line and its three-character
 * signed fields, and loading the card catalogue from svoystvakart.ini as name and definition line
 * pairs. It checks that a bad field stops the load but keeps what was read, and that a short line
 * is reported with its card name and file line. It also covers exact name lookup and loading
 * karti.txt into card texts addressed by 1-based line numbers.
 */
#include "battle/cards.h"
#include "core/error.h"
#include "core/textfile.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::TempWorkDir;

// The example line: Mana -5, sixteen zero deltas, attack -12, turn mark t, price 10.
const std::string kExampleLine = "000-05" + std::string(16 * 3, '0') + "-12t010";

// Builds count records of a "CardN" name line followed by the definition line, each ending in
// CRLF. For example, count 2 gives Card1, def, Card2, def.
std::string Records(int count, const std::string& definition) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "Card" + std::to_string(i) + "\r\n" + definition + "\r\n";
    }
    return text;
}

TEST(CardDefinition, ExampleLineLoadsEveryField) {
    // Eighteen delta fields of three characters (54), attack (3), turn mark (1) and price (3) make
    // 61.
    ASSERT_EQ(kExampleLine.size(), 61u);
    TSvoystvaKart card;
    ParseDefinitionLine(kExampleLine, card);
    TFighterStats expected;
    expected.Mana = -5;
    EXPECT_EQ(card.Deltas, expected);
    EXPECT_EQ(card.Attack, -12);
    EXPECT_EQ(card.TurnMark, "t");
    EXPECT_EQ(card.Price, 10);

    TSvoystvaKart longer;
    // Characters past the 61st are ignored.
    ParseDefinitionLine(kExampleLine + "ignored!!", longer);
    EXPECT_EQ(longer.Deltas, card.Deltas);
    EXPECT_EQ(longer.Attack, card.Attack);
    EXPECT_EQ(longer.Price, card.Price);
    // Formatting the parsed card reproduces the line byte for byte.
    EXPECT_EQ(FormatDefinitionLine(card), kExampleLine);
}

TEST(CardDefinition, ThreeCharacterFields) {
    // Accepted forms include leading spaces, a leading '+' and "-00" for zero. Refused are all
    // spaces, trailing spaces, letters, a sign that is not first, and a sign with no digits.
    const std::pair<const char*, int> good[] = {{"000", 0}, {"-00", 0}, {"999", 999}, {"-99", -99},
                                                {"  7", 7}, {"+07", 7}, {" -5", -5}};
    for (const auto& [text, value] : good) {
        EXPECT_EQ(ParseThreeCharField(text), value) << text;
    }
    for (const char* bad : {"   ", "7  ", "a01", "0-1", "-  "}) {
        EXPECT_THROW(ParseThreeCharField(bad), GameError) << bad;
    }
    // Formatting pads to three characters and clamps to the range -99 to 999, so -100 gives "-99"
    // and 1000 gives "999". A negative value keeps two digits after its sign, as -5 gives "-05".
    const std::pair<int, const char*> formats[] = {{0, "000"},   {7, "007"},    {120, "120"}, {-5, "-05"},
                                                   {-99, "-99"}, {-100, "-99"}, {1000, "999"}};
    for (const auto& [value, text] : formats) {
        EXPECT_EQ(FormatThreeCharField(value), text) << value;
    }
}

TEST(CardCatalogue, LoadsFiftySevenRecordsInFileOrder) {
    TempWorkDir dir;
    // Writes kCardKinds records; the last one is named Card57, matching the fifty-seven of the
    // test name.
    TempWorkDir::WriteRaw("svoystvakart.ini", Records(kCardKinds, kExampleLine));
    TCardCatalogue catalogue;
    LoadCardCatalogue(catalogue);
    EXPECT_EQ(catalogue.front().Name, "Card1");
    EXPECT_EQ(catalogue.back().Name, "Card57");
    EXPECT_EQ(catalogue.back().Attack, -12);
}

// The fresh directory has no svoystvakart.ini, so the load throws and must leave the table's
// existing entries unchanged.
TEST(CardCatalogue, MissingFileKeepsTheTable) {
    TempWorkDir dir;
    TCardCatalogue catalogue;
    catalogue[0].Name = "kept";
    EXPECT_THROW(LoadCardCatalogue(catalogue), GameError);
    EXPECT_EQ(catalogue[0].Name, "kept");
}

TEST(CardCatalogue, BadFieldStopsTheLoadKeepingWhatWasRead) {
    TempWorkDir dir;
    // Record 2 has a bad sixth field; record 3 must never be read.
    std::string bad = kExampleLine;
    // Offset 15 is the sixth field, after five fields of three characters.
    bad.replace(15, 3, "x1y");
    TempWorkDir::WriteRaw("svoystvakart.ini", "First\r\n" + kExampleLine + "\r\nSecond\r\n" + bad + "\r\nThird\r\n" +
                                                  kExampleLine + "\r\n");
    TCardCatalogue catalogue;
    try {
        LoadCardCatalogue(catalogue);
        FAIL() << "no error";
    } catch (const GameError& e) {
        // The message quotes the field text that failed to parse.
        EXPECT_STREQ(e.what(), "'x1y' is not a valid integer value");
    }
    EXPECT_EQ(catalogue[0].Name, "First");
    EXPECT_EQ(catalogue[0].Price, 10);
    EXPECT_EQ(catalogue[1].Name, "Second");
    EXPECT_EQ(catalogue[1].Deltas.Mana, -5); // fields before the bad one are kept
    EXPECT_EQ(catalogue[1].Attack, 0);       // fields after it are not read
    EXPECT_EQ(catalogue[2].Name, "");
}

TEST(CardCatalogue, ShortOrMissingDefinitionLineNamesTheCard) {
    TempWorkDir dir;
    for (const std::string& shortLine : {kExampleLine.substr(0, 60), std::string()}) {
        TempWorkDir::WriteRaw("svoystvakart.ini", "First\r\n" + kExampleLine + "\r\nBroken\r\n" + shortLine + "\r\n");
        TCardCatalogue catalogue;
        try {
            LoadCardCatalogue(catalogue);
            FAIL() << "no error";
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
        }
        // The record before the broken one stays loaded.
        EXPECT_EQ(catalogue[0].Price, 10);
    }
}

// Lookup returns a pointer into the catalogue or nullptr; case and a trailing space both prevent a
// match.
TEST(CardCatalogue, LookupIsExactAndCaseSensitive) {
    TCardCatalogue catalogue;
    catalogue[3].Name = "Pearl of Wisdom";
    catalogue[3].Price = 30;
    EXPECT_EQ(FindCard(catalogue, "Pearl of Wisdom"), &catalogue[3]);
    EXPECT_EQ(FindCard(catalogue, "pearl of wisdom"), nullptr);
    EXPECT_EQ(FindCard(catalogue, "Pearl of Wisdom "), nullptr);
}

// Fifteen lines fill the first text and "Second" starts the next one. Lines past the end of the
// file read as empty. Reloading a shorter file clears earlier lines and entries instead of keeping
// them.
TEST(CardTexts, ShortFileReadsEmptyLinesAndReloadReplaces) {
    TempWorkDir dir;
    std::string first;
    for (int i = 1; i <= 15; ++i) {
        first += "line" + std::to_string(i) + "\r\n";
    }
    TempWorkDir::WriteRaw("karti.txt", first + "Second\r\n");
    TCardTexts texts;
    LoadCardTexts(texts);
    EXPECT_EQ(texts[0].Line(15), "line15");
    EXPECT_EQ(texts[1].Line(1), "Second");
    EXPECT_EQ(texts[1].Line(2), "");
    // "line1" is the first line of the first text, and lookup by it finds that text.
    EXPECT_EQ(FindCardText(texts, "line1"), &texts[0]);

    TempWorkDir::WriteRaw("karti.txt", "Other\r\n");
    LoadCardTexts(texts);
    EXPECT_EQ(texts[0].Line(1), "Other");
    EXPECT_EQ(texts[0].Line(15), "");
    EXPECT_EQ(texts[1].Line(1), "");
}

} // namespace
} // namespace zel
