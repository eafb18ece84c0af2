/*
 * Sells one base-stat point at its kSchoolPrices entry; an index outside the table, or money below
 * the price, returns false and changes nothing.
 */
#include "town/school.h"

namespace zel {

bool BuySchoolPoint(TProfile& profile, int stat) {
    if (stat < 0 || stat >= static_cast<int>(kSchoolPrices.size())) {
        return false;
    }
    const int price = kSchoolPrices[static_cast<std::size_t>(stat)];
    if (profile.Money < price) {
        return false;
    }
    profile.Money -= price;
    profile.BaseStats[stat] += 1;
    return true;
}

} // namespace zel
