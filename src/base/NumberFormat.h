#pragma once
// Numbers to and from text under the FormatSettings given.

#include <cstdint>
#include <string>

#include "base/FormatSettings.h"

namespace scholing {

// A whole-number pattern: '#' optional digits, '0' required digits, ',' anywhere before the
// last digit asks for thousands separators. "#,0" shows 1234567 as "1.234.567"; "#" shows 0 as
// an empty text. The value is rounded to a whole number, halves away from zero.
std::string FormatFloat(const std::string& pattern, long double value, const FormatSettings& settings);

// The shortest form with up to 15 significant digits and no separators: 15000 -> "15000",
// 12.5 -> "12,5", 1e20 -> "1E20".
std::string FormatGeneral(double value, const FormatSettings& settings);

// Reads a number written with the decimal separator ("12,50" -> 12.5), an optional sign and
// exponent, and blanks around it. Returns false for anything else.
bool TextToFloat(const std::string& text, double& value, const FormatSettings& settings);
// As TextToFloat, raising ConversionError for text that is not a number.
double StrToFloat(const std::string& text, const FormatSettings& settings);

bool TextToInt(const std::string& text, std::int32_t& value);
// Raises ConversionError for text that is not a 32-bit whole number.
std::int32_t StrToInt(const std::string& text);

}  // namespace scholing
