/*
 * Settles both casino games: each play checks the bet, draws from the given generator and returns
 * the new money. Wins go through AddWinnings, which sums in long long and stops at the 32-bit
 * maximum.
 */
#include "town/casino.h"

#include <algorithm>
#include <limits>

namespace zel {

long long CasinoWinnings(long long bet) {
    return bet * kCasinoPayout;
}

std::int32_t AddWinnings(std::int32_t money, int bet) {
    const long long total = static_cast<long long>(money) + CasinoWinnings(bet);
    return static_cast<std::int32_t>(std::min<long long>(total, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t PlayLottery(std::int32_t money, int bet, Random& rng) {
    if (bet < 1 || bet > money) {
        return money;
    }
    if (RandomInt(rng, 0, kLotteryOdds - 1) == kLotteryWinningNumber) {
        return AddWinnings(money, bet);
    }
    return money - bet;
}

std::int32_t PlayRange(std::int32_t money, int bet, Random& rng) {
    if (bet < 1 || bet > money) {
        return money;
    }
    const int r = RandomInt(rng, 0, bet - 1);
    // With bet 1 the only draw is 0, so the money stays as it was.
    return r == 1 ? AddWinnings(money, bet) : money - r;
}

} // namespace zel
