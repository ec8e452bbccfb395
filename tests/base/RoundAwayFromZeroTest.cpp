/*
 * Checks a rounding that moves every fraction, however small, to the next whole number away from
 * zero and leaves whole values alone. Results outside the 64-bit range, NaN and infinity raise
 * IntegerOverflowError.
 */
#include "base/RoundAwayFromZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/Errors.h"

namespace scholing {
namespace {

struct RoundCase {
    long double x;
    std::int64_t expected;
};

TEST(RoundAwayFromZeroTest, FractionsGoAwayFromZeroWholeValuesStay)
{
    // 4611686018427387904.5 is 2^62 plus a half and takes 64 significant bits, so this row relies
    // on a long double wider than a double's 53 bits.
    const RoundCase cases[] = {
        {1620.0L, 1620},  {670.67L, 671}, {330.33L, 331},  {0.0001L, 1},  {0.0L, 0},
        {-0.0L, 0},       {-3.2L, -4},    {-2.0L, -2},     {0.5L, 1},     {-0.5L, -1},
        {2.5L, 3},        {1e-30L, 1},    {4611686018427387904.5L, 4611686018427387905},
        {-9223372036854775807.5L, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundAwayFromZero(c.x), c.expected) << static_cast<double>(c.x);
    }
}

TEST(RoundAwayFromZeroTest, ResultOutsideSixtyFourBitsIsAnOverflow)
{
    // The range is lopsided: -2^63 is the smallest 64-bit integer, while +2^63 is one beyond the
    // largest.
    EXPECT_EQ(RoundAwayFromZero(-9223372036854775808.0L), INT64_MIN);
    EXPECT_THROW(RoundAwayFromZero(9223372036854775808.0L), IntegerOverflowError);
    // The whole part fits, the step away from zero leaves the range.
    EXPECT_THROW(RoundAwayFromZero(9223372036854775807.5L), IntegerOverflowError);
    EXPECT_THROW(RoundAwayFromZero(1e30L), IntegerOverflowError);
    EXPECT_THROW(RoundAwayFromZero(std::nanl("")), IntegerOverflowError);
    EXPECT_THROW(RoundAwayFromZero(HUGE_VALL), IntegerOverflowError);
}

}  // namespace
}  // namespace scholing
