// Text to number and back: TextToFloat, StrToFloat, TextToInt, StrToInt, FormatGeneral and
// FormatFloat, held to the exact value of the text.
//
// Properties: a text is read exactly when it has the number shape and its value lies within a
// double's normal range (or is zero); what is read has the text's sign and, with up to 15
// significant digits, formats back to the very same decimal; what FormatGeneral writes reads
// back to a text that formats alike; the same text with '.' as the separator reads alike; the
// whole-number patterns show the value rounded half away from zero, "#,0" grouped by three;
// StrToFloat and StrToInt raise exactly when the readers refuse, naming the text; a 32-bit
// whole number reads exactly when it is one.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ExactDecimal.h"
#include "Property.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

namespace scholing {

namespace {

const FormatSettings Comma;  // "12,50", thousands "1.234"
const FormatSettings Point = [] {
    FormatSettings settings;
    settings.decimalSeparator = '.';
    settings.thousandSeparator = ',';
    return settings;
}();

std::string SwapSeparators(std::string text)
{
    for (char& c : text) c = c == ',' ? '.' : c == '.' ? ',' : c;
    return text;
}

// The shape and magnitude alone decide, away from the edges of a double's range, where a
// correctly rounding reader may go either way.
void CheckAccepted(const std::string& text, bool accepted, double value)
{
    const auto exact = ReadExactDecimal(text, ',');
    if (!exact) {
        Require(!accepted, "a text without the number shape is read", text);
        return;
    }
    const std::int64_t order = exact->Order();
    const bool safelyInRange = exact->IsZero() || (order >= -306 && order <= 308);
    const bool safelyOutOfRange = !exact->IsZero() && (order < -324 || order > 309);
    if (safelyInRange) Require(accepted, "a number within range is refused", text);
    if (safelyOutOfRange) Require(!accepted, "a number beyond a double is read", text);
    if (!accepted) return;

    Require(std::isfinite(value), "a read number is not finite", text);
    Require(std::signbit(value) == exact->negative, "a read number lost its sign", text);
    Require((value == 0) == exact->IsZero(), "a read number is zero exactly when the text is", text);

    const std::string general = FormatGeneral(value, Comma);
    double again = 0;
    const bool rereads = TextToFloat(general, again, Comma);
    // 15 significant digits survive a double; the largest doubles round up past it at 15.
    Require(rereads || std::fabs(value) > 1.7976931348623e308, "FormatGeneral writes what does not read", text);
    if (!rereads) return;
    Require(FormatGeneral(again, Comma) == general, "FormatGeneral of the text read back differs", text);
    if (exact->digits.size() <= 15 && order >= -306) {
        Require(ReadExactDecimal(general, ',') == exact, "a number of 15 digits formats to another number", text);
    }
}

// "1.234.567": counted from the right, every fourth character a separator, the rest digits.
bool GroupedByThree(const std::string& text)
{
    const std::string digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || digits[0] == '.') return false;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const char c = digits[digits.size() - 1 - k];
        if (k % 4 == 3 ? c != '.' : (c < '0' || c > '9')) return false;
    }
    return true;
}

void CheckWholePatterns(const std::string& text, double value)
{
    const long double rounded = std::round(static_cast<long double>(value));
    if (!(std::fabs(rounded) < 9.2e18L)) return;
    const std::string plain = FormatFloat("#", value, Comma);
    const std::string grouped = FormatFloat("#,0", value, Comma);
    Require(plain.empty() == (rounded == 0), "\"#\" shows nothing exactly for zero", text);
    Require(GroupedByThree(grouped), "\"#,0\" does not group by three", text);
    std::string ungrouped = grouped;
    std::erase(ungrouped, '.');
    Require(ungrouped == (plain.empty() ? "0" : plain), "\"#,0\" and \"#\" show different digits", text);
    if (plain.empty()) return;
    double whole = 0;
    Require(TextToFloat(plain, whole, Comma) && static_cast<long double>(whole) == rounded,
            "\"#\" does not show the value rounded half away from zero", text);
}

void CheckFloat(const std::string& text)
{
    double value = 0;
    const bool accepted = TextToFloat(text, value, Comma);
    CheckAccepted(text, accepted, value);

    double swapped = 0;
    const bool swappedAccepted = TextToFloat(SwapSeparators(text), swapped, Point);
    Require(swappedAccepted == accepted, "the decimal point setting changes what is read", text);
    if (accepted) {
        Require(std::memcmp(&swapped, &value, sizeof value) == 0, "the decimal point setting changes the value", text);
        Require(FormatGeneral(value, Point) == SwapSeparators(FormatGeneral(value, Comma)),
                "the decimal point setting changes what is written", text);
    }

    try {
        const double strict = StrToFloat(text, Comma);
        Require(accepted && std::memcmp(&strict, &value, sizeof value) == 0, "StrToFloat and TextToFloat differ", text);
    } catch (const ConversionError& error) {
        Require(!accepted, "StrToFloat refuses what TextToFloat reads", text);
        Require(std::string(error.what()).find(AsWhat("'" + text + "'")) != std::string::npos, "StrToFloat's error does not name the text", text);
    }
    if (accepted) CheckWholePatterns(text, value);
}

void CheckInt(const std::string& text)
{
    std::int32_t value = 0;
    const bool accepted = TextToInt(text, value);
    const auto exact = ReadExactDecimal(text, ',');
    const bool whole = exact && text.find_first_not_of(" +-0123456789") == std::string::npos;
    const auto magnitude = whole ? Scaled(*exact, 0) : std::nullopt;
    const __int128 expected = magnitude ? (exact->negative ? -magnitude->whole : magnitude->whole) : 0;
    const bool fits = magnitude && expected >= INT32_MIN && expected <= INT32_MAX;
    Require(accepted == fits, "TextToInt reads other than the 32-bit whole numbers", text);
    if (accepted) {
        Require(value == expected, "TextToInt reads another number", text);
        std::int32_t again = 0;
        Require(TextToInt(std::to_string(value), again) && again == value, "a whole number does not read back", text);
    }
    try {
        Require(StrToInt(text) == value && accepted, "StrToInt and TextToInt differ", text);
    } catch (const ConversionError& error) {
        Require(!accepted, "StrToInt refuses what TextToInt reads", text);
        Require(std::string(error.what()).find(AsWhat("'" + text + "'")) != std::string::npos, "StrToInt's error does not name the text", text);
    }
}

}  // namespace

}  // namespace scholing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    scholing::CheckFloat(text);
    scholing::CheckInt(text);
    return 0;
}
