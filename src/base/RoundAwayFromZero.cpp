#include "base/RoundAwayFromZero.h"

#include <cmath>

#include "base/Errors.h"

namespace scholing {

std::int64_t RoundAwayFromZero(long double x)
{
    const long double whole = std::trunc(x);
    long double result = whole;
    if (x - whole != 0.0L) result = x >= 0.0L ? whole + 1.0L : whole - 1.0L;
    // -2^63 and 2^63 are exact in extended precision; NaN fails both tests.
    constexpr long double limit = 9223372036854775808.0L;
    if (!(result >= -limit && result < limit)) {
        throw IntegerOverflowError("Geheel getal buiten het bereik");
    }
    return static_cast<std::int64_t>(result);
}

}  // namespace scholing
