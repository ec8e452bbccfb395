// The whole window over a file system that fails: a fault that persists (a full disk, a network
// share gone) never keeps the user in the window, and a fault that passes
// loses nothing typed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Hoofd/HoofdFixture.h"
#include "reliability/FaultyFileSystem.h"

namespace scholing {
namespace {

class WindowIoFaultTest : public HoofdFixture {
protected:
    WindowIoFaultTest()
    {
        RegisterFaultyFileSystem();
        household.AddTaxpayer(1);
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
        household.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (1, 111)");
    }
    ~WindowIoFaultTest() override { DisarmFault(); }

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

}  // namespace
}  // namespace scholing
