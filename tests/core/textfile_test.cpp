/*
 * Tests the text-file layer: ReadTextLines splits a file into lines, WriteTextLines writes them
 * back, LineReader walks a vector of lines, and TryStrToInt, StrToInt and BoxText cover number
 * parsing and error display. Each file test runs inside a TempWorkDir, so bare names like "a.txt"
 * land in a fresh directory. WriteRaw and ReadRaw show exactly which bytes are on disk. Reading
 * treats CR LF or a bare LF as a line end, and passing true as the second argument also ends a
 * line at a lone CR. Failures surface as a GameError whose what() text is compared word for word.
 */
#include "core/error.h"
#include "core/textfile.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using test::TempWorkDir;

TEST(TextFile, LinesEndAtCrLfOrBareLfAndKeepTheirBlanks) {
    TempWorkDir dir;
    // The trailing "last" has no line end and still forms a line. The empty line between the two
    // CR LF pairs is kept, and the blanks around "two" are not trimmed.
    TempWorkDir::WriteRaw("a.txt", "one\r\n two \ntri\r\n\r\nlast");
    EXPECT_EQ(ReadTextLines("a.txt"), (std::vector<std::string>{"one", " two ", "tri", "", "last"}));
}

TEST(TextFile, TheShopListsRuleAlsoEndsLinesAtALoneCr) {
    TempWorkDir dir;
    struct Case {
        const char* bytes;
        std::vector<std::string> shopLines;  // a lone CR ends a line
        std::vector<std::string> otherLines; // CR LF and LF only
    };
    // Trace of "a\r\rb\r\n" with the flag: each CR ends a line, giving "a", "", then "b" closed by
    // CR LF. Without the flag only the final CR LF ends a line, so the inner CRs stay inside one
    // line. A final line end adds no extra empty line, which is why a lone "\r" gives one empty
    // line with the flag.
    const Case cases[] = {
        {"Miners\rRedBook\r", {"Miners", "RedBook"}, {"Miners\rRedBook\r"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"a", "b", "c\rd"}},
        {"a\r\rb\r\n", {"a", "", "b"}, {"a\r\rb"}},
        {"\r", {""}, {"\r"}},
        {"a\n\r\n", {"a", ""}, {"a", ""}},
    };
    for (const Case& c : cases) {
        TempWorkDir::WriteRaw("allkatds.txt", c.bytes);
        EXPECT_EQ(ReadTextLines("allkatds.txt", true), c.shopLines) << c.bytes;
        EXPECT_EQ(ReadTextLines("allkatds.txt"), c.otherLines) << c.bytes;
    }
}

TEST(TextFile, WriterEndsEveryLineWithCrLfAndRoundTripsBytes) {
    TempWorkDir dir;
    const std::vector<std::string> lines = {"\xcf\xf0\xe8\xe2\xe5\xf2", "", "Pearl of Wisdom"}; // cp1251 "Привет"
    WriteTextLines("b.txt", lines);
    // Every line gets CR LF, including the last. Three lines therefore give three terminators, and
    // the empty middle line becomes a bare CR LF.
    EXPECT_EQ(TempWorkDir::ReadRaw("b.txt"), "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\r\nPearl of Wisdom\r\n");
    EXPECT_EQ(ReadTextLines("b.txt"), lines);
    // No "b.txt.tmp" may remain once WriteTextLines has returned.
    EXPECT_FALSE(std::filesystem::exists("b.txt.tmp"));
}

TEST(ErrorText, ALongTextIsCutForTheBoxAndAShortOneKept) {
    // A conversion error quoting a whole damaged line of 64 KiB.
    std::string error;
    try {
        // The 65537-character text fails conversion, and the GameError message quotes it whole,
        // starting with "'999".
        StrToInt(std::string(64 * 1024, '9') + "x");
    } catch (const GameError& e) {
        error = e.what();
    }
    const std::string shown = BoxText(error);
    // BoxText keeps kMaxBoxTextBytes bytes of a long text and appends "...", which accounts for
    // the three extra bytes. Text within the limit comes back unchanged.
    EXPECT_EQ(shown.size(), kMaxBoxTextBytes + 3);
    EXPECT_TRUE(shown.starts_with("'999"));
    EXPECT_TRUE(shown.ends_with("..."));
    EXPECT_EQ(BoxText("File not found"), "File not found");
}

TEST(TextFile, MissingFileReportsFileNotFound) {
    TempWorkDir dir;
    try {
        ReadTextLines("absent.txt");
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST(TextFile, ReaderHandsOutEmptyLinesPastTheEnd) {
    // Next past the last line returns an empty string instead of failing, so a reader of a short
    // file sees blanks. AtEnd is true once the vector is used up.
    LineReader reader({"a"});
    EXPECT_EQ(reader.Next(), "a");
    EXPECT_EQ(reader.Next(), "");
    EXPECT_EQ(reader.Next(), "");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(TextFile, StrToIntFollowsTheRunTimeRule) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Accepted: leading blanks, one sign, leading zeros, and the full int32 range. Rejected:
    // trailing blanks or letters, a tab, a bare or doubled sign, empty or blank text, and
    // 2147483648, one past the int32 maximum. The expression -2147483647 - 1 spells the minimum
    // without an overflowing literal.
    const Case cases[] = {
        {"007", true, 7},
        {"-05", true, -5},
        {"  5", true, 5},
        {"+12", true, 12},
        {"-00", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"5 ", false, 0},
        {"1a", false, 0},
        {"-", false, 0},
        {"--1", false, 0},
        {"\t1", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const GameError& e) {
                // The message wraps the input in single quotes exactly as given, blanks included.
                EXPECT_EQ(std::string(e.what()), std::string("'") + c.text + "' is not a valid integer value");
            }
        }
    }
}

} // namespace
} // namespace zel
