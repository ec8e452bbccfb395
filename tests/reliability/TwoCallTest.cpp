// Two calls of the library on one household file, each in a process of its own, as two advisers
// have one household open: interleaved at exact steps (both answering for the first time, the
// answers changed while the other has the overview open, a line posted by a process that then
// dies, lines added and deleted while the other types) and at random. After each, one answers
// row, the category totals the sums of the last closer's lines, the host's shares what the
// stored lines and answers give, no stored line lost, and no message box but those expected.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "reliability/Figures.h"
#include "reliability/TwoCalls.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

constexpr int A = 0;
constexpr int B = 1;

// The runs' files on a memory file system where there is one: what reaches the disk is the
// power-cut part's business.
std::string RunFolder()
{
    std::error_code error;
    return UniqueDirectory("scholing-two-calls", fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                                                     : fs::temp_directory_path());
}

struct ScriptStep {
    int who;
    std::string line;
    std::vector<std::string> required;  // the boxes the step must show
};
using Script = std::vector<ScriptStep>;

Script operator+(Script left, const Script& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Script Lines(int who, const std::vector<std::string>& lines)
{
    Script script;
    for (const std::string& line : lines) script.push_back({who, line, {}});
    return script;
}

Script Step(int who, const std::string& line, std::vector<std::string> required = {})
{
    return {{who, line, std::move(required)}};
}

// The other answer's edit is clicked first, so that the click into the answer's own edit enters
// it and selects its text; a click on the other again leaves it.
Script TypedAnswer(int who, const char* edit, const char* other, const std::string& typed)
{
    return Lines(who, {"click TabSheet_Aandeel", std::string("click ") + other, std::string("click ") + edit,
                       "type " + typed, std::string("click ") + other, "click TabSheet_Scholing"});
}

Script Share(int who, const std::string& percent)
{
    return TypedAnswer(who, "DBEdit4", "DBEditDubbeleDrempel", percent);
}

Script YesNo(int who, const std::string& answer)
{
    return TypedAnswer(who, "DBEditDubbeleDrempel", "DBEdit4", answer);
}

// A new line typed into the grid, its amount still in the cell editor.
Script NewLine(int who, const std::string& cat, const std::string& omschrijving, const std::string& bedrag)
{
    return Lines(who, {"key Insert", "type " + cat, "key Tab", "type " + omschrijving, "key Tab", "type " + bedrag});
}

// Leaving the expense page posts the line typed and re-aggregates.
Script PageTrip(int who)
{
    return Lines(who, {"click TabSheet_Aandeel", "click TabSheet_Scholing"});
}

struct TwoCallCase {
    const char* name;
    bool withAnswers;  // 40 % and "N" stored before the calls
    Script script;
    // At the end: the stored answers, the taxpayer's lines and the host's figures.
    const char* answers;
    int lines;
    const char* host;  // B_Totalen|P_Totalen|DR_SCHOLING
};

// One line of 2,000 in category 1 for declarant 1 is stored before every case.
const TwoCallCase Cases[] = {
    {"OneAfterTheOther", true,
     Lines(A, {"open 1"}) + NewLine(A, "4", "Avondstudie", "1500") + PageTrip(A) + Share(A, "60") + Step(A, "close") +
         Lines(B, {"open 2"}) + NewLine(B, "1", "Boeken", "700") + Lines(B, {"key Down"}) + Step(B, "close"),
     "60.0000|'N'|'1'", 3, "80.0000|120.0000|500.0000"},
    {"BothAnswerForTheFirstTime", false,
     Lines(A, {"open 1"}) + Lines(B, {"open 1"}) + Share(A, "40") + YesNo(A, "N") + Share(B, "60") + YesNo(B, "J") +
         Step(A, "close") + Step(B, "close", {AnswersChangedPrefix}),
     "60.0000|'J'|'1'", 1, "400.0000|600.0000|1000.0000"},
    {"AnswersChangedWhileTheOtherHasTheOverviewOpen", true,
     Lines(A, {"open 1"}) + Lines(B, {"open 1"}) + Step(A, "click TabSheet_Overzicht") + Share(B, "60") +
         Step(B, "close") + Step(A, "close"),
     "60.0000|'N'|'1'", 1, "600.0000|900.0000|500.0000"},
    {"ALinePostedByAProcessThatThenDies", true,
     Lines(A, {"open 1"}) + Lines(B, {"open 1"}) + NewLine(A, "1", "Avondstudie", "1000") + PageTrip(A) +
         NewLine(B, "1", "Boeken", "500") + Lines(B, {"key Down", "die"}) + Step(A, "close"),
     "40.0000|'N'|'1'", 3, "1800.0000|1200.0000|500.0000"},
    {"LinesAddedChangedAndDeletedWhileTheOtherTypes", true,
     Lines(A, {"open 1"}) + Lines(B, {"open 1"}) + NewLine(A, "4", "Avondstudie", "1500") + PageTrip(A) +
         // B's grid follows A's new line: Down would go onto it; B starts a line of its own.
         Lines(B, {"key Insert", "type 1", "key Tab", "type Boeken"}) +
         Lines(A, {"key Escape", "key Ctrl+Home", "key End", "type 2500", "key Down"}) +
         Lines(A, {"key Escape", "key Ctrl+Home", "answer OK"}) + Step(A, "key Delete", {DeleteQuestion}) +
         Lines(B, {"key Tab", "type 300"}) + PageTrip(B) + Step(A, "close") + Step(B, "close"),
     "40.0000|'N'|'1'", 2, "780.0000|520.0000|500.0000"},
};

void PrintTo(const TwoCallCase& c, std::ostream* out)
{
    *out << c.name;
}

class TwoCallCaseTest : public ::testing::TestWithParam<TwoCallCase> {};

TEST_P(TwoCallCaseTest, OneAnswersRowTheTotalsAndSharesOfWhatIsStoredNoLineLostNoFalseMessage)
{
    const TwoCallCase& c = GetParam();
    const std::string folder = RunFolder();
    bool held = false;
    {
        const SharedHousehold household(folder, c.withAnswers);
        TwoCalls calls(household, folder);
        for (const ScriptStep& step : c.script) {
            if (!calls.Perform(step.who, step.line, step.required)) break;
        }
        calls.CheckEnd();
        for (const std::string& step : calls.Skipped()) calls.Add(Check::CallsRun, step + ": not showing");
        if (!calls.Stopped()) {
            const std::string outcome = household.Answers() + " " + std::to_string(household.Lines().size()) +
                                        " lines " + household.Host();
            const std::string wanted = std::string(c.answers) + " " + std::to_string(c.lines) + " lines " + c.host;
            if (outcome != wanted) {
                calls.Add(Check::CaseOutcome, "answers, lines, host " + outcome + ", wanted " + wanted);
            }
        }
        for (const Finding& finding : calls.Findings()) {
            ADD_FAILURE() << CheckName(finding.check) << ": " << finding.detail;
        }
        if (!calls.Findings().empty()) std::printf("played:\n%s", calls.Played().c_str());
        held = calls.Findings().empty();
    }
    fs::remove_all(folder);
    AddFigure("two calls on one household in processes of their own, at the exact steps of each case: one answers "
              "row, the totals and the host's shares following what is stored, no line lost, no false message",
              1, held ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoCallCaseTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TwoCallCase>& param) { return param.param.name; });

// Stands for the lines that end what the grid holds: a changed line posted, an untouched new
// one dropped, the cell editor closed; which they are the call's state after each tells.
constexpr char Settle[] = "(settle)";

// One call's random use: its declarant, the lines of the action under way and what is left.
struct CallPlan {
    int aangeverNr = 1;
    std::deque<std::string> lines;
    int actionsLeft = 0;  // in this call
    int callsLeft = 0;    // after this one
    bool done = false;
};

// Two calls' random short uses, interleaved line by line at random. A call that ends first
// may die instead of closing; the one that ends last closes.
class RandomRun {
public:
    RandomRun(unsigned seed, int otherDeclarant) : random_(seed)
    {
        for (int who : {A, B}) {
            CallPlan& plan = plans_[who];
            plan.aangeverNr = who == A ? 1 : otherDeclarant;
            plan.lines = {"open " + std::to_string(plan.aangeverNr)};
            plan.actionsLeft = 2 + Pick(5);
            plan.callsLeft = Pick(4) == 0 ? 1 : 0;
        }
    }

    void Play(TwoCalls& calls)
    {
        while (!(plans_[A].done && plans_[B].done)) {
            const int who = plans_[A].done ? B : plans_[B].done ? A : Pick(2);
            if (!StepOf(calls, who)) return;
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string From(const std::vector<std::string>& pool)
    {
        return pool[static_cast<std::size_t>(Pick(static_cast<int>(pool.size())))];
    }

    bool StepOf(TwoCalls& calls, int who)
    {
        CallPlan& plan = plans_[who];
        if (plan.lines.empty()) {
            if (plan.actionsLeft == 0) return End(calls, who);
            --plan.actionsLeft;
            plan.lines = Action();
        }
        const std::size_t skipped = calls.Skipped().size();
        if (!calls.Perform(who, NextLine(calls.State(who), plan))) return false;
        // A page that did not open: the rest of what was meant for it goes too.
        if (calls.Skipped().size() != skipped) plan.lines.clear();
        GiveUpADeletedLine(calls, who);
        return true;
    }

    // The plan's next line; a Settle plays what the state asks for until the lines are browsed.
    std::string NextLine(const CallState& state, CallPlan& plan)
    {
        const std::string line = plan.lines.front();
        if (line != Settle) {
            plan.lines.pop_front();
            return line;
        }
        if (state.lines == DataSetState::Browse || ++settling_ > 4) {
            plan.lines.pop_front();
            settling_ = 0;
            return "key Escape";
        }
        return state.modified ? "key Down" : "key Escape";
    }

    // Told that another program deleted the line being changed, the user gives the change up.
    void GiveUpADeletedLine(const TwoCalls& calls, int who)
    {
        for (const std::string& box : calls.LastBoxes(who)) {
            if (box.rfind("Tbl_Pga_Scholing:", 0) == 0 && box.find(LineDeletedMeanwhile) != std::string::npos) {
                plans_[who].lines.insert(plans_[who].lines.begin(), {"key Escape", "key Escape"});
                return;
            }
        }
    }

    bool End(TwoCalls& calls, int who)
    {
        CallPlan& plan = plans_[who];
        if (!plans_[1 - who].done && Pick(4) == 0) {
            plan.done = true;
            return calls.Perform(who, "die");
        }
        const bool closed = calls.Close(who, From({"close", "key F12", "click Afsluiten1", "key Alt+F4"}));
        if (plan.callsLeft > 0) {
            --plan.callsLeft;
            plan.lines = {"open " + std::to_string(plan.aangeverNr)};
            plan.actionsLeft = 1 + Pick(4);
        } else {
            plan.done = true;
        }
        return closed;
    }

    std::string Amount() { return From({"100", "250", "500", "1000", "1500", "2000", "12000", "20000", "-100"}); }

    // The last row's Down appends a row, as the user's own Down does.
    std::deque<std::string> ToALine()
    {
        std::deque<std::string> lines{Settle, "key Ctrl+Home"};
        for (int n = Pick(3); n > 0; --n) lines.push_back("key Down");
        return lines;
    }

    // A typed change is posted by Down, by leaving the page, or left for what comes next.
    void AddEnding(std::deque<std::string>& lines)
    {
        switch (Pick(3)) {
        case 0: lines.push_back("key Down"); break;
        case 1: lines.insert(lines.end(), {"click TabSheet_Aandeel", "click TabSheet_Scholing"}); break;
        default: break;
        }
    }

    std::deque<std::string> Answer(const char* edit, const char* other, const std::string& typed)
    {
        return {"click TabSheet_Aandeel", std::string("click ") + other, std::string("click ") + edit,
                "type " + typed, std::string("click ") + other, "click TabSheet_Scholing"};
    }

    std::deque<std::string> Action()
    {
        // Weights of new line, changed line, deleted line, page trip, share, double threshold,
        // answers deleted.
        static const int weights[] = {6, 3, 3, 3, 2, 2, 1};
        int roll = Pick(20);
        int kind = 0;
        while (roll >= weights[kind]) roll -= weights[kind++];
        std::deque<std::string> lines;
        switch (kind) {
        case 0:
            lines = {Settle, "key Insert", "type " + From({"1", "2", "4", "5", "6", "7"}), "key Tab",
                     "type " + From({"Cursus", "Boeken", "Reis", "Vergoeding"}), "key Tab", "type " + Amount()};
            AddEnding(lines);
            break;
        case 1:
            lines = ToALine();
            lines.insert(lines.end(), {"key End", "type " + Amount()});
            AddEnding(lines);
            break;
        case 2: {
            lines = ToALine();
            const int way = Pick(4);
            if (way == 0) lines.push_back("click SpeedButton2");
            else lines.insert(lines.end(), {way == 1 ? "answer Cancel" : "answer OK", "key Delete"});
            break;
        }
        case 3:
            lines = {From({"click TabSheet_Aandeel", "click TabSheet_Overzicht", "key PageDown", "key PageUp"}),
                     "click TabSheet_Scholing"};
            break;
        case 4: lines = Answer("DBEdit4", "DBEditDubbeleDrempel", From({"0", "25", "40", "50", "60", "100"})); break;
        case 5: lines = Answer("DBEditDubbeleDrempel", "DBEdit4", From({"J", "N", "j", "n"})); break;
        default: lines = {"click TabSheet_Aandeel", "click SpeedButton2", "click TabSheet_Scholing"}; break;
        }
        return lines;
    }

    std::mt19937 random_;
    CallPlan plans_[TwoCalls::Calls];
    int settling_ = 0;  // steps spent on the present Settle
};

// Runs failing a check, and the first of them.
struct Tally {
    long runs = 0;
    long firstRun = 0;
    std::string first;
};

// Some 80 ms a run natively in a Debug build. SCHOLING_TWO_USER_RUNS asks for more or fewer.
#if defined(__SANITIZE_ADDRESS__)
constexpr long DefaultRuns = 50;
#else
constexpr long DefaultRuns = 200;
#endif

TEST(TwoCallRandomTest, RandomInterleavingsKeepOneAnswersRowTheTotalsAndSharesOfWhatIsStoredAndEveryLine)
{
    const long runs = CountFromEnvironment("SCHOLING_TWO_USER_RUNS", DefaultRuns);
    std::map<Check, Tally> tallies;
    long held = 0;
    for (long run = 0; run < runs; ++run) {
        std::mt19937 setup(static_cast<unsigned>(run));
        const bool withAnswers = setup() % 4 != 0;
        const int otherDeclarant = setup() % 2 == 0 ? 1 : 2;
        const std::string folder = RunFolder();
        {
            const SharedHousehold household(folder, withAnswers);
            household.Database().AddLine(1, "4", 800, "2");
            TwoCalls calls(household, folder);
            RandomRun(static_cast<unsigned>(run), otherDeclarant).Play(calls);
            calls.CheckEnd();
            std::set<Check> failed;
            for (const Finding& finding : calls.Findings()) {
                if (!failed.insert(finding.check).second) continue;
                Tally& tally = tallies[finding.check];
                if (tally.runs++ == 0) {
                    tally.firstRun = run;
                    tally.first = finding.detail + "\n" + (withAnswers ? "" : "no answers stored before; ") +
                                  "B is declarant " + std::to_string(otherDeclarant) + "; played:\n" + calls.Played();
                }
            }
            held += calls.Findings().empty() ? 1 : 0;
        }
        fs::remove_all(folder);
    }
    for (const auto& [check, tally] : tallies) {
        ADD_FAILURE() << CheckName(check) << ": failed in " << tally.runs << " of " << runs << " runs; the first, run "
                      << tally.firstRun << ": " << tally.first;
    }
    AddFigure("two calls on one household in processes of their own, interleaved at random: one answers row, the "
              "totals and the host's shares following what is stored, no line lost, no false message",
              runs, held);
}

}  // namespace
}  // namespace scholing

#endif
