#include "duel/codec.h"

#include "battle/cards.h"
#include "core/textfile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zel {

std::string EncodeField(std::int32_t value) {
    return FormatThreeCharField(value);
}

namespace {

// Every field -99..999 as four bytes, the fourth a blank: a field is then one four-byte store,
// its blank overwritten by the next field. The simulator writes millions of these.
struct WideFieldTable {
    std::array<std::uint32_t, detail::FieldTable::kHigh - detail::FieldTable::kLow + 1> word{};
    constexpr WideFieldTable() {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const auto& f = detail::kFieldTable.text[i];
            // Little- or big-endian, the bytes must land in text order.
            const std::uint32_t b0 = static_cast<unsigned char>(f[0]);
            const std::uint32_t b1 = static_cast<unsigned char>(f[1]);
            const std::uint32_t b2 = static_cast<unsigned char>(f[2]);
            const std::uint32_t b3 = ' ';
            word[i] = std::endian::native == std::endian::little ? b0 | b1 << 8 | b2 << 16 | b3 << 24
                                                                 : b0 << 24 | b1 << 16 | b2 << 8 | b3;
        }
    }
};
constexpr WideFieldTable kWideFieldTable;

void WriteWideField(char* out, std::int32_t value) {
    using detail::FieldTable;
    const std::int32_t v = std::clamp<std::int32_t>(value, FieldTable::kLow, FieldTable::kHigh);
    std::memcpy(out, &kWideFieldTable.word[static_cast<std::size_t>(v - FieldTable::kLow)], sizeof(std::uint32_t));
}

// Writes the 18 fields of `stats` from `out` on: 54 characters, and a blank after them that
// the caller overwrites or owns.
void WriteBlockAndBlank(char* out, const TFighterStats& stats) {
    const auto values = stats.ToArray(); // in order, without the member table of the indexed view
    for (const std::int32_t value : values) {
        WriteWideField(out, value);
        out += kFieldLength;
    }
}

// Writes the 18 fields of `stats` from `out` on: exactly 54 characters.
void WriteBlock(char* out, const TFighterStats& stats) {
    const auto values = stats.ToArray();
    for (std::size_t i = 0; i + 1 < values.size(); ++i, out += kFieldLength) {
        WriteWideField(out, values[i]);
    }
    WriteThreeCharField(out, values.back());
}

// The common shapes "ddd" and "-dd" without the general conversion; anything else falls back.
bool ReadField(const char* field, int& value) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(field[1]) && digit(field[2])) {
        const int low = (field[1] - '0') * 10 + (field[2] - '0');
        if (digit(field[0])) {
            value = (field[0] - '0') * 100 + low;
            return true;
        }
        if (field[0] == '-') {
            value = -low;
            return true;
        }
    }
    return TryStrToInt(std::string_view(field, kFieldLength), value);
}

// The common shapes of all `count` fields at once, without a branch per field; false when any
// field has another shape (the caller then reads them one by one).
bool ReadCommonFields(const char* field, std::size_t count, std::int32_t* out) {
    bool common = true;
    for (std::size_t k = 0; k < count; ++k, field += kFieldLength) {
        const unsigned lead = static_cast<unsigned char>(field[0]) - '0';
        const unsigned tens = static_cast<unsigned char>(field[1]) - '0';
        const unsigned ones = static_cast<unsigned char>(field[2]) - '0';
        const bool minus = field[0] == '-';
        common &= (lead < 10 || minus) & (tens < 10) & (ones < 10);
        const int low = static_cast<int>(tens * 10 + ones);
        out[k] = minus ? -low : static_cast<int>(lead * 100) + low;
    }
    return common;
}

std::uint64_t Load8(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// True when all `n` (at least 8) bytes from `p` are decimal digits, tested eight at a time: a
// digit is a byte 0x30..0x39, whose high half is 3 and stays 3 when 6 is added. A carry out of a
// byte can only come from one that has already failed the first test.
bool AllDigits(const char* p, std::size_t n) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    constexpr std::uint64_t kThree = 0x3030303030303030ull;
    constexpr std::uint64_t kSix = 0x0606060606060606ull;
    std::uint64_t bad = 0;
    const auto test = [&bad](std::uint64_t v) { bad |= ((v & kHigh) ^ kThree) | (((v + kSix) & kHigh) ^ kThree); };
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        test(Load8(p + i));
    }
    test(Load8(p + n - 8));
    return bad == 0;
}

// Fields of digits only, the shape of nearly every field a duel sends.
void ReadDigitFields(const char* field, std::size_t count, std::int32_t* out) {
    for (std::size_t k = 0; k < count; ++k, field += kFieldLength) {
        out[k] = (field[0] - '0') * 100 + (field[1] - '0') * 10 + (field[2] - '0');
    }
}

bool DecodeFields(const std::string& text, std::size_t count, std::int32_t* out) {
    if (text.size() < kPrefixLength + count * kFieldLength) {
        return false;
    }
    if (AllDigits(text.data() + kPrefixLength, count * kFieldLength)) {
        ReadDigitFields(text.data() + kPrefixLength, count, out);
        return true;
    }
    if (ReadCommonFields(text.data() + kPrefixLength, count, out)) {
        return true;
    }
    const char* field = text.data() + kPrefixLength;
    for (std::size_t k = 0; k < count; ++k, field += kFieldLength) {
        int value = 0;
        if (!ReadField(field, value)) {
            return false;
        }
        out[k] = value;
    }
    return true;
}

} // namespace

std::string ComposeStartMessage(const TFighterStats& player) {
    std::string out(kStartMessageLength, ' ');
    std::copy_n(kStartPrefix, kPrefixLength, out.begin());
    WriteBlock(out.data() + kPrefixLength, player);
    return out;
}

std::string ComposeTurnMessage(const TFighterStats& player, const TFighterStats& opponent) {
    std::string out;
    ComposeTurnMessage(out, player, opponent);
    return out;
}

void ComposeTurnMessage(std::string& out, const TFighterStats& player, const TFighterStats& opponent) {
    constexpr std::size_t kBlockLength = TFighterStats::kCount * kFieldLength;
    out.resize(kTurnMessageLength);
    std::copy_n(kTurnPrefix, kPrefixLength, out.begin());
    WriteBlockAndBlank(out.data() + kPrefixLength, player);
    WriteBlock(out.data() + kPrefixLength + kBlockLength, opponent);
}

std::string ComposeChatMessage(const std::string& text) {
    return kChatPrefix + text;
}

std::optional<TFighterStats> DecodeStartMessage(const std::string& text) {
    std::array<std::int32_t, TFighterStats::kCount> fields{};
    if (!DecodeFields(text, fields.size(), fields.data())) {
        return std::nullopt;
    }
    return TFighterStats::FromArray(fields);
}

std::optional<std::array<std::int32_t, 36>> DecodeTurnMessage(const std::string& text) {
    // Decoded in place in the result: a simulated duel decodes one every turn.
    std::optional<std::array<std::int32_t, 36>> fields(std::in_place);
    if (!DecodeFields(text, fields->size(), fields->data())) {
        return std::nullopt;
    }
    // A tower below zero is taken as zero on receipt, whatever the sender wrote.
    (*fields)[0] = std::max((*fields)[0], 0);
    (*fields)[18] = std::max((*fields)[18], 0);
    return fields;
}

} // namespace zel
