// The whole window over a file system that fails: a fault that persists (a full disk, a network
// share gone) never keeps the user in the window, and a fault that passes
// loses nothing typed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Hoofd/HoofdFixture.h"
#include "forms/Playback.h"
#include "reliability/FaultyFileSystem.h"
#include "reliability/Figures.h"

namespace scholing {
namespace {

// The window over a household of one taxpayer whose host total was 111, on the faulty file
// system.
class FaultyFileSession : public HoofdSession {
public:
    FaultyFileSession()
    {
        RegisterFaultyFileSystem();
        household.AddTaxpayer(1);
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
        household.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (1, 111)");
    }
    ~FaultyFileSession() { DisarmFault(); }

    // A new line typed up to its amount, still in the cell editor.
    void TypeLine()
    {
        Type("1");
        Key(Key::Tab);
        Type("Boek");
        Key(Key::Tab);
        Type("2000");
    }
    bool HostWindowShown() const { return backend.ForeignWindowVisible(HostWindow).value_or(true); }
    std::string LastMessage() const { return MessageTexts().empty() ? "" : MessageTexts().back(); }
    double StoredLines() { return household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\"").value_or(-1); }
    std::optional<double> TaxpayerShare()
    {
        return household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1");
    }

    const struct ClosingPath {
        const char* name;
        std::function<void()> close;
    } paths_[3] = {
        {"F12", [this] { Key(Key::F12); }},
        // A click on the menu item, with its errors handled as the window's events are.
        {"Afsluiten", [this] { application.Dispatch([this] { window->Afsluiten1.Click(); }); }},
        {"close box or Alt+F4", [this] { Native().SystemCommandRequested(SystemCommand::Close); }},
    };
};

class WindowIoFaultTest : public ::testing::Test, public FaultyFileSession {};

constexpr struct {
    FileCall call;
    const char* name;
} PersistingFaults[] = {{FileCall::Write, "a full disk"}, {FileCall::Sync, "a network share gone"}};

TEST_F(WindowIoFaultTest, APersistingFaultOffersAFurtherCloseToLeaveWithoutStoringAndSaysWhatIsLost)
{
    for (const auto& fault : PersistingFaults) {
        for (const ClosingPath& path : paths_) {
            SCOPED_TRACE(std::string(fault.name) + ", " + path.name);
            Open();
            TypeLine();
            ArmFault(fault.call, 0, true);

            path.close();
            ASSERT_TRUE(window->IsShown()) << "the first failure keeps the window, as any failed store does";
            ASSERT_EQ(backend.MessageBoxes().size(), 1u);
            EXPECT_EQ(backend.MessageBoxes().back().buttons, MessageButtons::Ok);
            EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Insert) << "the line stays pending";

            // A further close: the error again, then the offer; Cancel stays.
            backend.QueueAnswer(MessageAnswer::Ok);
            backend.QueueAnswer(MessageAnswer::Cancel);
            path.close();
            ASSERT_TRUE(window->IsShown());
            ASSERT_EQ(backend.MessageBoxes().size(), 3u) << LastMessage();
            const RecordedMessageBox& offer = backend.MessageBoxes().back();
            EXPECT_EQ(offer.buttons, MessageButtons::OkCancel);
            EXPECT_NE(offer.text.find("zonder op te slaan"), std::string::npos) << offer.text;
            EXPECT_NE(offer.text.find("Boek"), std::string::npos) << "names the line that would be lost: " << offer.text;
            EXPECT_NE(offer.text.find("2.000"), std::string::npos) << offer.text;
            EXPECT_NE(offer.text.find("aangifte"), std::string::npos) << "says the totals stay as they were";
            EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Insert);
            EXPECT_FALSE(HostWindowShown());

            // And OK leaves, writing nothing.
            backend.QueueAnswer(MessageAnswer::Ok);
            backend.QueueAnswer(MessageAnswer::Ok);
            path.close();
            EXPECT_FALSE(window->IsShown()) << LastMessage();
            EXPECT_TRUE(HostWindowShown());
            EXPECT_EQ(backend.MessageBoxes().size(), 5u) << LastMessage();

            DisarmFault();
            EXPECT_EQ(household.Text("PRAGMA integrity_check"), "ok");
            EXPECT_EQ(StoredLines(), 0);
            EXPECT_EQ(TaxpayerShare(), 111.0) << "the host's total as it was";
            window.reset();
            backend.ClearMessageBoxes();
        }
    }
}

TEST_F(WindowIoFaultTest, AFurtherCloseAfterTheFaultIsGoneStoresWithoutAsking)
{
    for (const ClosingPath& path : paths_) {
        SCOPED_TRACE(path.name);
        household.Exec("DELETE FROM \"Pga_Scholings.db\"");
        Open();
        TypeLine();
        ArmFault(FileCall::Write, 0, true);
        path.close();
        ASSERT_TRUE(window->IsShown());
        DisarmFault();

        path.close();
        EXPECT_FALSE(window->IsShown()) << LastMessage();
        EXPECT_EQ(backend.MessageBoxes().size(), 1u) << LastMessage();
        EXPECT_EQ(StoredLines(), 1);
        EXPECT_EQ(TaxpayerShare(), (2000 - 500) * 0.6);
        window.reset();
        backend.ClearMessageBoxes();
    }
}

TEST_F(WindowIoFaultTest, AScriptThatEndsUnderAPersistingFaultStillEndsTheCall)
{
    Create();
    application.SetPlayback(std::make_unique<Playback>(Playback::FromText("type 1\nkey Tab\ntype Boek\n")));
    ArmFault(FileCall::Write, 0, true);  // opening only reads
    window->ShowModal();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(HostWindowShown());
    DisarmFault();
    EXPECT_EQ(household.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(StoredLines(), 0);
    EXPECT_EQ(TaxpayerShare(), 111.0);
}

TEST_F(WindowIoFaultTest, AStoreFaultWhileTheGridHasTheFocusIsShownAndClearsNothingTyped)
{
    Open();
    TypeLine();
    Click(window->DBGrid_Scholing);  // below the lines: the cell editor goes, the line stays
    ASSERT_EQ(window->ActiveControl(), &window->DBGrid_Scholing);
    ArmFault(FileCall::Write, 0, true);
    Key(Key::F12);
    ASSERT_TRUE(window->IsShown());
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_NE(LastMessage().find("de schijf is vol"), std::string::npos) << LastMessage();
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.FieldByName("BEDRAG").AsString(), "2000");
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.FieldByName("OMSCHRIJVING").AsString(), "Boek");

    DisarmFault();
    Key(Key::F12);
    EXPECT_FALSE(window->IsShown()) << LastMessage();
    EXPECT_EQ(StoredLines(), 1);
}

// The change of page stores the line being typed and the totals in one commit; when that fails
// the line is still being typed, not lost with the rolled-back transaction.
TEST_F(WindowIoFaultTest, APageChangeThatCannotStoreKeepsTheLineTypedAndTheTotalsStale)
{
    for (const auto& fault : PersistingFaults) {
        SCOPED_TRACE(fault.name);
        household.Exec("DELETE FROM \"Pga_Scholings.db\"");
        Open();
        TypeLine();
        Click(window->DBGrid_Scholing);
        ArmFault(fault.call, 0, true);
        Key(Key::Next);
        ASSERT_EQ(window->PageControl1.ActivePageIndex(), 0);
        ASSERT_EQ(backend.MessageBoxes().size(), 1u);
        const Table& lines = dataModule.Tbl_Pga_Scholing;
        EXPECT_EQ(lines.State(), DataSetState::Insert);
        EXPECT_EQ(lines.FieldByName("OMSCHRIJVING").AsString(), "Boek");
        EXPECT_EQ(lines.FieldByName("BEDRAG").AsString(), "2000");
        EXPECT_FALSE(dataModule.TotalsUpToDate());

        DisarmFault();
        EXPECT_EQ(StoredLines(), 0);
        Key(Key::Next);
        EXPECT_EQ(window->PageControl1.ActivePageIndex(), 1) << LastMessage();
        EXPECT_EQ(StoredLines(), 1);
        EXPECT_EQ(household.Number("SELECT SCHOOL_CAT1 FROM \"Tot_Pga.db\" WHERE ID = 1"), 2000.0);
        EXPECT_TRUE(dataModule.TotalsUpToDate());
        window.reset();
        backend.ClearMessageBoxes();
    }
}

// One call as a user makes it: a line typed, the next page, the partner's share retyped, F12.
// After a message the user tries the step again, once the fault has passed: Page Down once
// more, F12 once more; a new call when the tables did not open or
// the results could not be written.
class WholeCallUnderAFault : public FaultyFileSession {
public:
    // Why the run did not hold; empty when it did.
    std::string Run(FileCall call, long n)
    {
        ArmFault(call, n);
        bool opened = Call();
        const bool struck = FaultInjected();
        const bool reported = !backend.MessageBoxes().empty();
        DisarmFault();
        for (int retry = 0; retry < 2 && window->IsShown(); ++retry) Key(Key::F12);
        if (window->IsShown()) return "the window stayed open after the fault had gone";
        if (!opened) opened = Call();
        if (!opened) return "the tables did not open again";
        for (const auto& box : backend.MessageBoxes()) {
            if (box.text.empty()) return "an empty message";
            if (box.text.rfind("Fout bij afsluiten", 0) == 0) {
                // The window closed all the same; the next call's close writes the results.
                Open();
                Key(Key::F12);
                break;
            }
        }
        // A lock refused once is waited for and taken on the retry, unseen by the user; a sync
        // failing as the connection closes is told to nobody.
        if (struck && !reported && call != FileCall::Lock && !FaultStruckBeforeClose())
            return "a failure without a message";
        if (household.Text("PRAGMA integrity_check") != "ok") return "the integrity check failed";
        const auto stored = household.Text("SELECT GROUP_CONCAT(CAT || '|' || OMSCHRIJVING || '|' || BEDRAG) "
                                           "FROM \"Pga_Scholings.db\"");
        if (stored != "4|Avondstudie|1500.0") return "the lines are " + stored.value_or("none");
        if (household.Number("SELECT AANDEELPARTNER FROM \"Pga_ScholingsAlg.db\"") != 50.0) return "the share";
        if (TaxpayerShare() != 500.0) return "the taxpayer's total";
        if (household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1") != 500.0)
            return "the partner's total";
        return {};
    }

private:
    // False when the tables did not open; the window is then closed again.
    bool Call()
    {
        Open();
        if (!dataModule.TablesLinked()) {
            Key(Key::F12);
            return false;
        }
        Type("4");
        Key(Key::Tab);
        Type("Avondstudie");
        Key(Key::Tab);
        Type("1500");
        // Below the lines: the cell editor goes and the grid itself keeps the line, which the
        // change of page posts.
        Click(window->DBGrid_Scholing);
        for (int tries = 0; tries < 2 && window->PageControl1.ActivePageIndex() == 0; ++tries) Key(Key::Next);
        if (window->ActiveControl() == &window->DBEdit4) Type("50");
        Key(Key::F12);
        return true;
    }
};

TEST(WindowIoFaultWholeCallTest, EveryFailingReadWriteSyncOrLockIsReportedLosesNothingTypedAndLeavesAGoodFile)
{
    long tried = 0;
    long held = 0;
    const struct {
        FileCall call;
        const char* name;
    } calls[] = {{FileCall::Read, "read"}, {FileCall::Write, "write (a full disk)"}, {FileCall::Sync, "sync"},
                 {FileCall::Lock, "lock"}};
    for (const auto& c : calls) {
        for (long n = 0;; ++n) {
            WholeCallUnderAFault run;
            const std::string why = run.Run(c.call, n);
            if (!FaultInjected()) {
                EXPECT_EQ(why, "") << "the call without a fault";
                break;
            }
            ++tried;
            if (why.empty()) {
                ++held;
            } else {
                std::string shown;
                for (const auto& box : run.backend.MessageBoxes()) shown += "\n  [" + box.text + "]";
                ADD_FAILURE() << "the " << c.name << " call number " << n + 1 << " failing: " << why << shown;
            }
        }
    }
    AddFigure("whole calls through the window with the Nth read, write (full disk), sync or lock failing, for every "
              "N: reported, nothing typed lost, the host's totals following the lines, the file intact",
              tried, held);
}

}  // namespace
}  // namespace scholing
