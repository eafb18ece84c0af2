#pragma once
// The shop's trade and the limits a saved deck and inventory must keep, shared by the spellbook
// and the home screen.

#include "battle/cards.h"
#include "battle/records.h"

#include <cstdint>
#include <string>

namespace zel {

// A deck of exactly 20, at most 29 inventory names, money not negative.
bool CanSaveBook(int deckCount, int inventoryCount, std::int32_t money);

// Money plus a price, held within the 32-bit field.
std::int32_t AddMoney(std::int32_t money, long long amount);

// Buying takes the card's price; a name the catalogue lacks costs and gives nothing (false).
bool BuyCard(TProfile& profile, const TCardCatalogue& catalogue, const std::string& name);

// Selling gives the card's price back; a name the catalogue lacks is kept (false).
bool SellCard(TProfile& profile, const TCardCatalogue& catalogue, const std::string& name);

} // namespace zel
