/*
 * Runs the help file and calculator commands against a recording shell and recording messages, so
 * no real program starts. The shell keeps its calls as text in order, and the tests compare the
 * whole list, which catches a missing, extra or misplaced step. Naming an operation in failing
 * makes it raise an error, which shows how each command copes.
 */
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
    for (const char separator : {'/', '\\'}) {
        shell.calls.clear();
        shell.separator = separator;
        // The path is joined with the shell's own separator, so the rounds expect "HOST/Zor.chm"
        // and then "HOST\Zor.chm".
        OpenHelpFile(shell);
        EXPECT_EQ(shell.calls, (Calls{std::string("open Open HOST") + separator + "Zor.chm"}));
    }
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

// Every request starts the calculator it names, then the topmost rule; nothing is shown when
// the programs are not there.
TEST(CalculatorTest, RequestsStartTheirCalculatorThenTheTopmostRule)
{
    // The order depends on the request: "Calculator" starts before the topmost rule, "EuroCalc"
    // after it. Names match exactly, so a lower-case letter or a trailing space leaves only the
    // topmost step.
    const CalculatorCase cases[] = {
        {"Calculator", {"calculator system", "topmost SciCalc"}},
        {"EuroCalc", {"topmost SciCalc", "calculator euro"}},
        {"calculator", {"topmost SciCalc"}},
        {"Calculator ", {"topmost SciCalc"}},
        {"", {"topmost SciCalc"}},
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        RecordingMessages messages;
        StartCalculator(c.request, shell, messages);
        EXPECT_EQ(shell.calls, c.expected) << '"' << c.request << '"';
        EXPECT_TRUE(messages.shown.empty()) << c.request;
    }
}

TEST(CalculatorTest, AnyErrorIsShownAsFoutBijUitvoerenAndEndsTheSteps)
{
    struct FailureCase {
        const char* request;
        const char* failing;
        Calls before;  // what ran before the error; nothing runs after it
    };
    // A failed step is not recorded. EuroCalc therefore leaves "topmost SciCalc" behind when its
    // calculator fails, but nothing when the topmost step fails.
    const FailureCase cases[] = {
        {"Calculator", "calculator", {}},
        {"EuroCalc", "calculator", {"topmost SciCalc"}},
        {"EuroCalc", "topmost", {}},
        {"Other", "topmost", {}},
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        RecordingMessages messages;
        shell.failing = {c.failing};
        EXPECT_NO_THROW(StartCalculator(c.request, shell, messages));
        // An assertion, since the checks below index the first message.
        ASSERT_EQ(messages.shown.size(), 1u) << c.request << " " << c.failing;
        EXPECT_EQ(messages.shown[0].text, "Fout bij uitvoeren");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(shell.calls, c.before) << c.request << " " << c.failing;
    }
}

}  // namespace
}  // namespace scholing
