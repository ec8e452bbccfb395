/*
 * Reads a decimal text into sign, digits and power of ten, then shifts that value by a power of
 * ten and splits it at the point. ReadExactDecimal strips outer zeros into the exponent, and
 * Scaled relies on that form to place the point from Order() alone. No step uses floating point,
 * so no digit is rounded.
 */
#include "ExactDecimal.h"

#include <algorithm>

namespace scholing {

namespace {

// Leaves room in 64 bits for one more digit: ten times this plus 9 still fits.
constexpr std::int64_t Saturation = 1'000'000'000'000'000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<ExactDecimal> ReadExactDecimal(const std::string& text, char decimalSeparator)
{
    std::size_t i = text.find_first_not_of(' ');
    // For all blanks npos + 1 wraps to 0; the check on i below returns before end is used.
    const std::size_t end = text.find_last_not_of(' ') + 1;
    if (i == std::string::npos) return std::nullopt;

    ExactDecimal value;
    if (text[i] == '+' || text[i] == '-') value.negative = text[i++] == '-';
    std::string mantissa;
    std::int64_t afterPoint = 0;
    bool point = false;
    for (; i < end && (IsDigit(text[i]) || (text[i] == decimalSeparator && !point)); ++i) {
        if (text[i] == decimalSeparator) {
            point = true;
        } else {
            mantissa += text[i];
            if (point) ++afterPoint;
        }
    }
    if (mantissa.empty()) return std::nullopt;

    std::int64_t power = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativePower = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) negativePower = text[i++] == '-';
        const std::size_t first = i;
        for (; i < end && IsDigit(text[i]); ++i) power = std::min(power * 10 + (text[i] - '0'), Saturation);
        if (i == first) return std::nullopt;
        if (negativePower) power = -power;
    }
    if (i != end) return std::nullopt;

    const auto lead = mantissa.find_first_not_of('0');
    // Zero keeps its sign, so "-0" stays negative.
    if (lead == std::string::npos) return ExactDecimal{value.negative, {}, 0};
    const auto last = mantissa.find_last_not_of('0');
    value.digits = mantissa.substr(lead, last - lead + 1);
    const std::int64_t trailingZeros = static_cast<std::int64_t>(mantissa.size() - 1 - last);
    // "12,50E3" gives digits "125" and exponent 3 - 2 + 1 = 2, so 12500.
    value.exponent = std::clamp(power - afterPoint + trailingZeros, -Saturation, Saturation);
    return value;
}

bool ScaledMagnitude::NearHalf() const
{
    // Padding makes text order numeric order: "5" becomes "500" and counts as near, "51" becomes
    // "510" and does not.
    std::string three = fraction.substr(0, 3);
    three.resize(3, '0');
    return three >= "490" && three <= "509";
}

std::optional<ScaledMagnitude> Scaled(const ExactDecimal& value, int scale)
{
    ScaledMagnitude scaled;
    if (value.IsZero()) return scaled;
    const std::int64_t order = value.Order() + scale;
    if (order > 30) return std::nullopt;
    const std::int64_t length = static_cast<std::int64_t>(value.digits.size());
    const std::int64_t wholeDigits = std::max<std::int64_t>(order, 0);
    // Places past the last digit are zeros: 125 x 10^2 at scale 0 has order 5 and gives 12500.
    for (std::int64_t k = 0; k < wholeDigits; ++k) scaled.whole = scaled.whole * 10 + (k < length ? value.digits[k] - '0' : 0);
    if (order < length) {
        // Zeros between the point and the first digit count, so that Nearest and NearHalf see
        // the fraction's true size; far below one they cannot matter.
        const std::int64_t zeros = std::min<std::int64_t>(std::max<std::int64_t>(-order, 0), 40);
        scaled.fraction = std::string(zeros, '0') + value.digits.substr(wholeDigits);
    }
    return scaled;
}

}  // namespace scholing
