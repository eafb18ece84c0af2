#include "duel/codec.h"

#include "battle/cards.h"
#include "core/textfile.h"

#include <algorithm>

namespace zel {

std::string EncodeField(std::int32_t value) { return FormatThreeCharField(value); }

namespace {

void AppendBlock(std::string& out, const TFighterStats& stats) {
    std::size_t at = out.size();
    out.resize(at + TFighterStats::kCount * kFieldLength);
    for (int i = 0; i < TFighterStats::kCount; ++i, at += kFieldLength) {
        WriteThreeCharField(out.data() + at, stats[i]);
    }
}

// The common shapes "ddd" and "-dd" without the general conversion; anything else falls back.
bool ReadField(std::string_view field, int& value) {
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
    return TryStrToInt(field, value);
}

bool DecodeFields(const std::string& text, std::size_t count, std::int32_t* out) {
    if (text.size() < kPrefixLength + count * kFieldLength) {
        return false;
    }
    const std::string_view view(text);
    for (std::size_t k = 0; k < count; ++k) {
        int value = 0;
        if (!ReadField(view.substr(kPrefixLength + k * kFieldLength, kFieldLength), value)) {
            return false;
        }
        out[k] = value;
    }
    return true;
}

} // namespace

std::string ComposeStartMessage(const TFighterStats& player) {
    std::string out = kStartPrefix;
    out.reserve(kStartMessageLength);
    AppendBlock(out, player);
    return out;
}

std::string ComposeTurnMessage(const TFighterStats& player, const TFighterStats& opponent) {
    std::string out = kTurnPrefix;
    out.reserve(kTurnMessageLength);
    AppendBlock(out, player);
    AppendBlock(out, opponent);
    return out;
}

std::string ComposeChatMessage(const std::string& text) { return kChatPrefix + text; }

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
