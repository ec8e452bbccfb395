/*
 * Walks the pattern in runs of the same letter, ignoring case, and appends a padded number or
 * literal text for each run.
 */
#include "base/DateFormat.h"

#include <cctype>

#include "base/Errors.h"

namespace scholing {

namespace {

// Pads on the left but never cuts: 5 at width 2 gives "05", 12 at width 1 stays "12".
std::string Digits(int value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

[[noreturn]] void ThrowUnsupported(const std::string& pattern)
{
    throw Error("Niet ondersteund datumformaat: " + pattern);
}

}  // namespace

std::string FormatDateTime(const std::string& pattern, std::chrono::year_month_day date,
                           const FormatSettings& settings)
{
    // Checked first, so an impossible date such as 30 February raises an error whatever the
    // pattern holds.
    if (!date.ok()) throw Error("Ongeldige datum");
    const int day = static_cast<int>(static_cast<unsigned>(date.day()));
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int year = static_cast<int>(date.year());

    std::string text;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        // The run length selects the form, and "Dd" counts as one run of two.
        std::size_t run = 1;
        while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == letter) ++run;

        if (letter == 'd' && run <= 2) {
            text += Digits(day, run);
        } else if (letter == 'm' && run <= 2) {
            text += Digits(month, run);
        } else if (letter == 'y' && run == 2) {
            // The second remainder keeps negative years in 0 to 99: -1 gives -1, then 99. For 2008
            // the result is "08".
            text += Digits((year % 100 + 100) % 100, 2);
        } else if (letter == 'y' && run == 4) {
            text += Digits(year, 4);
        } else if (std::isalpha(static_cast<unsigned char>(letter))) {
            // Also reached by known letters in an unsupported length, such as "ddd" or "yyy"; the
            // text built so far is dropped.
            ThrowUnsupported(pattern);
        } else {
            // Separators and other marks: "/" is the date separator, the rest literal.
            for (std::size_t k = 0; k < run; ++k) {
                text += pattern[i] == '/' ? settings.dateSeparator : pattern[i];
            }
        }
        i += run;
    }
    return text;
}

}  // namespace scholing
