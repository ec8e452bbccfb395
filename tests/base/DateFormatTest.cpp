/*
 * Checks how a date becomes text under a pattern of day, month and year letters, with the
 * separator taken from the settings passed in. Unsupported patterns and dates that do not exist
 * must raise an Error instead of giving some text.
 */
#include "base/DateFormat.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/Errors.h"
#include "base/FormatSettings.h"

namespace scholing {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

struct DateCase {
    const char* pattern;
    year_month_day date;
    const char* expected;
};

TEST(DateFormatTest, PatternsUnderTheFixedSettings)
{
    // A doubled letter pads to two digits and a single one does not: 5 January 2009 is 05-01-09
    // under dd-mm-yy but 5-1-2009 under d-m-yyyy. Capitals count as small letters.
    const DateCase cases[] = {
        {"dd-mm-yy", year_month_day{year{2008}, month{12}, day{31}}, "31-12-08"},
        {"dd-mm-yyyy", year_month_day{year{2008}, month{12}, day{31}}, "31-12-2008"},
        {"dd-mm-yy", year_month_day{year{2009}, month{1}, day{5}}, "05-01-09"},
        {"d-m-yyyy", year_month_day{year{2009}, month{1}, day{5}}, "5-1-2009"},
        {"DD-MM-YYYY", year_month_day{year{2000}, month{2}, day{29}}, "29-02-2000"},
        {"yyyy", year_month_day{year{800}, month{6}, day{1}}, "0800"},
        {"dd/mm/yy", year_month_day{year{2008}, month{12}, day{31}}, "31-12-08"},
        {"dd.mm yy", year_month_day{year{2008}, month{12}, day{31}}, "31.12 08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.pattern, c.date, FormatSettings{}), c.expected) << c.pattern;
    }
}

TEST(DateFormatTest, SlashFollowsTheDateSeparatorGiven)
{
    FormatSettings settings;
    settings.dateSeparator = '.';
    const year_month_day date{year{2008}, month{12}, day{31}};
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", date, settings), "31.12.2008");
    // Only the slash stands for the separator; a hyphen in the pattern is written as it is.
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy", date, settings), "31-12-2008");
}

TEST(DateFormatTest, UnsupportedPatternsAndImpossibleDatesRaise)
{
    const year_month_day date{year{2008}, month{12}, day{31}};
    for (const char* pattern : {"ddd", "mmm", "yyy", "y", "hh:nn", "dd-mm-yy x"}) {
        EXPECT_THROW(FormatDateTime(pattern, date, FormatSettings{}), Error) << pattern;
    }
    // year_month_day can hold 29 February 2009 without complaint, so the formatter itself has to
    // notice that 2009 is no leap year.
    EXPECT_THROW(FormatDateTime("dd-mm-yy", year_month_day{year{2009}, month{2}, day{29}}, FormatSettings{}), Error);
}

}  // namespace
}  // namespace scholing
