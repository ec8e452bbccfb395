#include "environment/Calculator.h"
#include "environment/HelpFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/EnvironmentDoubles.h"

namespace scholing {
namespace {

using test::RecordingMessages;
using test::RecordingShell;
using Calls = std::vector<std::string>;

TEST(HelpFileTest, OpensZorChmBesideTheExecutable)
{
    RecordingShell shell;
    shell.executableFolder = "HOST";
    OpenHelpFile(shell);
    EXPECT_EQ(shell.calls, (Calls{std::string("open Open HOST") + PathSeparator + "Zor.chm"}));
}

TEST(HelpFileTest, AFolderThatCannotBeToldOpensNothingAndRaisesNothing)
{
    RecordingShell shell;
    shell.failing = {"ExecutableFolder"};
    OpenHelpFile(shell);
    EXPECT_TRUE(shell.calls.empty());
}

struct CalculatorCase {
    const char* request;
    Calls expected;
};

// Every request tries the system's calculators it names, then the topmost rule; nothing is
// shown when the programs are not there.
#ifdef _WIN32
const CalculatorCase CalculatorCases[] = {
    {"Calculator", {"start WIN\\Calc.exe", "start WIN\\System32\\Calc.exe", "topmost SciCalc"}},
    {"EuroCalc", {"topmost SciCalc", "open Open CWD\\Calculator.exe"}},
    {"calculator", {"topmost SciCalc"}},
    {"Calculator ", {"topmost SciCalc"}},
    {"", {"topmost SciCalc"}},
};
#else
const CalculatorCase CalculatorCases[] = {
    {"Calculator",
     {"start /usr/bin/gnome-calculator", "start /usr/bin/kcalc", "start /usr/bin/mate-calc", "start /usr/bin/galculator",
      "start /usr/bin/qalculate-gtk", "start /usr/bin/xcalc", "topmost SciCalc"}},
    {"EuroCalc", {"topmost SciCalc", "start CWD/Calculator"}},
    {"calculator", {"topmost SciCalc"}},
    {"Calculator ", {"topmost SciCalc"}},
    {"", {"topmost SciCalc"}},
};
#endif

TEST(CalculatorTest, RequestsStartTheirProgramsThenTheTopmostRule)
{
    for (const auto& c : CalculatorCases) {
        RecordingShell shell;
        RecordingMessages messages;
        StartCalculator(c.request, shell, messages);
        EXPECT_EQ(shell.calls, c.expected) << '"' << c.request << '"';
        EXPECT_TRUE(messages.shown.empty()) << c.request;
    }
}

#ifdef _WIN32
TEST(CalculatorTest, BothSystemCalculatorsAreTriedEvenWhenTheFirstStarts)
{
    RecordingShell shell;
    RecordingMessages messages;
    shell.startable = {"WIN\\Calc.exe"};
    StartCalculator("Calculator", shell, messages);
    EXPECT_EQ(shell.calls, (Calls{"start WIN\\Calc.exe", "start WIN\\System32\\Calc.exe", "topmost SciCalc"}));
}
#else
TEST(CalculatorTest, TheFirstInstalledDesktopCalculatorIsTheOnlyOneStarted)
{
    RecordingShell shell;
    RecordingMessages messages;
    shell.startable = {"/usr/bin/kcalc", "/usr/bin/xcalc"};
    StartCalculator("Calculator", shell, messages);
    EXPECT_EQ(shell.calls, (Calls{"start /usr/bin/gnome-calculator", "start /usr/bin/kcalc", "topmost SciCalc"}));
}
#endif

TEST(CalculatorTest, AnyErrorIsShownAsFoutBijUitvoerenAndEndsTheSteps)
{
    struct FailureCase {
        const char* request;
        const char* failing;
        Calls before;  // what ran before the error; nothing runs after it
    };
    const FailureCase cases[] = {
        {"Calculator", "start", {}},
        {"EuroCalc", "CurrentDirectory", {"topmost SciCalc"}},
        {"EuroCalc", "topmost", {}},
        {"Other", "topmost", {}},
#ifdef _WIN32
        {"Calculator", "WindowsFolder", {}},
        {"EuroCalc", "open", {"topmost SciCalc"}},
#else
        {"EuroCalc", "start", {"topmost SciCalc"}},
#endif
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        RecordingMessages messages;
        shell.failing = {c.failing};
        EXPECT_NO_THROW(StartCalculator(c.request, shell, messages));
        ASSERT_EQ(messages.shown.size(), 1u) << c.request << " " << c.failing;
        EXPECT_EQ(messages.shown[0].text, "Fout bij uitvoeren");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(shell.calls, c.before) << c.request << " " << c.failing;
    }
}

}  // namespace
}  // namespace scholing
