#include "account/profilefiles.h"

#include "core/textfile.h"

namespace zel {

std::vector<std::string> ProfileLines(const TProfile& profile) {
    std::vector<std::string> lines;
    lines.reserve(kProfileLines);
    lines.push_back(IntToStr(profile.Money));
    lines.push_back(IntToStr(profile.Wins));
    lines.push_back(IntToStr(profile.Losses));
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        lines.push_back(IntToStr(profile.BaseStats[i]));
    }
    lines.push_back(profile.Photo);
    return lines;
}

std::vector<std::string> DeckLines(const TKoloda& deck) {
    return {deck.begin(), deck.end()};
}

std::vector<std::string> InventoryLines(const TInventory& inventory) {
    std::vector<std::string> lines;
    for (const std::string& slot : inventory) {
        if (slot == kInventoryTerminator) {
            break;
        }
        if (static_cast<int>(lines.size()) == kInventoryMaxNames) {
            break; // no terminator in memory: the file still gets one, after 29 names at most
        }
        lines.push_back(slot);
    }
    lines.emplace_back(kInventoryTerminator);
    return lines;
}

std::vector<std::string> NameFileLines(const std::string& firstName, const std::string& surname,
                                       const std::string& email, const std::string& nickname) {
    return {firstName, surname, email, nickname, std::string(), std::string()};
}

void ReadProfileFile(TProfile& profile, const std::string& fileName) {
    LineReader reader = LineReader::Open(fileName);
    // Each field takes its value as soon as its line reads, so a bad line leaves the fields
    // before it replaced and the ones after it as they were.
    profile.Money = StrToInt(reader.Next());
    profile.Wins = StrToInt(reader.Next());
    profile.Losses = StrToInt(reader.Next());
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        profile.BaseStats[i] = StrToInt(reader.Next());
    }
    profile.Photo = reader.Next();
}

void ReadDeckFile(TKoloda& deck, const std::string& fileName) {
    LineReader reader = LineReader::Open(fileName);
    for (std::string& slot : deck) {
        slot = reader.Next();
    }
}

void ReadInventoryFile(TInventory& inventory, const std::string& fileName) {
    static const std::string terminator(kInventoryTerminator);
    LineReader reader = LineReader::Open(fileName);
    inventory.fill(std::string());
    for (std::size_t slot = 0; slot < inventory.size(); ++slot) {
        // A file without its ";" ends at its last line or after 29 names; the terminator is
        // added then, since every user of the inventory relies on finding it.
        if (reader.AtEnd() || static_cast<int>(slot) == kInventoryMaxNames) {
            inventory[slot] = terminator;
            return;
        }
        inventory[slot] = reader.Next();
        if (inventory[slot] == terminator) {
            return;
        }
    }
}

void ReadProfileFile(GameState& g) {
    ReadProfileFile(g.Profile, kProfileFileName);
}
void WriteProfileFile(const GameState& g) {
    WriteTextLines(kProfileFileName, ProfileLines(g.Profile));
}
void ReadDeckFile(GameState& g) {
    ReadDeckFile(g.Deck, kDeckFileName);
}
void WriteDeckFile(const GameState& g) {
    WriteTextLines(kDeckFileName, DeckLines(g.Deck));
}
void ReadInventoryFile(GameState& g) {
    ReadInventoryFile(g.Inventory, kInventoryFileName);
}
void WriteInventoryFile(const GameState& g) {
    WriteTextLines(kInventoryFileName, InventoryLines(g.Inventory));
}

} // namespace zel
