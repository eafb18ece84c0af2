#pragma once
// The school's price list and its one trade: money for one point of a base stat.

#include "battle/records.h"

#include <array>

namespace zel {

// Price of one point of each base stat, in stat order.
inline constexpr std::array<int, 18> kSchoolPrices = {10, 20, 20, 20, 20, 20, 3,  30, 30,
                                                      30, 30, 30, 30, 50, 5,  15, 10, 50};

// Buys one point of `stat` (0..17) when the money covers its price; false changes nothing.
bool BuySchoolPoint(TProfile& profile, int stat);

} // namespace zel
