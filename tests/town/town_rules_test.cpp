// The town's rules without any screen: the casino's odds and payout, every school price, the
// shop's trade, and the limits a saved deck and inventory keep.

#include "town/casino.h"
#include "town/school.h"
#include "town/shop.h"

#include <gtest/gtest.h>

#include <limits>

namespace zel {
namespace {

TEST(Casino, TheFirstGameWinsOneDrawInFifteenAndPaysTenTimesTheBet) {
    Random rng(3);
    int wins = 0;
    constexpr int kPlays = 150000;
    // With 100 money and a bet of 7, every play ends at either 170 (plus 70, ten times the bet) or
    // 93 (minus the bet).
    for (int i = 0; i < kPlays; ++i) {
        const std::int32_t after = PlayLottery(100, 7, rng);
        ASSERT_TRUE(after == 170 || after == 93) << after;
        wins += after == 170 ? 1 : 0;
    }
    // Over 150000 plays, 1/15 predicts about 10000 wins; the measured rate must fall within 0.003
    // of 0.0667.
    EXPECT_NEAR(static_cast<double>(wins) / kPlays, 1.0 / 15, 0.003);
}

TEST(Casino, TheSecondGameWinsOnOneAndOtherwiseCostsTheDraw) {
    Random rng(5);
    std::array<int, 4> seen{};
    // Each of the 4000 draws must land on one of four outcomes. An even split gives about 1000
    // each, so more than 800 of every kind shows that all four occur.
    for (int i = 0; i < 4000; ++i) {
        const std::int32_t after = PlayRange(50, 4, rng);
        // r = 0 costs nothing, r = 1 wins 40, r = 2 or 3 cost 2 or 3
        ASSERT_TRUE(after == 50 || after == 90 || after == 48 || after == 47) << after;
        ++seen[after == 50 ? 0 : after == 90 ? 1 : after == 48 ? 2 : 3];
    }
    for (int n : seen) {
        EXPECT_GT(n, 800);
    }
}

TEST(Casino, BetsOutsideOneToTheMoneyChangeNothingAndDrawNothing) {
    struct Case {
        std::int32_t money;
        int bet;
    };
    // The refused cases are a bet of zero, a negative bet, a bet above the money, and money of 0
    // or below. Each case starts from the same seed.
    for (const Case c : {Case{10, 0}, Case{10, -3}, Case{10, 11}, Case{0, 1}, Case{-1, 1}}) {
        Random rng(9);
        const Random before = rng;
        EXPECT_EQ(PlayLottery(c.money, c.bet, rng), c.money);
        EXPECT_EQ(PlayRange(c.money, c.bet, rng), c.money);
        // The generator is compared with a copy taken before the calls, so a refused bet must not
        // consume even one draw.
        EXPECT_EQ(rng, before) << c.money << " " << c.bet;
    }
}

TEST(Casino, WinningsStopAtTheTopOfTheMoneyField) {
    constexpr auto kTop = std::numeric_limits<std::int32_t>::max();
    // Adding winnings saturates at the largest 32-bit value instead of wrapping.
    EXPECT_EQ(AddWinnings(kTop - 5, kMaxBet), kTop);
    EXPECT_EQ(AddWinnings(0, kMaxBet), 10 * kMaxBet);
    EXPECT_EQ(CasinoWinnings(kMaxBet), 100000000LL);
}

TEST(School, EveryStatCostsItsPriceAndMoneyBelowThePriceBuysNothing) {
    // The price of each of the 18 stat indices, in index order.
    const std::array<int, 18> expected = {10, 20, 20, 20, 20, 20, 3, 30, 30, 30, 30, 30, 30, 50, 5, 15, 10, 50};
    for (int stat = 0; stat < 18; ++stat) {
        const int price = expected[static_cast<std::size_t>(stat)];
        TProfile p;
        p.Money = price;
        // Money equal to the price buys exactly one point and leaves 0. With 0 left, or with one
        // less than the price, a second purchase fails and changes neither money nor the stat.
        EXPECT_TRUE(BuySchoolPoint(p, stat)) << stat;
        EXPECT_EQ(p.Money, 0);
        EXPECT_EQ(p.BaseStats[stat], 1);
        EXPECT_FALSE(BuySchoolPoint(p, stat));
        EXPECT_EQ(p.BaseStats[stat], 1);
        p.Money = price - 1;
        EXPECT_FALSE(BuySchoolPoint(p, stat));
        EXPECT_EQ(p.Money, price - 1);
    }
    TProfile p;
    p.Money = 1000;
    // Indices just outside 0..17 are refused even with plenty of money, and the money is
    // untouched.
    EXPECT_FALSE(BuySchoolPoint(p, 18));
    EXPECT_FALSE(BuySchoolPoint(p, -1));
    EXPECT_EQ(p.Money, 1000);
}

TEST(Shop, SaveLimitsAtTwentyCardsTwentyNineNamesAndMoneyZero) {
    struct Case {
        int deck;
        int inventory;
        std::int32_t money;
        bool allowed;
    };
    // A save needs exactly 20 cards in the deck, at most 29 inventory names and money of at least
    // zero; 30 names, 19 or 21 cards, or money of -1 are each refused.
    for (const Case c : {Case{20, 0, 0, true}, Case{20, 29, 0, true}, Case{20, 30, 0, false}, Case{19, 0, 5, false},
                         Case{21, 0, 5, false}, Case{20, 0, -1, false}, Case{20, 29, 1000, true}}) {
        EXPECT_EQ(CanSaveBook(c.deck, c.inventory, c.money), c.allowed)
            << c.deck << " " << c.inventory << " " << c.money;
    }
}

TEST(Shop, BuyingAndSellingMoveThePriceAndStayWithinTheMoneyField) {
    TCardCatalogue catalogue;
    catalogue[0].Name = "Ogon";
    catalogue[0].Price = 40;
    TProfile p;
    p.Money = 30;
    EXPECT_TRUE(BuyCard(p, catalogue, "Ogon"));
    EXPECT_EQ(p.Money, -10); // the shop lets money go below zero; the save refuses it
    EXPECT_TRUE(SellCard(p, catalogue, "Ogon"));
    EXPECT_EQ(p.Money, 30);
    EXPECT_FALSE(BuyCard(p, catalogue, "ogon")); // names match exactly
    EXPECT_FALSE(SellCard(p, catalogue, "Nothing"));
    EXPECT_EQ(p.Money, 30);

    // Selling for 40 at 10 below the top clamps to the largest 32-bit value. Buying at 10 above
    // the bottom clamps to the smallest, so neither direction wraps.
    p.Money = std::numeric_limits<std::int32_t>::max() - 10;
    EXPECT_TRUE(SellCard(p, catalogue, "Ogon"));
    EXPECT_EQ(p.Money, std::numeric_limits<std::int32_t>::max());
    p.Money = std::numeric_limits<std::int32_t>::min() + 10;
    EXPECT_TRUE(BuyCard(p, catalogue, "Ogon"));
    EXPECT_EQ(p.Money, std::numeric_limits<std::int32_t>::min());
}

} // namespace
} // namespace zel
