/*
 * Checks numbers written as text and read back under settings with a decimal comma and a point
 * between thousands. FormatFloat follows a pattern, FormatGeneral writes the shortest form,
 * TextToFloat reports bad text by its result, and StrToFloat and StrToInt raise a ConversionError
 * instead. The process locale must not influence the reading.
 */
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "base/Errors.h"

namespace scholing {
namespace {

const FormatSettings Fixed;

struct FormatCase {
    const char* pattern;
    long double value;
    const char* expected;
};

TEST(NumberFormatTest, WholeNumberPatterns)
{
    // Rounding takes 0.5 to 1, where rounding to even would give 0. -0.4 becomes 0 without a minus
    // sign. A zero vanishes under "#" but is kept by "0" and "#,0".
    const FormatCase cases[] = {
        {"#,0", 1234567, "1.234.567"}, {"#,0", 15000, "15.000"}, {"#,0", 0, "0"},
        {"#,0", 999, "999"},           {"#,0", 1000, "1.000"},   {"#,0", -1234.4L, "-1.234"},
        {"#,0", 670.67L, "671"},       {"#,0", 330.33L, "330"},  {"#,0", 0.5L, "1"},
        {"#,0", -0.4L, "0"},           {"#", 1234567, "1234567"}, {"#", 0, ""},
        {"#", -75, "-75"},             {"0", 0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value, Fixed), c.expected) << c.pattern << " " << static_cast<double>(c.value);
    }
    EXPECT_THROW(FormatFloat("#.00", 1, Fixed), Error);
}

TEST(NumberFormatTest, GeneralFormatIsShortestWithoutSeparators)
{
    EXPECT_EQ(FormatGeneral(15000, Fixed), "15000");
    EXPECT_EQ(FormatGeneral(12.5, Fixed), "12,5");
    EXPECT_EQ(FormatGeneral(-0.25, Fixed), "-0,25");
    EXPECT_EQ(FormatGeneral(1e20, Fixed), "1E20");
    EXPECT_EQ(FormatGeneral(0.1, Fixed), "0,1");
}

TEST(NumberFormatTest, ReadsDecimalCommaWhateverTheProcessLocale)
{
    // A C library locale with a decimal point must not change what "12,50" means to us.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the text this pointer refers to, so the name is copied
    // before the locale changes.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "C");

    struct ParseCase {
        const char* text;
        bool valid;
        double value;
    };
    // Blanks are accepted around a number but not inside it, and a point is refused outright,
    // neither read as a decimal sign nor skipped as a thousands separator.
    const ParseCase cases[] = {
        {"12,50", true, 12.5}, {" 12,5 ", true, 12.5}, {"-5", true, -5},   {"+7", true, 7},
        {"1E3", true, 1000},   {"2,5e-1", true, 0.25}, {",5", true, 0.5},  {"100", true, 100},
        {"12.50", false, 0},   {"1,2,3", false, 0},    {"abc", false, 0},  {"", false, 0},
        {"-", false, 0},       {"1E", false, 0},       {"50%", false, 0},  {"1 000", false, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(TextToFloat(c.text, value, Fixed), c.valid) << c.text;
        // For refused text only the false result is checked, not what is left in value.
        if (c.valid) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberFormatTest, ConversionErrorsNameTheText)
{
    try {
        StrToFloat("1,2,3", Fixed);
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find("'1,2,3'"), std::string::npos);
    }
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_THROW(StrToInt("+-7"), ConversionError);
    // One more than 2147483647, the largest 32-bit signed integer.
    EXPECT_THROW(StrToInt("2147483648"), ConversionError);
    EXPECT_THROW(StrToInt("1,5"), ConversionError);
}

}  // namespace
}  // namespace scholing
