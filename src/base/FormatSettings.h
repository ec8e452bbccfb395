#pragma once
// The conventions a conversion of numbers, dates and money to and from text follows. The
// library keeps one set for as long as it is loaded and hands it to every conversion; they are
// the library's own, never taken from the system's locale.

#include <string>

namespace scholing {

struct FormatSettings {
    std::string shortDateFormat = "dd-mm-yy";
    std::string longDateFormat = "dd-mm-yyyy";
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '-';
    char timeSeparator = ':';
    std::string currencyString = "\xE2\x82\xAC";  // the euro sign; 0x80 in Windows-1252
};

}  // namespace scholing
