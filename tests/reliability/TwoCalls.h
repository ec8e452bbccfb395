#pragma once
// Two calls of the library on one household file, each in a process of its own, played step by
// step in the order the test gives, and what must hold of them: after every step no line that
// was stored has gone unless its own call deleted it, and no message box shows but those the
// step may show; after the last close one answers row, the category totals the sums of the
// last closing declarant's lines, and the host's shares and threshold what the stored lines
// and answers give by the deduction computation. POSIX only.

#ifndef _WIN32

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "reliability/CallProcess.h"

namespace scholing {

// The start of the message that tells a user the stored answers changed since the window read
// them, with both values.
inline constexpr char AnswersChangedPrefix[] = "De antwoorden";
// The message for a line another program deleted under the user's edit.
inline constexpr char LineDeletedMeanwhile[] = "de rij is intussen door een ander programma verwijderd";
inline constexpr char DeleteQuestion[] = "Regel verwijderen ?";

// The household the calls share: taxpayer 1 with a fiscal partner, one stored line of 2,000 in
// category 1 for declarant 1 with its category totals, rows in the host's end totals, and,
// when asked, the answers 40 % and "N".
class SharedHousehold {
public:
    SharedHousehold(const std::string& parent, bool withAnswers);

    const std::string& Directory() const { return database_.Directory(); }
    const HouseholdDatabase& Database() const { return database_; }
    // The taxpayer's lines: NR to "CAT|OMSCHRIJVING|BEDRAG|AANGEVER" as stored.
    std::map<int, std::string> Lines() const;
    // Every answers row of the taxpayer as "AANDEELPARTNER|DUBBELE_DREMPEL|AANGEVER", ';' between
    // rows.
    std::string Answers() const;
    // The host's figures: "B_Totalen|P_Totalen|DR_SCHOLING", four decimals each.
    std::string Host() const;

private:
    HouseholdDatabase database_;
};

enum class Check {
    CallsRun,           // every step answered, every line played, every close accepted
    OneAnswersRow,
    TotalsFollowLines,  // Tot_Pga's six totals are the sums of the last closer's lines
    HostFollowsStore,   // the host's shares and threshold follow the stored lines and answers
    NoLineLost,
    NoFalseMissingRow,  // no "rij ... bestaat niet" while the rows are there
    OnlyExpectedBoxes,
    ExpectedBoxesShown,
    CaseOutcome,        // the exact case's own figures
};

const char* CheckName(Check check);

struct Finding {
    Check check;
    std::string detail;
};

class TwoCalls {
public:
    static constexpr int Calls = 2;

    TwoCalls(const SharedHousehold& household, const std::string& folder);

    // One step of call who (0 or 1): a playback line, "open N" or "die". required: the boxes it
    // must show, AnswersChangedPrefix standing for any box that starts with it, shown at this
    // step or at an earlier one of the call. False when a call failed and nothing more can be
    // played.
    bool Perform(int who, const std::string& line, const std::vector<std::string>& required = {});
    // A close by line, tried again when refused, as a user would: the missing double-threshold
    // answer first answered "n".
    bool Close(int who, const std::string& line);

    const CallState& State(int who) const { return states_[who]; }
    const std::vector<std::string>& LastBoxes(int who) const { return lastBoxes_[who]; }
    bool Stopped() const { return stopped_; }
    // The checks of the file after the last close.
    void CheckEnd();
    void Add(Check check, const std::string& detail);

    const std::vector<Finding>& Findings() const { return findings_; }
    // The steps that clicked a control their window did not show, and were not played.
    const std::vector<std::string>& Skipped() const { return skipped_; }
    // Every step as played, one "A: line" each.
    const std::string& Played() const { return played_; }

private:
    // lines_ and answers_ are still those before the step.
    void CheckBoxes(int who, const std::string& line, const CallState& before, const std::vector<std::string>& boxes,
                    std::vector<std::string> required);
    void CheckNoLineLost(int who, const std::string& line, const CallState& before,
                         const std::map<int, std::string>& after);
    // "A's 'key Down'", as the findings name a step.
    std::string StepName(int who, const std::string& line) const;

    const SharedHousehold& household_;
    std::array<std::unique_ptr<CallProcess>, Calls> processes_;
    std::array<CallState, Calls> states_;
    std::array<int, Calls> declarants_ = {0, 0};
    std::array<std::vector<std::string>, Calls> lastBoxes_;  // of each call's last step
    // The stored answers changed by the other call since this one's call opened.
    std::array<bool, Calls> answersChangedMeanwhile_ = {false, false};
    // The boxes telling this call so, shown at a step that did not ask for them.
    std::array<std::vector<std::string>, Calls> answersToldEarlier_;
    std::map<int, std::string> lines_;  // as stored after the last step
    std::string answers_;               // as stored after the last step
    int lastCloser_ = -1;
    bool stopped_ = false;
    std::vector<Finding> findings_;
    std::vector<std::string> skipped_;
    std::string played_;
};

}  // namespace scholing

#endif
