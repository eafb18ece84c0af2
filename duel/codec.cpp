#include "duel/codec.h"

#include "battle/cards.h"
#include "core/textfile.h"

#include <algorithm>

namespace zel {

std::string EncodeField(std::int32_t value) {
    return FormatThreeCharField(value);
}

namespace {

// Writes the 18 fields of `stats` from `out` on: 54 characters.
void WriteBlock(char* out, const TFighterStats& stats) {
    for (int i = 0; i < TFighterStats::kCount; ++i, out += kFieldLength) {
        WriteThreeCharField(out, stats[i]);
    }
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

bool DecodeFields(const std::string& text, std::size_t count, std::int32_t* out) {
    if (text.size() < kPrefixLength + count * kFieldLength) {
        return false;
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
    constexpr std::size_t kBlockLength = TFighterStats::kCount * kFieldLength;
    std::string out(kTurnMessageLength, ' ');
    std::copy_n(kTurnPrefix, kPrefixLength, out.begin());
    WriteBlock(out.data() + kPrefixLength, player);
    WriteBlock(out.data() + kPrefixLength + kBlockLength, opponent);
    return out;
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
    std::array<std::int32_t, 36> fields{};
    if (!DecodeFields(text, fields.size(), fields.data())) {
        return std::nullopt;
    }
    // A tower below zero is taken as zero on receipt, whatever the sender wrote.
    fields[0] = std::max(fields[0], 0);
    fields[18] = std::max(fields[18], 0);
    return fields;
}

} // namespace zel
