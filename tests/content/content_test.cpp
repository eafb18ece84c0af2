// The shipped data folder, read as the client reads it: card files, shop list, starting decks,
// every picture the card texts and the screens name, the tunes and the music switch.

#include "battle/cards.h"
#include "battle/records.h"
#include "core/cp1251.h"
#include "core/textfile.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zel {
namespace {

// The data folder comes from the ZEL_DATA_DIR macro.
const std::string kData = ZEL_DATA_DIR;

std::string DataFile(const std::string& name) {
    return kData + "/" + name;
}

// Reads the whole file in binary mode so carriage returns are kept; an unopenable file yields an
// empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Expected texts are written in UTF-8 in this source, while the card files hold CP1251 bytes, so
// expectations are converted before they are compared.
std::string Cp1251(const std::string& utf8) {
    return Cp1251FromUtf8(utf8);
}

// Both card files are loaded once before the first test of the suite into static members that
// every ShippedData test reads and none changes.
class ShippedData : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        LoadCardCatalogue(catalogue_, DataFile("svoystvakart.ini"));
        LoadCardTexts(texts_, DataFile("karti.txt"));
    }
    static TCardCatalogue catalogue_;
    static TCardTexts texts_;
};

TCardCatalogue ShippedData::catalogue_;
TCardTexts ShippedData::texts_;

// The two classes' starting decks, as registration hands them out.
const std::vector<std::string> kBuilderDeck = {
    "Miners",        "Miners",  "MagikHelp",   "MagikHelp", "Vozrogdenie", "MagikResors",     "tipdva2",
    "tipdva2",       "BigBild", "tipdva5",     "tipdva7",   "destroywall", "Pearl of Wisdom", "Magik Kristal",
    "Magik Kristal", "tipdva5", "destroywall", "tipdva4",   "MagikMan",    "MagikMan",
};
// Each deck has twenty entries with repeats and thirteen distinct names. Order matters, because
// the deck files are compared with these vectors line by line.
const std::vector<std::string> kWarlordDeck = {
    "tipdva1",         "tipdva1",       "MagikDemon",    "tipdva6",          "tipdva6",   "tipdva7",  "destroywall",
    "Pearl of Wisdom", "Magik Kristal", "Magik Kristal", "GoblinRevolution", "MagikHelp", "RedBook",  "RedBook",
    "tipdva2",         "tipdva5",       "tipdva1",       "tipdva6",          "tipdva6",   "MagikMan",
};

TEST_F(ShippedData, CardFilesHold57DistinctKindsInBothFilesWithCrLfLines) {
    // The definition file holds two lines per card kind, and the text file holds kCardTextLines
    // lines per kind.
    EXPECT_EQ(ReadTextLines(DataFile("svoystvakart.ini")).size(), 2u * kCardKinds);
    EXPECT_EQ(ReadTextLines(DataFile("karti.txt")).size(), static_cast<std::size_t>(kCardKinds * kCardTextLines));
    std::set<std::string> names;
    for (const auto& card : catalogue_) {
        EXPECT_TRUE(names.insert(card.Name).second) << "twice: " << card.Name;
        EXPECT_NE(FindCardText(texts_, card.Name), nullptr) << card.Name << " has no face";
        for (char c : card.Name) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ') << card.Name;
        }
    }
    for (const auto& face : texts_) {
        EXPECT_NE(FindCard(catalogue_, face.Line(1)), nullptr) << face.Line(1) << " has no definition";
    }
    for (const char* file : {"svoystvakart.ini", "karti.txt", "allkatds.txt", "options.ini"}) {
        const std::string bytes = Bytes(DataFile(file));
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << file;
        // The i > 0 test stops a file that starts with LF from reading before its first byte.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << " has a bare LF at byte " << i;
            }
        }
    }
}

TEST_F(ShippedData, EveryShopEntryAndStartingDeckCardIsInBothFiles) {
    // The shop list holds one name per card kind; duplicates in the combined list are harmless
    // because each name is only looked up.
    const auto shop = ReadTextLines(DataFile("allkatds.txt"));
    EXPECT_EQ(shop.size(), static_cast<std::size_t>(kCardKinds));
    std::vector<std::string> wanted = shop;
    wanted.insert(wanted.end(), kBuilderDeck.begin(), kBuilderDeck.end());
    wanted.insert(wanted.end(), kWarlordDeck.begin(), kWarlordDeck.end());
    for (const auto& name : wanted) {
        EXPECT_NE(FindCard(catalogue_, name), nullptr) << name;
        EXPECT_NE(FindCardText(texts_, name), nullptr) << name;
    }
    // The simulator's deck files are these decks.
    EXPECT_EQ(ReadTextLines(std::string(ZEL_DECK_DIR) + "/stroitel.txt"), kBuilderDeck);
    EXPECT_EQ(ReadTextLines(std::string(ZEL_DECK_DIR) + "/polkovodec.txt"), kWarlordDeck);
}

// Collects which stat indices any card changes, the distinct attack strengths and the number of
// turn-ending cards, then checks ranges and spread across the whole catalogue.
TEST_F(ShippedData, CardsUseEveryKindOfStatAndFitTheTownsPrices) {
    std::set<int> statsUsed;
    std::set<int> attacks;
    int turnEnders = 0;
    for (const auto& card : catalogue_) {
        for (int k = 0; k < TFighterStats::kCount; ++k) {
            if (card.Deltas[k] != 0) {
                statsUsed.insert(k);
            }
        }
        // Attack is stored negative, so its negation is the blow's strength.
        if (card.Attack < 0) {
            attacks.insert(-card.Attack);
        }
        turnEnders += card.TurnMark == "t" ? 1 : 0;
        EXPECT_GT(card.Price, 0) << card.Name;
        EXPECT_LE(card.Price, 60) << card.Name;
        // Costs are negative deltas of the three resources; no card costs more than a long
        // duel's growth can bring.
        for (int r : {card.Deltas.Mana, card.Deltas.Stone, card.Deltas.Creatures}) {
            EXPECT_GE(r, -30) << card.Name;
        }
    }
    EXPECT_EQ(statsUsed.size(), static_cast<std::size_t>(TFighterStats::kCount));
    // std::set keeps ascending order, so begin() is the weakest attack and rbegin() the strongest.
    EXPECT_GE(attacks.size(), 10u);
    EXPECT_GE(*attacks.rbegin(), 20);
    EXPECT_LE(*attacks.begin(), 3);
    EXPECT_GE(turnEnders, 5);
    // A new player with 30 money can buy any card of the starting decks.
    for (const auto& name : kBuilderDeck) {
        EXPECT_LE(FindCard(catalogue_, name)->Price, 30) << name;
    }
    for (const auto& name : kWarlordDeck) {
        EXPECT_LE(FindCard(catalogue_, name)->Price, 30) << name;
    }
}

// What a face says, checked against the card's numbers: the three large figures are the
// three costs, and each effect has exactly one line naming its stat and its signed amount.
TEST_F(ShippedData, CardTextsSayWhatTheNumbersDo) {
    // Indexed by the stat number k used with Deltas, so words[k] is the caption for Deltas[k]; the
    // trailing space separates the caption from its amount.
    const char* words[TFighterStats::kCount] = {
        "Башня ",        "Мана ",       "Камень ",     "Существа ",      "Защита1 ",      "Защита2 ",
        "Антиатака ",    "Рост маны ",  "Рост камня ", "Рост существ ",  "Рост защиты1 ", "Рост защиты2 ",
        "Рост антиат. ", "Рост башни ", "Вампиризм1 ", "Рост вампир.1 ", "Вампиризм2 ",   "Рост вампир.2 ",
    };
    for (const auto& card : catalogue_) {
        const TKarta& face = *FindCardText(texts_, card.Name);
        EXPECT_EQ(face.Line(4), std::to_string(card.Deltas.Mana < 0 ? -card.Deltas.Mana : 0)) << card.Name;
        EXPECT_EQ(face.Line(5), std::to_string(card.Deltas.Stone < 0 ? -card.Deltas.Stone : 0)) << card.Name;
        EXPECT_EQ(face.Line(6), std::to_string(card.Deltas.Creatures < 0 ? -card.Deltas.Creatures : 0)) << card.Name;
        EXPECT_FALSE(face.Line(7).empty()) << card.Name;

        // Empty lines among 8 to 14 are skipped, and a multiset compares the effects without
        // regard to order while still counting repeats.
        std::multiset<std::string> said;
        for (int line = 8; line <= 14; ++line) {
            if (!face.Line(line).empty()) {
                said.insert(face.Line(line));
            }
        }
        std::multiset<std::string> expected;
        for (int k = 0; k < TFighterStats::kCount; ++k) {
            const int v = card.Deltas[k];
            if (v != 0) {
                // For stat numbers 4, 6, 10, 12, 14 and 15 the amount carries a percent sign. A
                // positive value gets an explicit plus: Deltas[0] = 3 expects words[0] followed by
                // "+3", and -2 expects "-2", since to_string supplies the minus.
                const bool percent = k == 4 || k == 6 || k == 10 || k == 12 || k == 14 || k == 15;
                expected.insert(Cp1251(words[k]) + (v > 0 ? "+" : "") + std::to_string(v) + (percent ? "%" : ""));
            }
        }
        // The attack line carries the strength without any sign.
        if (card.Attack < 0) {
            expected.insert(Cp1251("Атака ") + std::to_string(-card.Attack));
        }
        if (card.TurnMark == "t") {
            expected.insert(Cp1251("Конец хода"));
        }
        EXPECT_EQ(said, expected) << card.Name;
    }
}

// Converts CP1251 bytes to UTF-8 and then to QString so Qt measures the text as it would be
// displayed.
QString Display(const std::string& cp1251) {
    return QString::fromStdString(Utf8FromCp1251(cp1251));
}

// The captions of a hand card have fixed sizes: heading 140 and description lines 125 pixels
// wide in the calligraphic face at 16 pixels, large figures 50 pixels at 40.
TEST_F(ShippedData, CardTextsFitTheirCaptions) {
    QFont small(QStringLiteral("Z003"));
    small.setPixelSize(16);
    small.setItalic(true);
    // QFontInfo reports the family actually resolved; when Qt substitutes another face, the widths
    // would be meaningless, so the test is skipped.
    if (!QFontInfo(small).family().startsWith(QStringLiteral("Z003"))) {
        GTEST_SKIP() << "the calligraphic face (fonts-urw-base35) is not installed";
    }
    QFont large = small;
    large.setPixelSize(40);
    const QFontMetrics s(small);
    const QFontMetrics l(large);
    for (const auto& face : texts_) {
        EXPECT_LE(s.horizontalAdvance(Display(face.Line(7))), 140) << face.Line(1);
        for (int line = 8; line <= 14; ++line) {
            EXPECT_LE(s.horizontalAdvance(Display(face.Line(line))), 125) << face.Line(1) << " line " << line;
        }
        for (int line = 4; line <= 6; ++line) {
            EXPECT_LE(l.horizontalAdvance(Display(face.Line(line))), 50) << face.Line(1) << " line " << line;
        }
    }
}

// name -> expected size; zero means any size.
const std::map<std::string, std::pair<int, int>> kScreenPictures = {
    {"CEDFENCE1.JPG", {313, 713}}, {"900004.JPG", {449, 713}},      {"tower.bmp", {45, 614}},
    {"tower1.bmp", {68, 93}},      {"tower2.bmp", {68, 93}},        {"resors.bmp", {261, 265}},
    {"ugol1.bmp", {102, 102}},     {"ugol2.bmp", {102, 102}},       {"ugol3.bmp", {102, 102}},
    {"ugol4.bmp", {102, 102}},     {"bok1.bmp", {43, 60}},          {"bok3.bmp", {43, 60}},
    {"bok2.bmp", {60, 43}},        {"bok4.bmp", {60, 43}},          {"backgr2.bmp", {0, 0}},
    {"ferstwin.bmp", {497, 491}},  {"STONEGRY.JPG", {0, 0}},        {"Grass256_test07.jpg", {0, 0}},
    {"XINGPL.bmp", {32, 32}},      {"XINGPL1.bmp", {32, 32}},       {"foto1.bmp", {98, 98}},
    {"gorod.bmp", {616, 480}},     {"ikona_shkola.bmp", {32, 32}},  {"ikona_kazino.bmp", {32, 32}},
    {"ikona_arena.bmp", {32, 32}}, {"ikona_magazin.bmp", {32, 32}}, {"ikona_chat.bmp", {32, 32}},
    {"ikona_opcii.bmp", {32, 32}}, {"registr.bmp", {253, 236}},
};

TEST_F(ShippedData, EveryPictureIsPresentDecodableAndOfItsSize) {
    std::map<std::string, std::pair<int, int>> pictures = kScreenPictures;
    for (const auto& face : texts_) {
        pictures[face.Line(2)] = {132, 86};
        pictures[face.Line(3)] = {145, 232};
    }
    for (const auto& [name, size] : pictures) {
        const std::string ext = std::filesystem::path(name).extension().string();
        // The extension check is case-sensitive, so ".BMP" or ".Jpg" fails.
        EXPECT_TRUE(ext == ".bmp" || ext == ".jpg" || ext == ".JPG") << name << ": not a format the screens read";
        QImage img;
        // A missing or undecodable file stops the test here, before its size is checked.
        ASSERT_TRUE(img.load(QString::fromStdString(DataFile(name)))) << name;
        if (size.first != 0) {
            EXPECT_EQ(img.width(), size.first) << name;
            EXPECT_EQ(img.height(), size.second) << name;
        }
    }
    // Transparent pictures leave out their bottom-left colour; it must not be all there is.
    for (const char* name : {"tower1.bmp", "tower2.bmp", "ugol3.bmp", "XINGPL.bmp", "XINGPL1.bmp"}) {
        const QImage img(QString::fromStdString(DataFile(name)));
        // The bottom-left pixel is taken as the transparent key. More than a fifth of the pixels
        // must differ from it; for example, a 32 by 32 picture needs more than 204.
        const QRgb key = img.pixel(0, img.height() - 1);
        int kept = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                kept += img.pixel(x, y) != key ? 1 : 0;
            }
        }
        EXPECT_GT(kept, img.width() * img.height() / 5) << name;
    }
}

// A minimal reader of Standard MIDI Files: header, then every track chunk event by event.
struct MidiSummary {
    bool valid = false;
    std::string error;
    int tracks = 0;
    int notes = 0;
    // Length of the longest track, timed with the last tempo met in any track.
    double seconds = 0;
};

// Checks the 14-byte header, then walks each MTrk chunk event by event, counting note-ons with
// nonzero velocity and the ticks summed from delta times. Any structural problem returns at once
// with valid false and an error text.
MidiSummary ReadMidi(const std::string& bytes) {
    MidiSummary s;
    // u reads one byte unsigned, and be reads n bytes as a big-endian number.
    const auto u = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const auto be = [&u](std::size_t i, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) {
            v = (v << 8) | u(i + static_cast<std::size_t>(k));
        }
        return v;
    };
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0 || be(4, 4) != 6) {
        s.error = "no MThd header of length 6";
        return s;
    }
    const std::uint32_t format = be(8, 2);
    const std::uint32_t declared = be(10, 2);
    const std::uint32_t division = be(12, 2);
    // A division with its high bit set uses SMPTE timing rather than ticks per quarter, which the
    // length calculation below cannot use.
    if (format > 1 || declared == 0 || division == 0 || (division & 0x8000) != 0) {
        s.error = "unexpected format, track count or division";
        return s;
    }
    std::size_t pos = 14;
    // 500000 microseconds per quarter is the Standard MIDI File default, 120 beats per minute.
    double tempo = 500000; // microseconds per quarter until a tempo event says otherwise
    std::uint32_t longest = 0;
    while (pos + 8 <= bytes.size()) {
        if (bytes.compare(pos, 4, "MTrk") != 0) {
            s.error = "chunk other than MTrk";
            return s;
        }
        // A chunk is four tag bytes, a four-byte length, then that many bytes of events.
        const std::size_t end = pos + 8 + be(pos + 4, 4);
        if (end > bytes.size()) {
            s.error = "track runs past the end";
            return s;
        }
        std::size_t i = pos + 8;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        // Reads a variable-length number of up to four bytes, seven bits each, with the high bit
        // meaning that more bytes follow; for example, 0x81 0x00 gives 128. It returns false if
        // the number does not end within four bytes or before the track ends.
        const auto varLen = [&](std::uint32_t& v) {
            v = 0;
            for (int k = 0; k < 4 && i < end; ++k) {
                const std::uint8_t c = u(i++);
                v = (v << 7) | (c & 0x7f);
                if ((c & 0x80) == 0) {
                    return true;
                }
            }
            return false;
        };
        while (i < end && !ended) {
            std::uint32_t delta = 0;
            if (!varLen(delta)) {
                s.error = "bad delta time";
                return s;
            }
            tick += delta;
            std::uint8_t c = u(i);
            // A meta event is 0xFF, a type and a length; type 0x51 with three bytes sets the
            // tempo, and 0x2F ends the track.
            if (c == 0xff) {
                const std::uint8_t type = u(i + 1);
                i += 2;
                std::uint32_t len = 0;
                if (!varLen(len) || i + len > end) {
                    s.error = "bad meta event";
                    return s;
                }
                if (type == 0x51 && len == 3) {
                    tempo = be(i, 3);
                }
                ended = type == 0x2f;
                i += len;
                continue;
            }
            // System-exclusive data is skipped whole by its length.
            if (c == 0xf0 || c == 0xf7) {
                ++i;
                std::uint32_t len = 0;
                varLen(len);
                i += len;
                continue;
            }
            // A byte without the high bit reuses the last status (running status), which requires
            // a status to have been seen earlier in this track.
            if ((c & 0x80) != 0) {
                status = c;
                ++i;
            } else if (status == 0) {
                s.error = "running status without a status";
                return s;
            }
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other
            // channel messages carry two.
            const int dataBytes = ((status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0) ? 1 : 2;
            // A note-on with velocity 0 acts as a note-off and is not counted.
            if ((status & 0xf0) == 0x90 && u(i + 1) > 0) {
                ++s.notes;
            }
            for (int k = 0; k < dataBytes; ++k) {
                if ((u(i + static_cast<std::size_t>(k)) & 0x80) != 0) {
                    s.error = "data byte with the high bit set";
                    return s;
                }
            }
            i += static_cast<std::size_t>(dataBytes);
        }
        // The end-of-track event must close the chunk exactly at its declared length.
        if (!ended || i != end) {
            s.error = "track without its end-of-track event";
            return s;
        }
        longest = std::max(longest, tick);
        ++s.tracks;
        pos = end;
    }
    // Trailing bytes, or fewer or more tracks than the header declares, make the file invalid.
    if (pos != bytes.size() || static_cast<std::uint32_t>(s.tracks) != declared) {
        s.error = "track count differs from the header";
        return s;
    }
    // Ticks divided by ticks per quarter give quarters, times microseconds per quarter; for
    // example, 92160 ticks at division 480 is 192 quarters, or 96 seconds at 500000.
    s.seconds = longest / static_cast<double>(division) * tempo / 1e6;
    s.valid = true;
    return s;
}

TEST(ShippedTunes, SixteenDistinctStandardMidiFilesOfOneToThreeMinutes) {
    std::set<std::string> seen;
    for (int n = 0; n < 16; ++n) {
        const std::string name = std::to_string(n) + ".mid";
        const std::string bytes = Bytes(DataFile(name));
        const MidiSummary s = ReadMidi(bytes);
        ASSERT_TRUE(s.valid) << name << ": " << s.error;
        EXPECT_GE(s.tracks, 4) << name << ": melody, harmony, bass and drums";
        EXPECT_GE(s.notes, 200) << name;
        EXPECT_GE(s.seconds, 60.0) << name;
        EXPECT_LE(s.seconds, 180.0) << name;
        // Distinctness is checked by comparing the whole file bytes.
        EXPECT_TRUE(seen.insert(bytes).second) << name << " repeats another tune";
    }
}

TEST(ShippedTunes, MidiReaderRejectsBrokenFiles) {
    const std::string good = Bytes(DataFile("0.mid"));
    ASSERT_TRUE(ReadMidi(good).valid);
    EXPECT_FALSE(ReadMidi("").valid);
    EXPECT_FALSE(ReadMidi("RIFF" + good.substr(4)).valid);
    // Cutting three bytes makes the last track's declared length run past the end of the file.
    EXPECT_FALSE(ReadMidi(good.substr(0, good.size() - 3)).valid);
}

TEST(ShippedOptions, MusicIsOnForANewInstallation) {
    // The options file must hold exactly one line, "true".
    EXPECT_EQ(ReadTextLines(DataFile("options.ini")), std::vector<std::string>{"true"});
}

} // namespace
} // namespace zel
