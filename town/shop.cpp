/*
 * Applies shop trades to a profile's money using the catalogue price of a named card. Every change
 * goes through AddMoney, which sums in long long and clamps to the 32-bit range.
 */
#include "town/shop.h"

#include <algorithm>
#include <limits>

namespace zel {

bool CanSaveBook(int deckCount, int inventoryCount, std::int32_t money) {
    // Saving needs exactly kDeckSize cards. Money below zero, which a purchase beyond the funds
    // leaves, blocks the save.
    return deckCount == kDeckSize && inventoryCount <= kInventoryMaxNames && money >= 0;
}

std::int32_t AddMoney(std::int32_t money, long long amount) {
    const long long total = static_cast<long long>(money) + amount;
    return static_cast<std::int32_t>(std::clamp<long long>(total, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

bool BuyCard(TProfile& profile, const TCardCatalogue& catalogue, const std::string& name) {
    // An unknown name returns false before the money is touched.
    const TSvoystvaKart* card = FindCard(catalogue, name);
    if (!card) {
        return false;
    }
    profile.Money = AddMoney(profile.Money, -static_cast<long long>(card->Price));
    return true;
}

bool SellCard(TProfile& profile, const TCardCatalogue& catalogue, const std::string& name) {
    const TSvoystvaKart* card = FindCard(catalogue, name);
    if (!card) {
        return false;
    }
    profile.Money = AddMoney(profile.Money, card->Price);
    return true;
}

} // namespace zel
