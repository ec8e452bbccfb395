// A call on a household on the test server whose session the server ends in the middle, as it
// does when it shuts down: the next key is told that the link broke, once, and nothing typed is
// lost: the close stores the line being typed on a connection made anew. A server that stays
// out of reach keeps no one in the window: the close tells what would be lost, and the window
// stays for another try or goes at the user's word.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "TestServer.h"

namespace scholing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;

class ServerGoneTest : public HoofdFixture {
protected:
    ServerGoneTest()
    {
        household.AddTaxpayer(1);
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
    }

    void TypeALine()
    {
        Type("1");
        Key(Key::Tab);
        Type("Boek");
        Key(Key::Tab);
        Type("2000");
    }

    // Every other session on the household's database ended, as a shutdown ends them.
    void EndTheCallsSessions()
    {
        household.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                       "pid <> pg_backend_pid()");
    }

    // A line typed, the server out of reach for the call, and two tries to close, the question
    // whether to leave without storing answered so: how often it was asked.
    int CloseTwiceOutOfReach(MessageAnswer toTheQuestion)
    {
        Open(1);
        TypeALine();
        AllowConnections(false);
        EndTheCallsSessions();
        int questions = 0;
        backend.answerHandler = [&](const RecordedMessageBox& box) {
            if (box.text.find("Afsluiten zonder op te slaan?") == std::string::npos) return MessageAnswer::Ok;
            EXPECT_THAT(box.text, HasSubstr("de nieuwe regel \"Boek\""));
            ++questions;
            return toTheQuestion;
        };
        Key(Key::F12);
        Key(Key::F12);
        backend.answerHandler = nullptr;
        return questions;
    }

    // New sessions on the household's database refused, or let in again.
    void AllowConnections(bool allow)
    {
        household.Exec(std::string("DO $$ BEGIN EXECUTE format('") + (allow ? "GRANT" : "REVOKE") +
                       " CONNECT ON DATABASE %I " + (allow ? "TO" : "FROM") + " PUBLIC, CURRENT_USER', current_database()); END $$");
    }
};

TEST_F(ServerGoneTest, TheNextKeyIsToldAndTheCloseStoresWhatWasTyped)
{
    Open(1);
    TypeALine();
    EndTheCallsSessions();
    Key(Key::F12);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_THAT(backend.MessageBoxes().front().text, HasSubstr("de verbinding met de server is verbroken"));
    EXPECT_FALSE(window->IsShown()) << "the close stored everything on a new connection";
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 1.0);
    EXPECT_EQ(household.Number("SELECT SCHOOL_CAT1 FROM \"Tot_Pga.db\" WHERE ID = 1"), 2000.0);
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 900.0);
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1"), 600.0);
}

TEST_F(ServerGoneTest, AServerOutOfReachKeepsTheLineForAnotherTry)
{
    EXPECT_EQ(CloseTwiceOutOfReach(MessageAnswer::Cancel), 1);
    EXPECT_TRUE(window->IsShown()) << "the window stays for another try";
    // A box for what failed at each key, not one for every painting after a box.
    const std::vector<std::string> texts = MessageTexts();
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
    EXPECT_LE(texts.size(), 6u);
    EXPECT_THAT(MessageTexts(), Contains(HasSubstr("de server is niet bereikbaar")));
    EXPECT_THAT(MessageTexts(), Each(Not(HasSubstr(test::ServerDatabase::Password()))));
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 0.0);
    // The server lets the call in again: the next close stores the line as typed.
    AllowConnections(true);
    Key(Key::F12);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 1.0);
    EXPECT_EQ(household.Number("SELECT SCHOOL_CAT1 FROM \"Tot_Pga.db\" WHERE ID = 1"), 2000.0);
}

TEST_F(ServerGoneTest, AServerOutOfReachLetsTheUserLeaveWithoutStoring)
{
    EXPECT_EQ(CloseTwiceOutOfReach(MessageAnswer::Ok), 1);
    EXPECT_FALSE(window->IsShown()) << "OK to the question leaves the window";
    AllowConnections(true);
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 0.0);
}

}  // namespace
}  // namespace scholing
