// Money: Currency from counts, whole euros and stored floats, and its sums, differences and
// negation, one after the other on one amount, held to exact 128-bit arithmetic.
//
// Properties: every result is the exact one, or IntegerOverflowError exactly when the exact
// one leaves the 64-bit count, never a wrapped value; a stored float reads as the count
// nearest to it (within the rounding of the product in double precision) or raises when it
// has none; a count within 2^50 survives the trip through the stored float unchanged, and
// its long double euros are the count.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "Property.h"
#include "base/Currency.h"
#include "base/Errors.h"

namespace scholing {

namespace {

constexpr __int128 MinCount = std::numeric_limits<std::int64_t>::min();
constexpr __int128 MaxCount = std::numeric_limits<std::int64_t>::max();

std::string Describe(const char* operation, __int128 a, long double b)
{
    return std::string(operation) + " " + std::to_string(static_cast<long long>(a)) + " " + std::to_string(b);
}

// The operation gives exactly `expected`, or raises the overflow when that leaves the count.
bool Matches(const std::function<Currency()>& operation, __int128 expected, Currency& result)
{
    const bool fits = expected >= MinCount && expected <= MaxCount;
    try {
        result = operation();
        return fits && result.Count() == expected;
    } catch (const IntegerOverflowError&) {
        return !fits;
    }
}

void CheckFromDouble(double euros)
{
    const std::string what = Describe("FromDouble", 0, euros);
    // 53 bits times the 14 of 10,000 fit the 64 of a long double: the product is exact.
    const long double product = static_cast<long double>(euros) * 10000.0L;
    const long double margin = 0x1p12L;
    try {
        const Currency money = Currency::FromDouble(euros);
        Require(std::isfinite(euros) && std::fabs(product) < 0x1p63L + margin, "FromDouble takes a float beyond money", what);
        const long double off = std::fabs(static_cast<long double>(money.Count()) - product);
        Require(off <= 0.5L + std::fabs(product) * 0x1p-53L, "FromDouble is not the nearest count", what);
    } catch (const IntegerOverflowError&) {
        Require(!std::isfinite(euros) || std::fabs(product) > 0x1p63L - margin, "FromDouble refuses a float money can hold", what);
    }
}

void CheckTripThroughFloat(Currency money)
{
    const std::int64_t count = money.Count();
    const std::string what = Describe("ToDouble", count, 0);
    if (count >= -(std::int64_t{1} << 50) && count <= (std::int64_t{1} << 50)) {
        Require(Currency::FromDouble(money.ToDouble()) == money, "a count does not survive the stored float", what);
    }
    // A long double holds a count whole, its quotient by 10,000 to within a count.
    const long double off = std::fabs(money.ToEuros() * 10000.0L - static_cast<long double>(count));
    const bool small = count >= -(std::int64_t{1} << 53) && count <= (std::int64_t{1} << 53);
    Require(off <= (small ? 0.5L : 1.0L), "ToEuros is not the count in euros", what);
}

}  // namespace

}  // namespace scholing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using scholing::Currency;
    using scholing::Describe;
    using scholing::Require;
    FuzzedDataProvider input(data, size);
    Currency amount = Currency::FromCount(input.ConsumeIntegral<std::int64_t>());
    while (input.remaining_bytes() > 0) {
        const int operation = input.ConsumeIntegralInRange(0, 5);
        const std::int64_t operand = input.ConsumeIntegral<std::int64_t>();
        const __int128 count = amount.Count();
        Currency result = amount;
        switch (operation) {
        case 0:
            Require(scholing::Matches([&] { return Currency::FromEuros(operand); }, __int128{operand} * 10000, result),
                    "FromEuros is not exact", Describe("FromEuros", operand, 0));
            break;
        case 1:
            scholing::CheckFromDouble(std::bit_cast<double>(operand));
            break;
        case 2:
            Require(scholing::Matches([&] { return amount + Currency::FromCount(operand); }, count + operand, result),
                    "a sum is not exact", Describe("+", count, static_cast<long double>(operand)));
            break;
        case 3:
            Require(scholing::Matches([&] { return amount - Currency::FromCount(operand); }, count - operand, result),
                    "a difference is not exact", Describe("-", count, static_cast<long double>(operand)));
            break;
        case 4:
            Require(scholing::Matches([&] { return -amount; }, -count, result), "a negation is not exact", Describe("neg", count, 0));
            break;
        case 5:
            scholing::CheckTripThroughFloat(amount);
            break;
        }
        amount = result;
    }
    return 0;
}
