#include "base/Currency.h"

#include <cmath>
#include <limits>

#include "base/Errors.h"

namespace scholing {

namespace {

[[noreturn]] void ThrowOverflow()
{
    throw IntegerOverflowError("Bedrag buiten het bereik van een geldbedrag");
}

}  // namespace

Currency Currency::FromEuros(std::int64_t euros)
{
    std::int64_t count = 0;
    if (__builtin_mul_overflow(euros, CountsPerEuro, &count)) ThrowOverflow();
    return Currency(count);
}

Currency Currency::FromDouble(double euros)
{
    // The product is formed in double precision, as the stored value is a double; rounding
    // to nearest with ties to even is the default rounding mode, which nearbyint follows.
    const double scaled = std::nearbyint(euros * static_cast<double>(CountsPerEuro));
    // 2^63 is exact in double; anything at or above it (or NaN) does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled >= -limit && scaled < limit)) ThrowOverflow();
    return Currency(static_cast<std::int64_t>(scaled));
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(count_, other.count_, &sum)) ThrowOverflow();
    return Currency(sum);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(count_, other.count_, &difference)) ThrowOverflow();
    return Currency(difference);
}

Currency Currency::operator-() const
{
    if (count_ == std::numeric_limits<std::int64_t>::min()) ThrowOverflow();
    return Currency(-count_);
}

}  // namespace scholing
