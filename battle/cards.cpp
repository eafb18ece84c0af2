#include "battle/cards.h"

#include "battle/error.h"
#include "battle/textfile.h"

#include <algorithm>

namespace zel {

namespace {
constexpr int kFieldCount = 19;          // 18 deltas, then the attack
constexpr std::size_t kTurnMarkPos = 57; // 0-based position of the turn mark
constexpr std::size_t kPricePos = 58;
} // namespace

int ParseThreeCharField(const std::string& field) { return StrToInt(field); }

void WriteThreeCharField(char* out, std::int32_t value) {
    const std::int32_t v = std::clamp<std::int32_t>(value, -99, 999);
    const int magnitude = v < 0 ? -v : v;
    out[0] = v < 0 ? '-' : static_cast<char>('0' + magnitude / 100);
    out[1] = static_cast<char>('0' + magnitude / 10 % 10);
    out[2] = static_cast<char>('0' + magnitude % 10);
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
