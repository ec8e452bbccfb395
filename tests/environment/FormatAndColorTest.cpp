/*
 * Checks that SetFormatSettings overwrites a caller's settings object with fixed conventions, and
 * that number and date functions given that object follow it instead of the process locale. The
 * fixture saves the locale before a test and puts it back afterwards, because setlocale acts on
 * the whole process and would otherwise leak into later tests. The colour test needs no fixture:
 * it compares constants with literal red, green and blue values.
 */
#include "environment/SetFormatSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>

#include "base/DateFormat.h"
#include "base/FormatSettings.h"
#include "base/NumberFormat.h"
#include "environment/ColorScheme.h"

namespace scholing {
namespace {

// Restores the process locale after each test.
class FormatSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null locale only queries. The answer is copied into a string because a later setlocale
        // call may overwrite the buffer it points to.
        const char* locale = std::setlocale(LC_ALL, nullptr);
        savedLocale_ = locale ? locale : "C";
    }
    void TearDown() override { std::setlocale(LC_ALL, savedLocale_.c_str()); }

private:
    std::string savedLocale_;
};

TEST_F(FormatSettingsTest, FixedConventionsHoldWhateverTheProcessLocaleSays)
{
    // Someone changed every convention, and the process runs under a locale with a decimal point.
    FormatSettings settings = {"yyyy/mm/dd", "mmmm d, yyyy", '.', ',', '/', '.', "$"};
    std::setlocale(LC_ALL, "C");
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);

    // Each field set above differs from the value expected below, so a field this call left alone
    // fails its check.
    SetFormatSettings(settings);

    EXPECT_EQ(settings.shortDateFormat, "dd-mm-yy");
    EXPECT_EQ(settings.longDateFormat, "dd-mm-yyyy");
    EXPECT_EQ(settings.decimalSeparator, ',');
    EXPECT_EQ(settings.thousandSeparator, '.');
    EXPECT_EQ(settings.dateSeparator, '-');
    EXPECT_EQ(settings.timeSeparator, ':');
    EXPECT_EQ(settings.currencyString, "\xE2\x82\xAC");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore) << "the host's locale is not ours to change";

    // The comma in the pattern only asks for grouping; the character written is
    // settings.thousandSeparator, here a point.
    EXPECT_EQ(FormatFloat("#,0", 1234567, settings), "1.234.567");
    const std::chrono::year_month_day lastDay{std::chrono::year{2008}, std::chrono::month{12}, std::chrono::day{31}};
    EXPECT_EQ(FormatDateTime(settings.shortDateFormat, lastDay, settings), "31-12-08");
    EXPECT_EQ(FormatDateTime(settings.longDateFormat, lastDay, settings), "31-12-2008");
    // The active "C" locale would stop reading at the comma, so 12.5 shows that the settings
    // decide.
    EXPECT_DOUBLE_EQ(StrToFloat("12,50", settings), 12.5);
}

TEST(ColorSchemeTest, TheFixedColours)
{
    struct ColorCase {
        const char* element;
        Color actual;
        Color expected;
    };
    const ColorCase cases[] = {
        {"tool bar at creation", ToolBarColorAtCreation, {168, 168, 168}},
        {"tool bar, taxpayer alone", ToolBarColorTaxpayerAlone, {255, 0, 0}},
        {"tool bar, with partner", ToolBarColorTaxpayerAndPartner, {255, 255, 0}},
        {"menu", MenuColor, {255, 255, 255}},
        {"menu icon column", MenuIconBackColor, {0, 128, 192}},
        {"menu selection", MenuSelectColor, {170, 227, 255}},
        {"menu checked mark", MenuCheckedColor, {255, 128, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.element;
    }
}

}  // namespace
}  // namespace scholing
