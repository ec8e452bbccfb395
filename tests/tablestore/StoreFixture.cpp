/*
 * Builds a fresh household store for each test and gives the tests ways to reach it that bypass
 * the record sets. The constructor makes either a database on the test server or a folder with an
 * SQLite file and registers it under the same alias, so the tables built here open without knowing
 * which one they got. From then on server_ is the switch: Exec, Column and AddLine use the server
 * when it is set and otherwise open a connection to the file for that one call. Those connections
 * are not the test session's, so they read committed rows only, and what they write reaches the
 * session as another program's work.
 */
#include "tablestore/StoreFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Statement.h"
#include "TestSession.h"

namespace scholing {

namespace fs = std::filesystem;

std::string StateName(DataSetState state)
{
    switch (state) {
    case DataSetState::Inactive:
        return "Inactive";
    case DataSetState::Browse:
        return "Browse";
    case DataSetState::Edit:
        return "Edit";
    case DataSetState::Insert:
        return "Insert";
    case DataSetState::SetKey:
        return "SetKey";
    case DataSetState::CalcFields:
        return "CalcFields";
    }
    // Reached only by a value outside the enumerators above. Without a default label the compiler
    // can still warn of an enumerator that has no case.
    return "?";
}

StoreTest::StoreTest() : directory_(UniqueDirectory("scholing-tablestore"))
{
    // One alias file per test program.
    static const bool aliasFileSet = [] {
        // Runs for the first fixture constructed only. Later fixtures register Alias in the same
        // file again, each for its own database.
        SetEnvironment("SCHOLING_ALIASES", (fs::path(UniqueDirectory("scholing-aliases")) / "aliases.ini").string());
        return true;
    }();
    (void)aliasFileSet;
    if (test::OnServer()) {
        server_ = std::make_unique<test::ServerDatabase>();
        RegisterServerAlias(TestAliasFile(), Alias, server_->Connection(), test::ServerDatabase::PasswordFile());
        // The schema in the folder is not created on a server run, but directory_ is set all the
        // same, so the destructor needs no branch of its own.
        return;
    }
    RegisterAlias(TestAliasFile(), Alias, directory_);
    CreateHouseholdSchema(directory_);
}

StoreTest::~StoreTest()
{
    std::error_code ignored;
    // Permissions are restored first, because a read-only file cannot be removed on every
    // platform. The error_code overloads are used since the file may be absent and an exception
    // must not leave a destructor.
    fs::permissions(DatabaseFile(), fs::perms::owner_all, ignored);
    fs::remove_all(directory_, ignored);
}

std::string StoreTest::DatabaseFile() const
{
    return (fs::path(directory_) / "database.sqlite3").string();
}

std::string StoreTest::DatabaseName() const
{
    return server_ ? server_->Connection() : DatabaseFile();
}

void StoreTest::Exec(const std::string& sql) const
{
    if (server_) return server_->Exec(sql);
    // The connection is a temporary that ends with this statement, so none stays open between
    // calls to stand in the way of the store.
    RawConnection(DatabaseFile()).Exec(sql);
}

std::vector<std::string> StoreTest::Column(const std::string& sql) const
{
    if (server_) return server_->Column(sql);
    return RawConnection(DatabaseFile()).Column(sql);
}

// The table is returned closed, so a test can still change its table name, index or master before
// it calls Open.
std::unique_ptr<Table> StoreTest::ExpenseLines(const std::string& name) const
{
    auto table = std::make_unique<Table>(name);
    table->SetSession(&TestSession());
    table->SetDatabaseName(Alias);
    // Named without the ".db" that the SQL in this fixture spells out; the table is found either
    // way.
    table->SetTableName("Pga_Scholings");
    table->AddField("NR", FieldType::AutoIncrement);
    table->AddField("ID", FieldType::Integer);
    table->AddField("CAT", FieldType::Text, 1);
    table->AddField("OMSCHRIJVING", FieldType::Text, 70);
    Field& bedrag = table->AddField("BEDRAG", FieldType::Money);
    bedrag.SetDisplayFormat("#,0");
    bedrag.SetEditFormat("#");
    table->AddField("AANGEVER", FieldType::Text, 1);
    return table;
}

std::unique_ptr<Table> StoreTest::Taxpayers() const
{
    auto table = std::make_unique<Table>("Tbl_Belastingplichtige");
    table->SetSession(&TestSession());
    table->SetDatabaseName(Alias);
    table->SetTableName("Belplichtige.db");
    table->AddField("ID", FieldType::AutoIncrement);
    table->AddField("CORRESP_NAAM", FieldType::Text, 30);
    table->AddField("P_NAAM", FieldType::Text, 30);
    table->AddField("FISCAAL_PARTNER", FieldType::Text, 1);
    return table;
}

// The ID is given although the column numbers itself, so that tests can refer to a taxpayer by a
// known number. P_NAAM is left to the column's default.
void StoreTest::AddTaxpayer(int id, const std::string& name) const
{
    Exec("INSERT INTO \"Belplichtige.db\" (ID, CORRESP_NAAM, FISCAAL_PARTNER) VALUES (" + std::to_string(id) + ", '" + name +
         "', 'N')");
}

// NR is not given, so the database numbers the lines in the order of the calls. Tests count on
// this: the first line added is NR 1, the second NR 2.
void StoreTest::AddLine(int id, const std::string& cat, const std::string& omschrijving, double bedrag,
                        const std::string& aangever) const
{
    if (server_) {
        // The amount exactly as given, not as money rounds it.
        const auto literal = [](const std::string& text) {
            std::string quoted = "'";
            // A quote inside the text is doubled, as SQL wants it: d'Or becomes 'd''Or'.
            for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            return quoted + "'";
        };
        char amount[32];
        // Seventeen significant digits bring any double back unchanged: 0.1 is written as
        // 0.10000000000000001. The longest such text has 24 characters, so 32 leave room for the
        // end mark.
        std::snprintf(amount, sizeof amount, "%.17g", bedrag);
        server_->Exec("INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES (" + std::to_string(id) +
                      ", " + literal(cat) + ", " + literal(omschrijving) + ", " + amount + ", " + literal(aangever) + ")");
        return;
    }
    RawConnection connection(DatabaseFile());
    sqlite3_stmt* statement = nullptr;
    // The result is not looked at here: a failed prepare leaves the statement null, and stepping a
    // null statement returns an error code that ends in the throw below.
    sqlite3_prepare_v2(connection.Handle(),
                       "INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES (?, ?, ?, ?, ?)", -1,
                       &statement, nullptr);
    sqlite3_bind_int(statement, 1, id);
    sqlite3_bind_text(statement, 2, cat.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, omschrijving.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(statement, 4, bedrag);
    sqlite3_bind_text(statement, 5, aangever.c_str(), -1, SQLITE_TRANSIENT);
    // An INSERT yields no rows, so success is SQLITE_DONE and not SQLITE_ROW. The code is kept
    // while the statement is finalized, so that the throw leaks nothing.
    const int code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) throw std::runtime_error("AddLine failed");
}

}  // namespace scholing
