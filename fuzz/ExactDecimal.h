#pragma once
// The exact value a number text stands for, read digit by digit without floating point: the
// oracle the conversions are held to. The shape is the one TextToFloat documents: blanks,
// [sign] digits [separator digits] [E [sign] digits], blanks, at least one mantissa digit.

#include <cstdint>
#include <optional>
#include <string>

namespace scholing {

struct ExactDecimal {
    bool negative = false;
    std::string digits;         // without leading and trailing zeros; empty for zero
    std::int64_t exponent = 0;  // value = digits x 10^exponent; far beyond any double it saturates

    bool IsZero() const { return digits.empty(); }
    // 10^(order-1) <= |value| < 10^order; 0 for zero.
    std::int64_t Order() const { return IsZero() ? 0 : static_cast<std::int64_t>(digits.size()) + exponent; }
    bool operator==(const ExactDecimal&) const = default;
};

std::optional<ExactDecimal> ReadExactDecimal(const std::string& text, char decimalSeparator);

// |value| x 10^scale split into its whole part and the digits after the point (no trailing
// zeros); nothing when the whole part has more than 30 digits.
struct ScaledMagnitude {
    __int128 whole = 0;
    std::string fraction;

    // The nearest whole number; ties and near-ties, where a correct binary rounding may land on
    // either side, are reported instead of decided.
    __int128 Nearest() const { return fraction.empty() || fraction[0] < '5' ? whole : whole + 1; }
    bool NearHalf() const;
};
std::optional<ScaledMagnitude> Scaled(const ExactDecimal& value, int scale);

}  // namespace scholing
