#include "battle/cards.h"

#include "core/error.h"
#include "core/textfile.h"

#include <algorithm>
#include <cstring>

namespace zel {

namespace {
constexpr int kFieldCount = 19;          // 18 deltas, then the attack
constexpr std::size_t kTurnMarkPos = 57; // 0-based position of the turn mark
constexpr std::size_t kPricePos = 58;
} // namespace

int ParseThreeCharField(const std::string& field) {
    return StrToInt(field);
}

std::string FormatThreeCharField(std::int32_t value) {
    std::string field(3, '0');
    WriteThreeCharField(field.data(), value);
    return field;
}

void ParseDefinitionLine(const std::string& line, TSvoystvaKart& card) {
    // Fields are read one at a time and stored at once, so a bad field leaves the ones
    // before it in place, as the loader promises.
    for (int k = 0; k < kFieldCount; ++k) {
        const std::size_t pos = static_cast<std::size_t>(3 * k);
        const std::string field = line.substr(std::min(pos, line.size()), 3);
        const int value = ParseThreeCharField(field);
        if (k < TFighterStats::kCount) {
            card.Deltas[k] = value;
        } else {
            card.Attack = value;
        }
    }
    if (line.size() < static_cast<std::size_t>(kDefinitionLineLength)) {
        throw GameError("Card definition line of '" + card.Name + "' is shorter than 61 characters");
    }
    card.TurnMark = line.substr(kTurnMarkPos, 1);
    card.Price = ParseThreeCharField(line.substr(kPricePos, 3));
}

std::string FormatDefinitionLine(const TSvoystvaKart& card) {
    std::string line;
    for (int k = 0; k < TFighterStats::kCount; ++k) {
        line += FormatThreeCharField(card.Deltas[k]);
    }
    line += FormatThreeCharField(card.Attack);
    line += card.TurnMark.empty() ? std::string(" ") : card.TurnMark.substr(0, 1);
    line += FormatThreeCharField(card.Price);
    return line;
}

void LoadCardCatalogue(TCardCatalogue& catalogue, const std::string& fileName) {
    LineReader reader = LineReader::Open(fileName);
    try {
        for (auto& card : catalogue) {
            card.Name = reader.Next();
            const std::size_t lineNumber = reader.LineNumber() + 1;
            const std::string& definition = reader.Next();
            if (definition.size() < static_cast<std::size_t>(kDefinitionLineLength)) {
                // A short line cannot carry all its fields; name the card and the line rather
                // than reading past its end.
                throw GameError("Card '" + card.Name + "': definition line " + std::to_string(lineNumber) +
                                " is shorter than 61 characters");
            }
            ParseDefinitionLine(definition, card);
        }
    } catch (...) {
        // The entries read before the failure stay, and must be found.
        catalogue.IndexNames();
        throw;
    }
    catalogue.IndexNames();
}

void LoadCardTexts(TCardTexts& texts, const std::string& fileName) {
    LineReader reader = LineReader::Open(fileName);
    for (auto& record : texts) {
        for (auto& line : record.Lines) {
            line = reader.Next();
        }
    }
}

namespace {

// Loads of a few bytes that the compiler turns into single moves.
[[gnu::always_inline]] inline std::uint64_t Load8(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline std::uint32_t Load4(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bytes [0, min(8, n)) and [max(0, n - 8), n) of a name of at least four bytes, as two words
// made of four-byte loads that overlap where the name is short: a name of 4 to 16 bytes is
// wholly inside them, and the length picks the offsets without a branch.
// Offsets min(4, n - 4) and max(0, n - 8) worked out with a mask: compilers turn min and max
// of these into branches.
[[gnu::always_inline]] inline std::int64_t BelowEight(std::size_t n) {
    return (static_cast<std::int64_t>(n) - 8) >> 63; // all ones when n < 8
}
[[gnu::always_inline]] inline std::uint64_t Head8(const char* p, std::size_t n) {
    const std::int64_t second = 4 + ((static_cast<std::int64_t>(n) - 8) & BelowEight(n));
    return Load4(p) | static_cast<std::uint64_t>(Load4(p + second)) << 32;
}
[[gnu::always_inline]] inline std::uint64_t Tail8(const char* p, std::size_t n) {
    const std::int64_t first = (static_cast<std::int64_t>(n) - 8) & ~BelowEight(n);
    return Load4(p + first) | static_cast<std::uint64_t>(Load4(p + n - 4)) << 32;
}

// The first and the last bytes, up to eight of each, and the length: enough to tell apart
// names of one family, which differ in their last letters, in a few instructions. A hit is
// confirmed by the whole name anyway.
[[gnu::always_inline]] inline std::uint64_t HashName(const std::string& name) {
    const std::size_t n = name.size();
    const char* p = name.data();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (n >= 4) [[likely]] {
        head = Head8(p, n);
        tail = Tail8(p, n);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            head = head << 8 | static_cast<unsigned char>(p[i]);
        }
    }
    // Products carry their mixing upwards: the index takes its slot from the top bits.
    return (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n;
}

// Exact byte-for-byte equality in a few wide compares: card names are short, and the library
// compare costs more in its call than in its work. Names of 4 to 16 bytes, nearly all of them,
// are compared in two words whatever their length, so that names of mixed lengths do not keep
// the processor guessing.
[[gnu::always_inline]] inline bool SameName(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 4 && n <= 16) [[likely]] {
        return ((Head8(x, n) ^ Head8(y, n)) | (Tail8(x, n) ^ Tail8(y, n))) == 0;
    }
    if (n > 16) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (Load8(x + i) != Load8(y + i)) {
                return false;
            }
        }
        return Load8(x + n - 8) == Load8(y + n - 8);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SameCardName(const std::string& a, const std::string& b) {
    return SameName(a, b);
}

void CardNameIndex::Build(const std::array<TSvoystvaKart, kCardKinds>& entries) {
    slots_.fill(0);
    tags_.fill(0);
    next_.fill(static_cast<std::int8_t>(kNone));
    // Walking backwards leaves each name's first entry in the table and chains the later ones
    // behind it, so matches come out in catalogue order.
    for (int e = kCardKinds - 1; e >= 0; --e) {
        const std::string& name = entries[static_cast<std::size_t>(e)].Name;
        const std::uint64_t hash = HashName(name);
        for (std::size_t s = SlotOf(hash);; s = (s + 1) & (kSlots - 1)) {
            if (slots_[s] == 0) {
                slots_[s] = static_cast<std::int8_t>(e + 1);
                tags_[s] = static_cast<std::uint32_t>(hash >> 32);
                break;
            }
            const int other = slots_[s] - 1;
            if (entries[static_cast<std::size_t>(other)].Name == name) {
                next_[static_cast<std::size_t>(e)] = static_cast<std::int8_t>(other);
                slots_[s] = static_cast<std::int8_t>(e + 1);
                break;
            }
        }
    }
    built_ = true;
}

int CardNameIndex::First(const std::array<TSvoystvaKart, kCardKinds>& entries, const std::string& name) const {
    const std::uint64_t hash = HashName(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t s = SlotOf(hash); slots_[s] != 0; s = (s + 1) & (kSlots - 1)) {
        const int e = slots_[s] - 1;
        if (tags_[s] == tag && SameName(entries[static_cast<std::size_t>(e)].Name, name)) {
            return e;
        }
    }
    return kNone;
}

const TSvoystvaKart* FindCard(const TCardCatalogue& catalogue, const std::string& name) {
    if (catalogue.index.Built()) {
        const int e = catalogue.index.First(catalogue, name);
        if (e != CardNameIndex::kNone) {
            return &catalogue[static_cast<std::size_t>(e)];
        }
    }
    // Not in the index: absent, or an entry was written by hand since it was built.
    for (const auto& card : catalogue) {
        if (card.Name == name) {
            catalogue.IndexNames();
            return &card;
        }
    }
    return nullptr;
}

const TKarta* FindCardText(const TCardTexts& texts, const std::string& name) {
    for (const auto& record : texts) {
        if (record.Line(1) == name) {
            return &record;
        }
    }
    return nullptr;
}

} // namespace zel
