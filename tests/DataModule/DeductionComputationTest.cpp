/*
 * Feeds ComputeDeduction plain input structs and compares the result with fixed figures, without a
 * household database or data module. One table of cases covers threshold, maximum and
 * reimbursements. The share tests build their input with WithoutThreshold, which makes the total
 * equal to cat1, so that rounding, precision and range can be checked on exact counts. The last
 * test pins the wording of the information text.
 */
#include "DataModule/DeductionComputation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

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

TEST(DeductionComputationTest, TheThresholdAndTheMaximumFollowTheDoubleThresholdAnswer)
{
    const std::optional<double> none;
    // In the expected columns studieDrempel is the threshold that applies, while drempel is the
    // gross sum of cat1, cat2, cat5 and cat4 before anything comes off. vergoeding is cat6 plus
    // cat7.
    const struct {
        const char* what;
        double cat1, cat2, cat5, cat4, cat6, cat7;
        const char* dubbeleDrempel;
        std::optional<double> studieDrempel;
        double vergoeding, drempel, totaal;
    } cases[] = {
        {"single threshold", 2000, 0, 0, 0, 0, 0, "N", 500, 0, 2000, 1500},
        {"double threshold", 2000, 0, 0, 1000, 0, 0, "J", 1000, 0, 3000, 2000},
        {"unanswered: no threshold and no maximum", 40000, 0, 0, 0, 0, 0, "", none, 0, 40000, 40000},
        {"an answer neither J nor N counts as none", 40000, 0, 0, 0, 0, 0, "j", none, 0, 40000, 40000},
        {"below the single threshold", 300, 0, 0, 0, 0, 0, "N", 500, 0, 300, 0},
        {"below the double threshold", 800, 0, 0, 0, 0, 0, "J", 1000, 0, 800, 0},
        {"reimbursements of both come off", 3000, 0, 0, 1000, 400, 100, "N", 500, 500, 4000, 3000},
        {"exactly at the single maximum", 15500, 0, 0, 0, 0, 0, "N", 500, 0, 15500, 15000},
        {"above the single maximum", 20000, 0, 0, 0, 0, 0, "N", 500, 0, 20000, 15000},
        {"the standard period counts on top of the maximum", 20000, 3000, 0, 0, 0, 0, "N", 500, 0, 23000, 18000},
        {"above the double maximum, the partner's standard period on top", 25000, 0, 1000, 10000, 0, 2000, "J",
         1000, 2000, 36000, 31000},
        {"a standard period below minus the maximum leaves nothing", 30000, -20000, 0, 0, 0, 0, "N", 500, 0,
         10000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeductionInputs inputs;
        inputs.cat1 = Euros(c.cat1);
        inputs.cat2 = Euros(c.cat2);
        inputs.cat5 = Euros(c.cat5);
        inputs.cat4 = Euros(c.cat4);
        inputs.cat6 = Euros(c.cat6);
        inputs.cat7 = Euros(c.cat7);
        inputs.dubbeleDrempel = c.dubbeleDrempel;
        // The double maximum case, traced: cat1 and cat4 give 35000, less 2000 reimbursed and the
        // 1000 threshold is 32000, held at 30000; cat5 then adds 1000, so totaal is 31000. The
        // threshold comes off before the maximum is applied, which is why 15500 with a single
        // threshold still yields the full 15000.
        const DeductionResult result = ComputeDeduction(inputs);
        // Without a J or N answer the threshold must be absent, not an amount of zero.
        EXPECT_EQ(result.studieDrempel, c.studieDrempel ? std::optional(Euros(*c.studieDrempel)) : std::nullopt);
        EXPECT_EQ(result.vergoeding, Euros(c.vergoeding));
        EXPECT_EQ(result.drempel, Euros(c.drempel));
        EXPECT_EQ(result.totaal, Euros(c.totaal));
    }
}

TEST(DeductionComputationTest, SharesRoundToTheNearestCountHalvesToEven)
{
    struct ShareCase {
        std::int64_t total;  // counts
        double percent;
        std::int64_t deelBelpl;
        std::int64_t deelPartner;
    };
    // Each share is rounded on its own, not taken as the total less the other: 5 counts at 50
    // percent give 2 and 2, one count short of the total.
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
    // The share percentage is zero here, so the taxpayer's share must give back the odd total to
    // the last count.
    const DeductionResult result = ComputeDeduction(WithoutThreshold(Counts(total), Currency()));
    EXPECT_EQ(result.deelBelpl, Counts(total));
    EXPECT_EQ(result.deelPartner, Counts(0));
}

// The percentage itself still fits a signed 64-bit count, whose lowest value is about -9.22e18, so
// the exception has to come from computing the shares.
TEST(DeductionComputationTest, ShareOutsideTheCurrencyRangeIsAnOverflow)
{
    // No lower bound on the percentage: a huge negative one drives the taxpayer's share out of range.
    EXPECT_THROW(ComputeDeduction(WithoutThreshold(Euros(1000000), Counts(-9000000000000000000))),
                 IntegerOverflowError);
}

TEST(DeductionComputationTest, InfoTextShowsThresholdAndMaximum)
{
    // The comparison is literal: the runs of spaces before the amounts and the single line break
    // are part of the expected text. The amounts are those of the single threshold.
    EXPECT_EQ(DeductionInfoText(FormatSettings{}), "Drempel normale studiekosten =     500\nMax studiekosten                      = 15000");
}

}  // namespace
}  // namespace scholing
