#pragma once
// The files of the player's account: profile, deck and inventory (and the name file that
// registration leaves on the server), byte-exact: Windows-1251 lines, each ended by CR LF.
// Moving them to and from the account server is transfer.h's business.

#include "battle/gamestate.h"
#include "battle/records.h"

#include <string>
#include <vector>

namespace zel {

inline constexpr const char* kProfileFileName = "profil.txt";
inline constexpr const char* kDeckFileName = "koloda.txt";
inline constexpr const char* kInventoryFileName = "inventar.txt";

inline constexpr int kProfileLines = 22; // 3 counters, 18 stats, the picture name

// The six operations on the local copies in the working directory. A read that fails at
// the open leaves its record as it was; a profile line that is not an integer stops the read
// there with "'<text>' is not a valid integer value", the fields before it already replaced.
void ReadProfileFile(GameState& g);
void WriteProfileFile(const GameState& g);
void ReadDeckFile(GameState& g);
void WriteDeckFile(const GameState& g);
void ReadInventoryFile(GameState& g);
void WriteInventoryFile(const GameState& g);

// The same on any file name, for registration's files named by the account key.
void ReadProfileFile(TProfile& profile, const std::string& fileName);
void ReadDeckFile(TKoloda& deck, const std::string& fileName);
void ReadInventoryFile(TInventory& inventory, const std::string& fileName);

// The lines each file holds, in order, without line ends.
std::vector<std::string> ProfileLines(const TProfile& profile);
std::vector<std::string> DeckLines(const TKoloda& deck);
std::vector<std::string> InventoryLines(const TInventory& inventory);
std::vector<std::string> NameFileLines(const std::string& firstName, const std::string& surname,
                                       const std::string& email, const std::string& nickname);

} // namespace zel
