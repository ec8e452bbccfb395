// A call on a household on the test server whose session the server ends in the middle, as it
// does when it shuts down: the next key is told that the link broke, once, and nothing typed is
// lost: the close stores the line being typed on a connection made anew.

#include <gmock/gmock.h>

#include <string>

#include "Hoofd/HoofdFixture.h"

namespace scholing {
namespace {

using ::testing::HasSubstr;

class ServerGoneTest : public HoofdFixture {
protected:
    ServerGoneTest()
    {
        household.AddTaxpayer(1);
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
    }
};

TEST_F(ServerGoneTest, TheNextKeyIsToldAndTheCloseStoresWhatWasTyped)
{
    Open(1);
    Type("1");
    Key(Key::Tab);
    Type("Boek");
    Key(Key::Tab);
    Type("2000");
    household.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                   "pid <> pg_backend_pid()");
    Key(Key::F12);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_THAT(backend.MessageBoxes().front().text, HasSubstr("de verbinding met de server is verbroken"));
    EXPECT_FALSE(window->IsShown()) << "the close stored everything on a new connection";
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 1.0);
    EXPECT_EQ(household.Number("SELECT SCHOOL_CAT1 FROM \"Tot_Pga.db\" WHERE ID = 1"), 2000.0);
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 900.0);
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1"), 600.0);
}

}  // namespace
}  // namespace scholing
