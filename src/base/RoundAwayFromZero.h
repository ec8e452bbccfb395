#pragma once

#include <cstdint>

namespace scholing {

// Whole-number rounding away from zero: a value with a fractional part goes to the next whole
// number away from zero (0.0001 -> 1, -3.2 -> -4); a whole value stays. Raises
// IntegerOverflowError when the result does not fit in a signed 64-bit integer.
std::int64_t RoundAwayFromZero(long double x);

}  // namespace scholing
