#include "DataModule/DeductionComputation.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "DataModule/DataModuleFixture.h"
#include "base/Errors.h"

namespace scholing {
namespace {

Currency Counts(std::int64_t count)
{
    return Currency::FromCount(count);
}

// Neither "J" nor "N": no threshold and no maximum, so the total is CAT1 as it stands.
DeductionInputs WithoutThreshold(Currency total, Currency share)
{
    DeductionInputs inputs;
    inputs.cat1 = total;
    inputs.aandeelPartner = share;
    return inputs;
}

TEST(DeductionComputationTest, SharesRoundToTheNearestCountHalvesToEven)
{
    struct ShareCase {
        std::int64_t total;  // counts
        double percent;
        std::int64_t deelBelpl;
        std::int64_t deelPartner;
    };
    const ShareCase cases[] = {
        {1, 50, 0, 0},            // 0.5 and 0.5
        {3, 50, 2, 2},            // 1.5 and 1.5: together one count more than the total
        {5, 50, 2, 2},            // 2.5 and 2.5
        {7, 50, 4, 4},            // 3.5 and 3.5
        {10010000, 33, 6706700, 3303300},
        {1, 0.01, 1, 0},          // 0.9999 and 0.0001
        {20, -10, 22, -2},        // a negative share takes the other share above the total
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.percent));
        const DeductionResult result = ComputeDeduction(WithoutThreshold(Counts(c.total), Euros(c.percent)));
        EXPECT_EQ(result.totaal, Counts(c.total));
        EXPECT_EQ(result.deelBelpl, Counts(c.deelBelpl));
        EXPECT_EQ(result.deelPartner, Counts(c.deelPartner));
    }
}

TEST(DeductionComputationTest, SharesKeepSixtyFourBitsOfPrecision)
{
    // total x 10,000 needs more than the 53 bits of a double; with 64 bits the share is exact.
    const std::int64_t total = (std::int64_t{1} << 50) + 1;
    const DeductionResult result = ComputeDeduction(WithoutThreshold(Counts(total), Currency()));
    EXPECT_EQ(result.deelBelpl, Counts(total));
    EXPECT_EQ(result.deelPartner, Counts(0));
}

TEST(DeductionComputationTest, ShareOutsideTheCurrencyRangeIsAnOverflow)
{
    // No lower bound on the percentage: a huge negative one drives the taxpayer's share out of range.
    EXPECT_THROW(ComputeDeduction(WithoutThreshold(Euros(1000000), Counts(-9000000000000000000))),
                 IntegerOverflowError);
}

TEST(DeductionComputationTest, InfoTextShowsThresholdAndMaximum)
{
    EXPECT_EQ(DeductionInfoText(FormatSettings{}), "Drempel normale studiekosten =     500\nMax studiekosten                      = 15000");
}

}  // namespace
}  // namespace scholing
