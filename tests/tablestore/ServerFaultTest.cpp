// The faults only a server has: a wrong password, a server that is not there, and a server that
// goes away in the middle of a call. Each gives a Dutch message naming the server and never
// the password, keeps what was typed, and is over once the server can be reached again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Errors.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/ConnectionString.h"
#include "tablestore/Database.h"
#include "tablestore/Session.h"
#include "tablestore/StoreFixture.h"
#include "TestSession.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class ServerFaultTest : public StoreTest {
protected:
    // The test's connection string with one attribute changed.
    std::string Changed(const std::string& key, const std::string& value) const
    {
        auto attributes = ParseConnectionString(server_->Connection());
        for (auto& attribute : attributes) {
            if (attribute.key == key) attribute.value = value;
        }
        return FormatConnectionString(attributes);
    }

    // What opening the lines through an alias of that connection and password says.
    std::string OpenFailure(const std::string& connection, const std::string& password)
    {
        const std::string passwordFile = (fs::path(directory_) / "wachtwoord").string();
        fs::create_directories(directory_);
        std::ofstream(passwordFile, std::ios::binary | std::ios::trunc) << password << "\n";
        RegisterServerAlias(TestAliasFile(), "FOUT", connection, passwordFile);
        auto lines = ExpenseLines();
        lines->SetDatabaseName("FOUT");
        try {
            lines->Open();
        } catch (const StorageError& error) {
            return error.what();
        }
        return "opened";
    }
};

TEST_F(ServerFaultTest, AWrongPasswordOrAServerNotThereIsToldNamingTheServerNeverThePassword)
{
    const std::string password = test::ServerDatabase::Password();
    const struct {
        const char* what;
        std::string connection;
        std::string password;
        const char* reason;
    } cases[] = {
        {"a wrong password", server_->Connection(), "fout-wachtwoord-123", "gebruikersnaam of wachtwoord onjuist"},
        // A port nothing listens on, as when the network to the server is gone.
        {"no server at the port", Changed("Port", "1"), password, "de server is niet bereikbaar"},
        {"no such database", Changed("Database", "bestaat_niet"), password, "de database bestaat niet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string told = OpenFailure(c.connection, c.password);
        EXPECT_THAT(told, HasSubstr(c.reason));
        EXPECT_THAT(told, HasSubstr("server '" + WithoutPassword(c.connection) + "'"));
        EXPECT_THAT(told, Not(HasSubstr(c.password)));
        EXPECT_THAT(told, Not(HasSubstr("PWD")));
    }
}

TEST_F(ServerFaultTest, AServerThatGoesAwayFailsThePostKeepsTheLineAndTheNextTryStoresIt)
{
    AddTaxpayer(7, "Jansen");
    auto lines = ExpenseLines();
    lines->Open();
    lines->Append();
    lines->FieldByName("ID").SetInteger(7);
    lines->FieldByName("OMSCHRIJVING").SetText("getypt");
    // The server ends every session on the database, as it does when it shuts down.
    Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
         "pid <> pg_backend_pid()");
    std::string told;
    try {
        lines->Post();
    } catch (const StorageError& error) {
        told = error.what();
    }
    EXPECT_THAT(told, HasSubstr("de verbinding met de server is verbroken"));
    EXPECT_THAT(told, HasSubstr(DatabaseName()));
    EXPECT_EQ(lines->State(), DataSetState::Insert) << "the line is kept as typed";
    EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "getypt");
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\""), ::testing::IsEmpty());
    // The server is back: the next try makes a connection anew and stores the line once.
    lines->Post();
    EXPECT_EQ(lines->State(), DataSetState::Browse);
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\""), ::testing::ElementsAre("getypt"));
    lines->Close();
}

}  // namespace

}  // namespace scholing
