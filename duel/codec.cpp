#include "duel/codec.h"

#include "battle/cards.h"
#include "battle/textfile.h"

#include <algorithm>

namespace zel {

std::string EncodeField(std::int32_t value) { return FormatThreeCharField(value); }

namespace {

void AppendBlock(std::string& out, const TFighterStats& stats) {
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        out += EncodeField(stats[i]);
    }
}

bool DecodeFields(const std::string& text, std::size_t count, std::int32_t* out) {
    if (text.size() < kPrefixLength + count * kFieldLength) {
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        int value = 0;
        if (!TryStrToInt(text.substr(kPrefixLength + k * kFieldLength, kFieldLength), value)) {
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
