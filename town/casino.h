#pragma once
// The casino's two games of chance, written once: the screen only shows their figures and
// passes the bets. A win pays ten times the bet.

#include "core/random.h"

#include <cstdint>

namespace zel {

inline constexpr int kCasinoPayout = 10;
// The first game draws one number of fifteen; this one wins.
inline constexpr int kLotteryOdds = 15;
inline constexpr int kLotteryWinningNumber = 5;
// Bets stop here, so that the payout of the largest bet still fits the money field.
inline constexpr int kMaxBet = 10000000;

// What a bet would win, as the captions show it.
long long CasinoWinnings(long long bet);

// Money after a win: ten times the bet added, stopping at the top of the 32-bit field.
std::int32_t AddWinnings(std::int32_t money, int bet);

// "Попробовать" of the first game: one chance in fifteen to win; a loss costs the bet. A bet
// outside 1..money changes nothing and draws nothing.
std::int32_t PlayLottery(std::int32_t money, int bet, Random& rng);

// "Попробовать" of the second game: a number r of 0..bet-1 is drawn; r = 1 wins, any other r
// costs r. A bet outside 1..money changes nothing and draws nothing.
std::int32_t PlayRange(std::int32_t money, int bet, Random& rng);

} // namespace zel
