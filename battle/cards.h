#pragma once
// The card catalogue: the 57 card definitions of "svoystvakart.ini" (rules) and the 57 card
// text records of "karti.txt" (faces). Everywhere else a card is held by its name only and
// found here by exact, case-sensitive comparison. Loading only; playing a card is kartprocedure.

#include "battle/stats.h"

#include <array>
#include <string>

namespace zel {

inline constexpr int kCardKinds = 57;
inline constexpr int kCardTextLines = 15;
inline constexpr int kDefinitionLineLength = 61;

struct TSvoystvaKart {
    std::string Name;
    TFighterStats Deltas; // added to the player's own stats; a negative resource delta is its cost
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

using TCardCatalogue = std::array<TSvoystvaKart, kCardKinds>;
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
void WriteThreeCharField(char* out, std::int32_t value); // writes exactly three characters

// First entry whose name matches exactly, or nullptr.
const TSvoystvaKart* FindCard(const TCardCatalogue& catalogue, const std::string& name);
const TKarta* FindCardText(const TCardTexts& texts, const std::string& name);

} // namespace zel
