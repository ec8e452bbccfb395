/*
 * Turns numbers into text and back under the caller's FormatSettings. FormatFloat reads its
 * pattern, then rounds, pads, groups and signs the digits, and hands values beyond 64 bits to
 * FormatGeneral. TextToFloat and TextToInt must consume the whole trimmed text and otherwise
 * return false with the output untouched; StrToFloat and StrToInt wrap them and raise instead.
 * FormatGeneral and TextToFloat both allow for the C library's current decimal point, which need
 * not be the one in the settings.
 */
#include "base/NumberFormat.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Errors.h"

namespace scholing {

namespace {

struct WholePattern {
    int requiredDigits = 0;
    bool thousands = false;
};

// Counts zeros and notes a comma, wherever they stand: "#,0" gives requiredDigits 1 and thousands
// true.
WholePattern ParseWholePattern(const std::string& pattern)
{
    WholePattern parsed;
    for (char c : pattern) {
        if (c == '0') {
            ++parsed.requiredDigits;
        } else if (c == ',') {
            parsed.thousands = true;
        } else if (c != '#') {
            throw Error("Niet ondersteund getalformaat: " + pattern);
        }
    }
    return parsed;
}

std::string GroupThousands(const std::string& digits, char separator)
{
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in where a multiple of three digits is still to come: for "1234567" at
        // i = 1 and i = 4, where n - i is 6 and 3. The test on i keeps "123" from starting with
        // one.
        if (i > 0 && (n - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string TrimSpaces(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string FormatFloat(const std::string& pattern, long double value, const FormatSettings& settings)
{
    const WholePattern parsed = ParseWholePattern(pattern);
    const long double rounded = std::round(value);
    constexpr long double limit = 9223372036854775808.0L;
    // NaN fails both comparisons, so the negation sends it away too, before a cast that would be
    // undefined for it. The strict lower bound excludes -2^63, whose negation below would
    // overflow.
    if (!(rounded > -limit && rounded < limit)) return FormatGeneral(static_cast<double>(value), settings);

    const std::int64_t whole = static_cast<std::int64_t>(rounded);
    // Zero starts as no digits at all, so that the padding alone decides whether it shows.
    std::string digits = whole == 0 ? std::string() : std::to_string(whole < 0 ? -whole : whole);
    if (digits.size() < static_cast<std::size_t>(parsed.requiredDigits)) {
        digits.insert(0, parsed.requiredDigits - digits.size(), '0');
    }
    // Grouping comes after padding, so "0,000" shows 5 as "0.005", and before the sign, which
    // would otherwise count as a digit and turn -123 into "-.123".
    if (parsed.thousands) digits = GroupThousands(digits, settings.thousandSeparator);
    // A value that rounds to zero carries no sign.
    if (whole < 0) digits.insert(digits.begin(), '-');
    return digits;
}

std::string FormatGeneral(double value, const FormatSettings& settings)
{
    // "%.15g" is what to_chars gives for general with 15 digits, without its tables in the DLL.
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text(buffer, static_cast<std::size_t>(length));
    // The C library writes the C locale's decimal point, which a host may have changed.
    if (const char* point = std::localeconv()->decimal_point; *point && *point != '.') {
        if (const auto at = text.find(*point); at != std::string::npos) text[at] = '.';
    }

    std::string mantissa = text;
    std::string exponent;
    if (const auto e = text.find('e'); e != std::string::npos) {
        mantissa = text.substr(0, e);
        // Reading the exponent as a number drops its plus sign and leading zeros: "1e-05" ends up
        // as "1E-5".
        const int power = std::stoi(text.substr(e + 1));
        exponent = "E" + std::to_string(power);
    }
    if (const auto point = mantissa.find('.'); point != std::string::npos) {
        mantissa[point] = settings.decimalSeparator;
    }
    return mantissa + exponent;
}

bool TextToFloat(const std::string& text, double& value, const FormatSettings& settings)
{
    const std::string trimmed = TrimSpaces(text);
    const char decimal = settings.decimalSeparator;

    // Rewrite into the one form strtod reads alike in every locale, checking the shape on the
    // way:
    // [sign] digits [decimal digits] [E [sign] digits], at least one mantissa digit.
    std::string normal;
    std::size_t i = 0;
    bool negative = false;
    // The sign stays out of normal and is applied to the parsed result at the end.
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) negative = trimmed[i++] == '-';
    bool mantissaDigit = false;
    bool seenDecimal = false;
    for (; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c >= '0' && c <= '9') {
            normal += c;
            mantissaDigit = true;
        } else if (c == decimal && !seenDecimal) {
            // strtod expects the decimal point of the locale in force, so that one replaces the
            // separator from the settings.
            normal += std::localeconv()->decimal_point;
            seenDecimal = true;
        } else {
            break;
        }
    }
    if (!mantissaDigit) return false;
    if (i < trimmed.size() && (trimmed[i] == 'E' || trimmed[i] == 'e')) {
        normal += 'e';
        ++i;
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) normal += trimmed[i++];
        bool exponentDigit = false;
        for (; i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9'; ++i) {
            normal += trimmed[i];
            exponentDigit = true;
        }
        if (!exponentDigit) return false;
    }
    // Leftover characters refuse the text, thousands separators included: with ',' as decimal,
    // "1.234,5" stops at the point.
    if (i != trimmed.size()) return false;

    // Out of range is refused, as from_chars refuses it.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(normal.c_str(), &end);
    // strtod sets errno but does not clear it on success, hence the reset above; "1E999" is
    // refused here.
    if (end != normal.c_str() + normal.size() || errno == ERANGE) return false;
    value = negative ? -parsed : parsed;
    return true;
}

double StrToFloat(const std::string& text, const FormatSettings& settings)
{
    double value = 0;
    if (!TextToFloat(text, value, settings)) throw ConversionError("'" + text + "' is geen geldig getal");
    return value;
}

bool TextToInt(const std::string& text, std::int32_t& value)
{
    const std::string trimmed = TrimSpaces(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars takes a minus but no plus, so the plus is skipped by hand; "+-5" would then read
    // as -5 and is refused.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return false;
    }
    std::int32_t parsed = 0;
    const auto result = std::from_chars(first, last, parsed);
    // Empty text and "2147483648" give an error code, while "12a" parses as 12 but stops short of
    // last.
    if (result.ec != std::errc() || result.ptr != last || first == last) return false;
    value = parsed;
    return true;
}

std::int32_t StrToInt(const std::string& text)
{
    std::int32_t value = 0;
    if (!TextToInt(text, value)) throw ConversionError("'" + text + "' is geen geldig geheel getal");
    return value;
}

}  // namespace scholing
