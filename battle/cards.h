#pragma once
// The card catalogue: the 57 card definitions of "svoystvakart.ini" (rules) and the 57 card
// text records of "karti.txt" (faces). Everywhere else a card is held by its name only and
// found here by exact, case-sensitive comparison. Loading only; playing a card is kartprocedure.
// Card play and the strategies look names up thousands of times a second, so the catalogue
// keeps a small hash index of its names, built when it loads.

#include "battle/stats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace zel {

inline constexpr int kCardKinds = 57;
inline constexpr int kCardTextLines = 15;
inline constexpr int kDefinitionLineLength = 61;

struct TSvoystvaKart {
    std::string Name;
    TFighterStats Deltas;    // added to the player's own stats; a negative resource delta is its cost
    std::int32_t Attack = 0; // -A attacks with strength A; zero or positive does not attack
    std::string TurnMark;    // "t" ends the turn once the card is resolved
    std::int32_t Price = 0;
};

// Lines 1..15 of a card text record: name, illustration file, frame file, three large
// captions, heading, seven description lines, one kept line nobody shows.
struct TKarta {
    std::array<std::string, kCardTextLines> Lines;
    const std::string& Line(int n) const { return Lines[static_cast<std::size_t>(n - 1)]; }
    std::string& Line(int n) { return Lines[static_cast<std::size_t>(n - 1)]; }
};

// Hash index of the catalogue's names: slot -> first entry of that name, and per entry the
// next entry carrying the same name. A hit is always confirmed by comparing the whole name,
// so a hash collision never matches the wrong card.
class CardNameIndex {
  public:
    static constexpr int kNone = -1;
    void Build(const std::array<TSvoystvaKart, kCardKinds>& entries);
    bool Built() const { return built_; }
    // First entry named `name`, or kNone when the index knows no such name.
    int First(const std::array<TSvoystvaKart, kCardKinds>& entries, const std::string& name) const;
    int Next(int entry) const { return next_[static_cast<std::size_t>(entry)]; }

  private:
    static constexpr std::size_t kSlots = 256; // a power of two, over four times the entries
    // The top bits of a name's hash: a product's best-mixed bits.
    static constexpr std::size_t SlotOf(std::uint64_t hash) {
        return static_cast<std::size_t>(hash >> (64 - std::countr_zero(kSlots)));
    }
    std::array<std::int8_t, kSlots> slots_{};  // entry + 1; 0 is an empty slot
    std::array<std::uint32_t, kSlots> tags_{}; // part of the name's hash, to skip most compares
    std::array<std::int8_t, kCardKinds> next_{};
    bool built_ = false;
};

// The 57 definitions in file order, plus the index of their names. Entries may be written by
// hand (tests do): a name the index misses is looked for entry by entry and, when found, the
// index is rebuilt; code that gives an entry a name another entry already carries calls
// IndexNames() before the next lookup, or the second entry stays unseen.
struct TCardCatalogue : std::array<TSvoystvaKart, kCardKinds> {
    void IndexNames() const { index.Build(*this); }
    mutable CardNameIndex index;
};
using TCardTexts = std::array<TKarta, kCardKinds>;

// Reads "svoystvakart.ini" from the working directory into `catalogue`, entries in file order.
// A missing file throws before anything changes. A bad field or a definition line shorter
// than 61 characters throws at that point; the entries read before it stay in the table.
void LoadCardCatalogue(TCardCatalogue& catalogue, const std::string& fileName = "svoystvakart.ini");

// Reads "karti.txt" into `texts`, overwriting what was there; lines past the end read empty.
void LoadCardTexts(TCardTexts& texts, const std::string& fileName = "karti.txt");

// Parses one definition line (without the name). Throws like LoadCardCatalogue.
void ParseDefinitionLine(const std::string& line, TSvoystvaKart& card);

// Formats a card back into its definition line, 61 characters.
std::string FormatDefinitionLine(const TSvoystvaKart& card);

// A three-character field of the card file: leading blanks, optional sign, digits.
// Throws GameError("'<field>' is not a valid integer value").
int ParseThreeCharField(const std::string& field);

// The three-character form used by the card file and the duel messages: 0..999 with leading
// zeros, -1..-99 as "-" and two digits. Values beyond that range are clamped so that a field
// can never spill into its neighbour.
std::string FormatThreeCharField(std::int32_t value);

namespace detail {
// Every field a value can have, -99 to 999: a turn message writes 36 of them, and the duel
// simulator writes millions, so they are looked up rather than worked out.
struct FieldTable {
    static constexpr int kLow = -99;
    static constexpr int kHigh = 999;
    std::array<std::array<char, 3>, kHigh - kLow + 1> text{};
    constexpr FieldTable() {
        for (int v = kLow; v <= kHigh; ++v) {
            const int magnitude = v < 0 ? -v : v;
            auto& f = text[static_cast<std::size_t>(v - kLow)];
            f[0] = v < 0 ? '-' : static_cast<char>('0' + magnitude / 100);
            f[1] = static_cast<char>('0' + magnitude / 10 % 10);
            f[2] = static_cast<char>('0' + magnitude % 10);
        }
    }
};
inline constexpr FieldTable kFieldTable;
} // namespace detail

// Writes exactly three characters.
inline void WriteThreeCharField(char* out, std::int32_t value) {
    using detail::FieldTable;
    const std::int32_t v = std::clamp<std::int32_t>(value, FieldTable::kLow, FieldTable::kHigh);
    const auto& f = detail::kFieldTable.text[static_cast<std::size_t>(v - FieldTable::kLow)];
    out[0] = f[0];
    out[1] = f[1];
    out[2] = f[2];
}

// Exact, case-sensitive, byte-for-byte equality of two card names, faster than the library's
// compare for names this short.
bool SameCardName(const std::string& a, const std::string& b);

// First entry whose name matches exactly, or nullptr.
const TSvoystvaKart* FindCard(const TCardCatalogue& catalogue, const std::string& name);

// Calls `act` with every entry whose name matches exactly, in catalogue order.
template <typename Act> void ForEachCardNamed(const TCardCatalogue& catalogue, const std::string& name, Act act) {
    if (const TSvoystvaKart* first = FindCard(catalogue, name)) {
        for (int e = static_cast<int>(first - catalogue.data()); e != CardNameIndex::kNone;
             e = catalogue.index.Next(e)) {
            act(catalogue[static_cast<std::size_t>(e)]);
        }
    }
}
const TKarta* FindCardText(const TCardTexts& texts, const std::string& name);

} // namespace zel
