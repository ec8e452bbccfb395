/*
 * Nets the study expenses against reimbursements and threshold, caps the result and splits it
 * between taxpayer and partner. ComputeDeduction works on exact Currency values up to the total,
 * then goes to long double for the shares, which NearestCount rounds and checks for range.
 * DeductionInfoText reads the same constants as the calculation, so a changed amount shows in
 * both.
 */
#include "DataModule/DeductionComputation.h"

#include <cmath>

#include "base/Errors.h"
#include "base/NumberFormat.h"

namespace scholing {

namespace {

const Currency SingleThreshold = Currency::FromEuros(500);
const Currency DoubleThreshold = Currency::FromEuros(1000);
const Currency SingleMaximum = Currency::FromEuros(15000);
const Currency DoubleMaximum = Currency::FromEuros(30000);
constexpr long double FullShareCount = 1000000.0L;  // 100 percent

// The nearest count to value, halves to even (the default rounding mode).
Currency NearestCount(long double value)
{
    const long double rounded = std::nearbyintl(value);
    constexpr long double limit = 9223372036854775808.0L;  // 2^63, exact
    // Written as a negation so that NaN is refused too; 2^63 itself is excluded because
    // std::int64_t ends one below it.
    if (!(rounded >= -limit && rounded < limit)) {
        throw IntegerOverflowError("Bedrag buiten het bereik van een geldbedrag");
    }
    return Currency::FromCount(static_cast<std::int64_t>(rounded));
}

}  // namespace

DeductionResult ComputeDeduction(const DeductionInputs& in)
{
    // With any other answer both flags stay false: no threshold is subtracted and no maximum
    // applies.
    const bool doubleThreshold = in.dubbeleDrempel == "J";
    const bool singleThreshold = in.dubbeleDrempel == "N";

    DeductionResult out;
    if (doubleThreshold) out.studieDrempel = DoubleThreshold;
    if (singleThreshold) out.studieDrempel = SingleThreshold;
    out.vergoeding = in.cat6 + in.cat7;
    out.drempel = in.cat1 + in.cat2 + in.cat5 + in.cat4;

    Currency totaal = out.drempel - out.vergoeding - out.studieDrempel.value_or(Currency());
    if (totaal < Currency()) totaal = Currency();
    // Standard-study-period expenses count on top of the maximum.
    const Currency standardPeriod = in.cat2 + in.cat5;
    if (doubleThreshold && totaal > standardPeriod + DoubleMaximum) totaal = standardPeriod + DoubleMaximum;
    // With "N", 20000 in cat1 and 2000 in cat2, 21500 is left after the threshold and is cut to
    // 2000 + 15000 = 17000.
    if (singleThreshold && totaal > standardPeriod + SingleMaximum) totaal = standardPeriod + SingleMaximum;
    // Standard-period totals below minus the maximum would leave a negative deduction.
    if (totaal < Currency()) totaal = Currency();
    out.totaal = totaal;

    const long double t = static_cast<long double>(totaal.Count());
    const long double q = static_cast<long double>(in.aandeelPartner.Count());
    const long double x = (FullShareCount - q) / 100.0L;
    // A partner share of 25 percent is q = 250000, so x = 7500 and the taxpayer gets 0.75 of t.
    out.deelBelpl = NearestCount(t * x / 10000.0L);
    const long double y = q / 100.0L;
    out.deelPartner = NearestCount(t * y / 10000.0L);
    return out;
}

std::string DeductionInfoText(const FormatSettings& settings)
{
    return "Drempel normale studiekosten =     " + FormatFloat("#,0", SingleThreshold.ToEuros(), settings) + "\n" +
           "Max studiekosten                      = " + FormatGeneral(SingleMaximum.ToDouble(), settings);
}

}  // namespace scholing
