#pragma once
// Dates to text under the FormatSettings given.

#include <chrono>
#include <string>

#include "base/FormatSettings.h"

namespace scholing {

// A date pattern: "d" and "dd" the day, "m" and "mm" the month (the double letter pads to two
// digits), "yy" the year in two digits, "yyyy" in four, "/" the date separator; every other
// character that is not a letter stands for itself. So under the fixed settings 31 December
// 2008 reads "31-12-08" with "dd-mm-yy" and "31-12-2008" with "dd-mm-yyyy". Other letters,
// day or month names included, raise an Error; so does a date that does not exist.
std::string FormatDateTime(const std::string& pattern, std::chrono::year_month_day date,
                           const FormatSettings& settings);

}  // namespace scholing
