/*
 * Pins down a money type that keeps whole ten-thousandths of a euro in a 64-bit count. Conversion
 * from a double rounds to the nearest count, arithmetic works on the counts and is exact, and a
 * result that does not fit raises IntegerOverflowError. Expected values are mostly given as
 * counts, so that no rounding of a double can hide a difference.
 */
#include "base/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Errors.h"

namespace scholing {
namespace {

struct FromDoubleCase {
    double euros;
    std::int64_t count;
};

TEST(CurrencyTest, ReadsStoredFloatsRoundingHalvesToEven)
{
    const FromDoubleCase cases[] = {
        {12.34567, 123457},
        {0.0001, 1},
        {0.0, 0},
        {-12.34567, -123457},
        {0.00005, 0},    // half a count: to the even neighbour 0
        {0.00025, 2},    // 2.5 counts: to 2
        {-0.00025, -2},
        {15000.0, 150000000},
        {670.67, 6706700},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Currency::FromDouble(c.euros).Count(), c.count) << c.euros;
    }
}

TEST(CurrencyTest, WritesCountDividedByTenThousand)
{
    EXPECT_DOUBLE_EQ(Currency::FromCount(123457).ToDouble(), 12.3457);
    EXPECT_DOUBLE_EQ(Currency::FromCount(-5).ToDouble(), -0.0005);
    // A stored value read back gives the same count.
    for (std::int64_t count : {1LL, 123457LL, 6706700LL, -33033LL, 999999999999LL}) {
        // Most such amounts, like -3.3033 euros for -33033 counts, have no exact double; the
        // rounding in FromDouble recovers the count.
        EXPECT_EQ(Currency::FromDouble(Currency::FromCount(count).ToDouble()).Count(), count);
    }
}

TEST(CurrencyTest, SumsAndDifferencesAreExact)
{
    // 0.1 + 0.2 is not 0.3 in floating point; in counts it is.
    EXPECT_EQ(Currency::FromDouble(0.1) + Currency::FromDouble(0.2), Currency::FromDouble(0.3));
    // 3500 - 300 - 500 leaves 2700 euros, which is 27000000 counts.
    EXPECT_EQ((Currency::FromEuros(3500) - Currency::FromEuros(300) - Currency::FromEuros(500)).Count(), 27000000);
    EXPECT_LT(Currency::FromCount(-1), Currency());
    EXPECT_EQ(-Currency::FromEuros(2), Currency::FromEuros(-2));
}

TEST(CurrencyTest, OverflowRaisesInsteadOfWrapping)
{
    const auto max = Currency::FromCount(std::numeric_limits<std::int64_t>::max());
    const auto min = Currency::FromCount(std::numeric_limits<std::int64_t>::min());
    const auto one = Currency::FromCount(1);
    EXPECT_THROW(max + one, IntegerOverflowError);
    EXPECT_THROW(min - one, IntegerOverflowError);
    // The 64-bit range has one more negative value than positive ones, so the minimum has no
    // positive counterpart.
    EXPECT_THROW(-min, IntegerOverflowError);
    EXPECT_THROW(Currency::FromEuros(std::numeric_limits<std::int64_t>::max() / 1000), IntegerOverflowError);
    // 1e15 euros would be 1e19 counts, above the maximum of about 9.22e18; the 9e14 euros below
    // make 9e18 and still fit.
    EXPECT_THROW(Currency::FromDouble(1e15), IntegerOverflowError);
    EXPECT_THROW(Currency::FromDouble(-1e15), IntegerOverflowError);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), IntegerOverflowError);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), IntegerOverflowError);
    EXPECT_NO_THROW(Currency::FromDouble(9e14));
}

}  // namespace
}  // namespace scholing
