/*
 * Plays the steps of two calls one at a time and records each broken rule as a Finding. Perform
 * sends a line to the call's process, judges the boxes and the vanished lines against the
 * household as it stood before the step, and then keeps the new lines and answers for the next
 * one. Close repeats Perform until the window goes, and CheckEnd, which belongs after the last
 * close, compares the file with what the last closer's lines give. A process that does not start
 * or answer sets stopped_, after which Perform plays nothing and CheckEnd checks nothing.
 */
#include "reliability/TwoCalls.h"

#ifndef _WIN32

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>

#include "DataModule/DeductionComputation.h"
#include "Hoofd/HoofdFixture.h"
#include "base/RoundAwayFromZero.h"

namespace scholing {

namespace {

// The statements and queries of SharedHousehold and CheckEnd write this ID out as 1, so a change
// here has to be made there too.
constexpr int TaxpayerId = 1;
const char* const CallNames[TwoCalls::Calls] = {"A", "B"};

// An amount as four decimals, or NULL.
std::string Amount(const std::optional<double>& value)
{
    if (!value) return "NULL";
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", *value);
    return text;
}

// A cell as SQL would quote it: 'text', an amount, or NULL.
std::string Quoted(const HouseholdDatabase::Cell& cell)
{
    if (cell.text) return "'" + *cell.text + "'";
    return Amount(cell.number);
}

// The sum of the declarant's lines of the category, as SUM gives it.
std::string LinesSum(const char* cat, int aangeverNr)
{
    // The parentheses make it a scalar subquery, so callers put SELECT in front. SUM over no rows
    // gives NULL, not 0.
    return "(SELECT SUM(BEDRAG) FROM \"Pga_Scholings.db\" WHERE ID = " + std::to_string(TaxpayerId) +
           " AND AANGEVER = '" + std::to_string(aangeverNr) + "' AND CAT = '" + cat + "')";
}

// Ties a line's CAT to its column in Tot_Pga and to the member of DeductionInputs that takes its
// sum, so that CheckEnd can handle the categories in a loop.
struct Category {
    const char* cat;
    const char* totalField;
    Currency DeductionInputs::*input;
};

// Codes and column numbers do not run alike: CAT 5 is totalled in SCHOOL_CAT3. CheckEnd prints its
// figures in this order and its message spells the order out, so the two change together.
const Category Categories[] = {
    {"1", "SCHOOL_CAT1", &DeductionInputs::cat1}, {"2", "SCHOOL_CAT2", &DeductionInputs::cat2},
    {"5", "SCHOOL_CAT3", &DeductionInputs::cat5}, {"4", "SCHOOL_CAT4", &DeductionInputs::cat4},
    {"6", "SCHOOL_CAT6", &DeductionInputs::cat6}, {"7", "SCHOOL_CAT7", &DeductionInputs::cat7},
};

// Whole euros as the write-back stores them, printed as Amount prints a column.
std::string WholeEuros(Currency share)
{
    // The decimals are appended as text: 900 becomes 900.0000, equal to Amount of a column holding
    // 900. A zero share gives 0.0000, which a column that is NULL does not equal.
    return std::to_string(RoundAwayFromZero(share.ToEuros())) + ".0000";
}

bool IsClose(const std::string& line)
{
    return line == "close" || line == "key F12" || line == "key Alt+F4" || line == "click Afsluiten1";
}

bool ChangesPage(const std::string& line)
{
    // A close counts as leaving the page, so CheckBoxes allows the double-threshold warning at
    // both.
    return line.rfind("click TabSheet_", 0) == 0 || line == "key PageUp" || line == "key PageDown" || IsClose(line);
}

bool MayDelete(const std::string& line)
{
    return line == "key Delete" || line == "key Ctrl+Delete" || line == "click SpeedButton2";
}

bool Matches(const std::string& box, const std::string& wanted)
{
    return wanted == AnswersChangedPrefix ? box.rfind(wanted, 0) == 0 : box == wanted;
}

// Takes the first of texts that box matches out of them; false when none does.
bool Take(std::vector<std::string>& texts, const std::string& box)
{
    const auto found =
        std::find_if(texts.begin(), texts.end(), [&](const std::string& text) { return Matches(box, text); });
    if (found == texts.end()) return false;
    // Only one entry goes, so a text listed twice has to be matched twice to be used up.
    texts.erase(found);
    return true;
}

std::string Quoted(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts) all += " [" + t + "]";
    // Both forms begin with a space, so callers add them straight after their own word.
    return all.empty() ? " none" : all;
}

// What the step left, for the steps as played: "  -> on line 2, edit (modified), boxes: [...]".
std::string Described(const StepReport& report)
{
    const CallState& s = report.state;
    std::string text = "  -> ";
    if (report.skipped) text += "skipped, not showing; ";
    if (!s.shown) {
        text += "window closed";
    } else {
        text += s.lineNr ? "on line " + std::to_string(*s.lineNr) + ", " : std::string();
        text += StateName(s.lines);
        if (s.modified) text += " (modified)";
    }
    return report.boxes.empty() ? text : text + ", boxes:" + Quoted(report.boxes);
}

}  // namespace

const char* CheckName(Check check)
{
    switch (check) {
    case Check::CallsRun: return "the calls ran";
    case Check::OneAnswersRow: return "one answers row";
    case Check::TotalsFollowLines: return "Tot_Pga equals the sums of the last closer's lines";
    case Check::HostFollowsStore: return "the host's shares follow the stored lines and answers";
    case Check::NoLineLost: return "no stored line lost";
    case Check::NoFalseMissingRow: return "no box naming a row that exists";
    case Check::OnlyExpectedBoxes: return "no unexpected message box";
    case Check::ExpectedBoxesShown: return "the expected message boxes shown";
    case Check::CaseOutcome: return "the case's figures";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

SharedHousehold::SharedHousehold(const std::string& parent, bool withAnswers) : database_(parent)
{
    database_.AddTaxpayer(TaxpayerId, "J");
    database_.AddLine(TaxpayerId, "1", 2000, "1");
    // Agrees with the line of 2000 just added, so the total of category 1 is right before any call
    // runs.
    database_.Exec("INSERT INTO \"Tot_Pga.db\" (ID, SCHOOL_CAT1) VALUES (1, 2000)");
    database_.Exec("INSERT INTO \"B_Totalen.DB\" (ID) VALUES (1)");
    database_.Exec("INSERT INTO \"P_Totalen.DB\" (ID) VALUES (1)");
    // Without this row Answers() starts empty, and the first call to store one counts as having
    // changed the answers for the other.
    if (withAnswers) {
        database_.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
    }
}

// Keyed by NR so that CheckNoLineLost can look up each line in a later reading; the text is there
// for its message.
std::map<int, std::string> SharedHousehold::Lines() const
{
    std::map<int, std::string> lines;
    for (const auto& row : database_.Rows(
             "SELECT NR, CAT, OMSCHRIJVING, BEDRAG, AANGEVER FROM \"Pga_Scholings.db\" WHERE ID = 1 ORDER BY NR")) {
        lines[static_cast<int>(row[0].number.value_or(0))] =
            Quoted(row[1]) + "|" + Quoted(row[2]) + "|" + Amount(row[3].number) + "|" + Quoted(row[4]);
    }
    return lines;
}

// Joins all rows into one text, so that Perform notices a changed, added or removed row by
// comparing two strings. No rows give an empty string; the starting row gives 40.0000|'N'|'1'.
std::string SharedHousehold::Answers() const
{
    std::string answers;
    for (const auto& row : database_.Rows(
             "SELECT AANDEELPARTNER, DUBBELE_DREMPEL, AANGEVER FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1 ORDER BY NR")) {
        answers += (answers.empty() ? "" : ";") + Amount(row[0].number) + "|" + Quoted(row[1]) + "|" + Quoted(row[2]);
    }
    return answers;
}

std::string SharedHousehold::Host() const
{
    return Amount(database_.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1")) + "|" +
           Amount(database_.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1")) + "|" +
           Amount(database_.Number("SELECT DR_SCHOLING FROM \"Tot_Pga.db\" WHERE ID = 1"));
}

// Reads the lines and answers before either process starts, so the first step is compared with the
// untouched file. The household is held by reference and must outlive this object.
TwoCalls::TwoCalls(const SharedHousehold& household, const std::string& folder)
    : household_(household), lines_(household.Lines()), answers_(household.Answers())
{
    for (auto& process : processes_) {
        process = std::make_unique<CallProcess>(folder);
        if (!process->Started()) Add(Check::CallsRun, "a call's process did not start");
    }
    stopped_ = !findings_.empty();
}

void TwoCalls::Add(Check check, const std::string& detail)
{
    findings_.push_back({check, detail});
}

std::string TwoCalls::StepName(int who, const std::string& line) const
{
    return std::string(CallNames[who]) + "'s '" + line + "'";
}

// Returns true even when the step broke a rule; false means that it got no usable answer or that
// the run had already stopped. The boxes and lost lines are judged before lines_ and answers_ are
// replaced: replaced sooner, lines_ would already lack a lost line and CheckNoLineLost would see
// nothing gone.
bool TwoCalls::Perform(int who, const std::string& line, const std::vector<std::string>& required)
{
    if (stopped_) return false;
    played_ += std::string(CallNames[who]) + ": " + line;
    // What the step may take away or refer to, it finds in the state before it.
    const CallState before = states_[who];
    // A call that dies has not closed, so lastCloser_ keeps its value, and required is not looked
    // at. The file is still read below, and as MayDelete does not accept this step, any line gone
    // by then is a finding.
    if (line == "die") {
        if (!processes_[who]->Die()) Add(Check::CallsRun, StepName(who, line) + ": the process did not end");
        states_[who] = {};
    } else {
        const StepReport report = processes_[who]->Step(line);
        if (!report.answered || !report.failure.empty()) {
            Add(Check::CallsRun, StepName(who, line) + ": " + report.failure + "; boxes:" + Quoted(report.boxes));
            // The file is not read again after a failed step, and Played() ends with this step,
            // without an outcome.
            stopped_ = true;
            return false;
        }
        states_[who] = report.state;
        lastBoxes_[who] = report.boxes;
        played_ += Described(report);
        if (report.skipped) skipped_.push_back(StepName(who, line));
        // "open 2" makes 2 the declarant; text that is no number makes std::stoi throw. The flag
        // is cleared before CheckBoxes runs, so a change made before this opening does not excuse
        // a box about changed answers.
        if (line.rfind("open ", 0) == 0) {
            declarants_[who] = std::stoi(line.substr(5));
            answersChangedMeanwhile_[who] = false;
            answersToldEarlier_[who].clear();
        }
        // Judged by the window going from shown to not shown, so any line that closes it counts,
        // and a refused close does not.
        if (before.shown && !report.state.shown) lastCloser_ = who;
        CheckBoxes(who, line, before, report.boxes, required);
    }
    played_ += "\n";
    const std::map<int, std::string> after = household_.Lines();
    CheckNoLineLost(who, line, before, after);
    lines_ = after;
    const std::string answers = household_.Answers();
    // Only the other call is marked, and it stays marked until its next open, even if the answers
    // return to their former value.
    if (answers != answers_) answersChangedMeanwhile_[1 - who] = true;
    answers_ = answers;
    return true;
}

bool TwoCalls::Close(int who, const std::string& line)
{
    // A refusal for the missing answer puts the focus on it: the user answers "n" first.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::vector<std::string>& boxes = lastBoxes_[who];
        // Skipped on the first try, when the boxes still belong to the step before the close. The
        // search has to come before "type n", because that step replaces the boxes behind this
        // reference.
        if (attempt > 0 && std::find(boxes.begin(), boxes.end(), DoubleThresholdWarning) != boxes.end() &&
            !Perform(who, "type n"))
            return false;
        if (!Perform(who, line)) return false;
        if (!states_[who].shown) return true;
    }
    Add(Check::CallsRun, StepName(who, line) + ": the close was refused three times");
    stopped_ = true;
    return false;
}

// Each box meets the first rule that fits: a required one is crossed off, one saying that a row
// does not exist is a finding, and the rest must be explained by the step or by a change made
// meanwhile. The list of required boxes is a copy because it is used up here.
void TwoCalls::CheckBoxes(int who, const std::string& line, const CallState& before,
                          const std::vector<std::string>& boxes, std::vector<std::string> required)
{
    static const std::regex missingRow("rij [0-9]+ bestaat niet");
    const std::optional<int> standing = before.lineNr;
    for (const std::string& box : boxes) {
        if (Take(required, box)) continue;
        if (std::regex_search(box, missingRow)) {
            std::string stored;
            // Lists the NRs stored before the step, to be compared with the number in the box.
            for (const auto& [nr, ignored] : lines_) stored += (stored.empty() ? " " : ", ") + std::to_string(nr);
            Add(Check::NoFalseMissingRow, StepName(who, line) + ": [" + box + "] while the stored lines are NR" +
                                              (stored.empty() ? " none" : stored));
            continue;
        }
        // A row deleted under the user's edit: the line the window stands on, or the answers.
        const bool deletedMeanwhile =
            box.find(LineDeletedMeanwhile) != std::string::npos &&
            (box.rfind("Tbl_Pga_ScholingAlg:", 0) == 0 ? answersChangedMeanwhile_[who]
                                                       : standing && !lines_.count(*standing));
        // The delete question is allowed for key Delete alone; the other deleting steps must name
        // it in required if they show it. As lines_ dates from the end of the previous step, a
        // standing line absent from it was gone before this step began.
        const bool allowed = (line == "key Delete" && box == DeleteQuestion) ||
                             (ChangesPage(line) && box == DoubleThresholdWarning) ||
                             (answersChangedMeanwhile_[who] && Matches(box, AnswersChangedPrefix)) || deletedMeanwhile;
        if (!allowed) Add(Check::OnlyExpectedBoxes, StepName(who, line) + ": [" + box + "]");
        if (allowed && Matches(box, AnswersChangedPrefix)) answersToldEarlier_[who].push_back(box);
    }
    // The answers may have been told of at an earlier step of the call, as long as it was told.
    for (auto wanted = required.begin(); wanted != required.end();) {
        wanted = *wanted == AnswersChangedPrefix && Take(answersToldEarlier_[who], AnswersChangedPrefix)
                     ? required.erase(wanted)
                     : wanted + 1;
    }
    if (!required.empty()) {
        Add(Check::ExpectedBoxesShown, StepName(who, line) + ": no" + Quoted(required) + ", shown:" + Quoted(boxes));
    }
}

void TwoCalls::CheckNoLineLost(int who, const std::string& line, const CallState& before,
                               const std::map<int, std::string>& after)
{
    for (const auto& [nr, stored] : lines_) {
        if (after.count(nr)) continue;
        // The call deletes the line it stands on, and only that one.
        if (MayDelete(line) && before.lineNr == nr) continue;
        // Perform replaces lines_ right after this, so a lost line is reported once, at the step
        // that lost it.
        Add(Check::NoLineLost, "line " + std::to_string(nr) + " (" + stored + ") gone after " + StepName(who, line));
    }
}

void TwoCalls::CheckEnd()
{
    if (stopped_) return;
    // The starting value -1 must not reach the indexing of declarants_ and CallNames below.
    if (lastCloser_ < 0) {
        Add(Check::CallsRun, "no call closed");
        return;
    }
    const int aangeverNr = declarants_[lastCloser_];
    const std::string closer = std::string(" (last close: ") + CallNames[lastCloser_] + ", declarant " +
                               std::to_string(aangeverNr) + ")";
    const HouseholdDatabase& db = household_.Database();
    const auto rows = static_cast<long>(db.Number("SELECT COUNT(*) FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1").value_or(0));
    // Does not end the checks: with two rows the figures below use the one with the lowest NR.
    if (rows != 1) Add(Check::OneAnswersRow, std::to_string(rows) + " answers rows: " + answers_);

    std::string totals, sums;
    for (const Category& c : Categories) {
        totals += (totals.empty() ? "" : "|") +
                  Amount(db.Number(std::string("SELECT ") + c.totalField + " FROM \"Tot_Pga.db\" WHERE ID = 1"));
        // NULL is kept on both sides, so a total of 0 for a category without lines is a
        // difference. A single line of 2000 in category 1 gives 2000.0000 and then five times
        // NULL.
        sums += (sums.empty() ? "" : "|") + Amount(db.Number("SELECT " + LinesSum(c.cat, aangeverNr)));
    }
    if (totals != sums) {
        Add(Check::TotalsFollowLines, "Tot_Pga (1, 2, 5, 4, 6, 7) " + totals + ", the lines' sums " + sums + closer);
    }

    // The deduction the stored lines and the first stored answers row give.
    DeductionInputs inputs;
    for (const Category& c : Categories) {
        // Here a category without lines counts as 0, since the computation takes amounts; NULL
        // matters only to the comparison above.
        inputs.*c.input = Currency::FromDouble(db.Number("SELECT " + LinesSum(c.cat, aangeverNr)).value_or(0));
    }
    // Shared by both queries, so that the share and the threshold answer come from the same row.
    const char* firstAnswers = " FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1 ORDER BY NR LIMIT 1";
    inputs.aandeelPartner =
        Currency::FromDouble(db.Number(std::string("SELECT AANDEELPARTNER") + firstAnswers).value_or(0));
    inputs.dubbeleDrempel = db.Text(std::string("SELECT DUBBELE_DREMPEL") + firstAnswers).value_or("");
    const DeductionResult result = ComputeDeduction(inputs);
    // Follows the order of SharedHousehold::Host(), as the two texts are compared whole. A result
    // without a threshold gives 0.0000, so a NULL in DR_SCHOLING is a difference even then.
    const std::string expected = WholeEuros(result.deelBelpl) + "|" + WholeEuros(result.deelPartner) + "|" +
                                 WholeEuros(result.studieDrempel.value_or(Currency()));
    const std::string host = household_.Host();
    if (host != expected) {
        Add(Check::HostFollowsStore, "the host (B_Totalen|P_Totalen|DR_SCHOLING) " + host +
                                         ", the stored lines' sums " + sums + " and answers " + answers_ + " give " +
                                         expected + closer);
    }
}

}  // namespace scholing

#endif
