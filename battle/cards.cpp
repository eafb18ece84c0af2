#include "battle/cards.h"

#include "core/error.h"
#include "core/textfile.h"

#include <algorithm>

namespace zel {

namespace {
constexpr int kFieldCount = 19;          // 18 deltas, then the attack
constexpr std::size_t kTurnMarkPos = 57; // 0-based position of the turn mark
constexpr std::size_t kPricePos = 58;
} // namespace

int ParseThreeCharField(const std::string& field) { return StrToInt(field); }

namespace {

// Every field a value can have, -99 to 999: a turn message writes 36 of them, and the duel
// simulator writes millions.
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
constexpr FieldTable kFields;

} // namespace

void WriteThreeCharField(char* out, std::int32_t value) {
    const std::int32_t v = std::clamp<std::int32_t>(value, FieldTable::kLow, FieldTable::kHigh);
    const auto& f = kFields.text[static_cast<std::size_t>(v - FieldTable::kLow)];
    out[0] = f[0];
    out[1] = f[1];
    out[2] = f[2];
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
}

void LoadCardTexts(TCardTexts& texts, const std::string& fileName) {
    LineReader reader = LineReader::Open(fileName);
    for (auto& record : texts) {
        for (auto& line : record.Lines) {
            line = reader.Next();
        }
    }
}

const TSvoystvaKart* FindCard(const TCardCatalogue& catalogue, const std::string& name) {
    for (const auto& card : catalogue) {
        if (card.Name == name) {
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
