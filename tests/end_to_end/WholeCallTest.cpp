// Whole calls of the library through scholing-host, driven by playback scripts: what the host's
// tables hold afterwards and what the transcript says.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "end_to_end/HostSession.h"

namespace scholing::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string DoubleThresholdWarning =
    "messagebox warning OK Let op: U heeft de vraag over toepassing dubbele drempel nog NIET ingevuld.";

// Taxpayer 1 of the sample household has a fiscal partner and one stored line of category 1,
// 2,000; taxpayer 2 has none, and lines of 750 (category 1) and 1,200 (category 2).
class WholeCallTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(session_.Init().exitCode, 0); }

    HostRun Call(int id, const std::vector<std::string>& script)
    {
        HostRun run = session_.Call(id, 1, script);
        EXPECT_EQ(run.exitCode, 0);
        return run;
    }

    std::vector<std::string> Report(const HostRun& run) const
    {
        return {ReportLine(run, "B_Totalen.DB:"), ReportLine(run, "P_Totalen.DB:"), ReportLine(run, "Tot_Pga.db:"),
                ReportLine(run, "Pga_ScholingsAlg.db:")};
    }

    // The transcript without its caption lines.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& line : session_.Transcript()) {
            if (line.rfind("caption ", 0) != 0) events.push_back(line);
        }
        return events;
    }

    HostSession session_;
};

// The partner's share and the answer "N" on page 1, then the overview.
const std::vector<std::string> AnswerShareAndThreshold = {
    "click TabSheet_Aandeel", "type 40", "key Tab", "type N", "key Tab", "click TabSheet_Overzicht",
};

TEST_F(WholeCallTest, SingleThresholdSplitsTheDeduction)
{
    // Down on the last line opens a new one; Tab in the last column posts it and opens the next.
    std::vector<std::string> script = {
        "key Down", "type 4", "key Tab", "type Avondstudie", "key Tab", "type 1500", "key Tab",
        "type 6",   "key Tab", "type Vergoeding", "key Tab", "type 300",
    };
    script.insert(script.end(), AnswerShareAndThreshold.begin(), AnswerShareAndThreshold.end());
    script.push_back("click Afsluiten1");

    const HostRun run = Call(1, script);

    EXPECT_THAT(Report(run),
                ElementsAre("B_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=1620", "P_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=1080",
                            "Tot_Pga.db: ID=1 SCHOOL_CAT1=2000 SCHOOL_CAT2=null SCHOOL_CAT3=null SCHOOL_CAT4=1500 "
                            "SCHOOL_CAT6=300 SCHOOL_CAT7=null DR_SCHOLING=500",
                            "Pga_ScholingsAlg.db: NR=1 ID=1 AANDEELPARTNER=40 AANGEVER=\"1\" DUBBELE_DREMPEL=\"N\""));
    EXPECT_THAT(Events(), ElementsAre("page 1", "page 2"));
}

TEST_F(WholeCallTest, WithoutFiscalPartnerAnUnansweredCloseStoresN)
{
    const HostRun run = Call(2, {});

    // 750 + 1,200 - 500, all for the taxpayer; new end-totals rows for the ID.
    EXPECT_THAT(Report(run),
                ElementsAre("B_Totalen.DB: NR=2 ID=2 PGA_SCHOLING=1450", "P_Totalen.DB: NR=2 ID=2 PGA_SCHOLING=0",
                            "Tot_Pga.db: ID=2 SCHOOL_CAT1=750 SCHOOL_CAT2=1200 SCHOOL_CAT3=null SCHOOL_CAT4=null "
                            "SCHOOL_CAT6=null SCHOOL_CAT7=null DR_SCHOLING=500",
                            "Pga_ScholingsAlg.db: NR=1 ID=2 AANDEELPARTNER=null AANGEVER=\"1\" DUBBELE_DREMPEL=\"N\""));
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(WholeCallTest, WithFiscalPartnerAnUnansweredCloseIsRefused)
{
    const HostRun run = Call(1, {});

    // Nothing written back: the rows are those of the sample household.
    EXPECT_THAT(Report(run),
                ElementsAre("B_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=0", "P_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=0",
                            "Tot_Pga.db: ID=1 SCHOOL_CAT1=2000 SCHOOL_CAT2=null SCHOOL_CAT3=null SCHOOL_CAT4=null "
                            "SCHOOL_CAT6=null SCHOOL_CAT7=null DR_SCHOLING=null",
                            "Pga_ScholingsAlg.db: no row for ID 1"));
    EXPECT_THAT(Events(), ElementsAre("page 1", DoubleThresholdWarning, "answer OK", "playback-ended-open"));
}

TEST_F(WholeCallTest, OverviewWithTheQuestionOpenWarnsAndShowsPageOne)
{
    const HostRun run = Call(1, {"click TabSheet_Overzicht", "type J", "key Tab", "click Afsluiten1"});

    // The answer typed after the warning counts: the double threshold of 1,000.
    EXPECT_EQ(ReportLine(run, "B_Totalen.DB:"), "B_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=1000");
    EXPECT_EQ(ReportLine(run, "Pga_ScholingsAlg.db:"),
              "Pga_ScholingsAlg.db: NR=1 ID=1 AANDEELPARTNER=null AANGEVER=\"1\" DUBBELE_DREMPEL=\"J\"");
    EXPECT_THAT(Events(), ElementsAre("page 2", "page 1", DoubleThresholdWarning, "answer OK"));
}

TEST_F(WholeCallTest, ALineLeftByAClickOnAnotherTabCounts)
{
    // A new line after the last of two, typed and left without Enter, arrow or Tab: only the
    // page change posts it.
    std::vector<std::string> script = {"key Ctrl+End", "key Down", "type 1",  "key Tab",
                                       "type Cursus",  "key Tab",  "type 250"};
    script.insert(script.end(), AnswerShareAndThreshold.begin(), AnswerShareAndThreshold.end());
    script.push_back("click Afsluiten1");

    const HostRun run = Call(2, script);

    // 750 + 250 + 1,200 - 500 = 1,700, of which 60 % for the taxpayer.
    EXPECT_THAT(Report(run),
                ElementsAre("B_Totalen.DB: NR=2 ID=2 PGA_SCHOLING=1020", "P_Totalen.DB: NR=2 ID=2 PGA_SCHOLING=680",
                            "Tot_Pga.db: ID=2 SCHOOL_CAT1=1000 SCHOOL_CAT2=1200 SCHOOL_CAT3=null SCHOOL_CAT4=null "
                            "SCHOOL_CAT6=null SCHOOL_CAT7=null DR_SCHOLING=500",
                            "Pga_ScholingsAlg.db: NR=1 ID=2 AANDEELPARTNER=40 AANGEVER=\"1\" DUBBELE_DREMPEL=\"N\""));
}

TEST_F(WholeCallTest, TheKeyboardAloneEntersTheLinesAnswersAndCloses)
{
    // Enter runs through the columns and on to a new line; Page Down changes page, Enter moves
    // on from the share to the threshold answer, F12 closes.
    const HostRun run = Call(1, {"key Insert", "type 4",      "key Enter", "type Avondstudie", "key Enter",
                                 "type 1500",  "key Enter",   "key PageDown", "type 40",        "key Enter",
                                 "type n",     "key PageDown", "key F12"});

    // 2,000 + 1,500 - 500, of which 60 % for the taxpayer.
    EXPECT_THAT(Report(run),
                ElementsAre("B_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=1800", "P_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=1200",
                            "Tot_Pga.db: ID=1 SCHOOL_CAT1=2000 SCHOOL_CAT2=null SCHOOL_CAT3=null SCHOOL_CAT4=1500 "
                            "SCHOOL_CAT6=null SCHOOL_CAT7=null DR_SCHOLING=500",
                            "Pga_ScholingsAlg.db: NR=1 ID=1 AANDEELPARTNER=40 AANGEVER=\"1\" DUBBELE_DREMPEL=\"N\""));
    EXPECT_THAT(Events(), ElementsAre("page 1", "page 2"));
}

TEST_F(WholeCallTest, ADeclarantTheTablesCannotHoldIsRefusedAtOnce)
{
    for (const int declarant : {10, -1}) {
        const HostRun run = session_.Call(2, declarant, {});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_THAT(run.output, testing::Contains("result: " + std::to_string(declarant)));
        EXPECT_EQ(ReportLine(run, "B_Totalen.DB:"), "B_Totalen.DB: no row for ID 2") << "nothing written";
        EXPECT_THAT(Events(), ElementsAre("messagebox error OK Aangevernummer " + std::to_string(declarant) +
                                              " is ongeldig: het wordt als één teken opgeslagen, dus verwacht wordt "
                                              "een cijfer van 0 tot en met 9, zoals 1 (belastingplichtige) of 2 "
                                              "(partner). Er is niets gewijzigd.",
                                          "answer OK"));
    }
}

}  // namespace
}  // namespace scholing::test
