/*
 * Sets up a household for one test, either as a SQLite file in its own directory or as a database
 * on the test server, and reads and writes it with plain SQL. The constructor picks the backend
 * once by filling server_ or leaving it null, and the other methods branch on that pointer. On a
 * file, Exec, Number, Text and Rows each open a connection for the one call. The Add helpers build
 * their INSERT statements and go through Exec.
 */
#include "DataModule/HouseholdDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Statement.h"
#include "RawConnection.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;

// Exact: the double SQLite reads back is the one given.
std::string SqlNumber(double value)
{
    std::ostringstream text;
    // 17 significant digits identify a double uniquely: 0.1 is written as 0.10000000000000001 and
    // reads back as the same value.
    text << std::setprecision(17) << value;
    return text.str();
}

// One connection per statement, so none is left holding a lock while the store works.
std::string DatabaseFile(const std::string& directory)
{
    return (fs::path(directory) / "database.sqlite3").string();
}

}  // namespace

HouseholdDatabase::HouseholdDatabase() : HouseholdDatabase(fs::temp_directory_path()) {}

HouseholdDatabase::HouseholdDatabase(const fs::path& parent) : directory_(UniqueDirectory("scholing-household", parent))
{
    // Must come before Register, which looks at server_ to decide what the alias points to.
    if (test::OnServer()) server_ = std::make_unique<test::ServerDatabase>();
    Register(AliasFile(), "ZOR08");
    if (!server_) CreateHouseholdSchema(directory_);
}

void HouseholdDatabase::Register(const std::string& aliasFile, const std::string& alias) const
{
    if (server_) {
        RegisterServerAlias(aliasFile, alias, server_->Connection(), test::ServerDatabase::PasswordFile());
    } else {
        RegisterAlias(aliasFile, alias, directory_);
    }
}

// The first call stores the new path in the environment, so later calls return that same file. An
// empty variable counts as unset.
std::string HouseholdDatabase::AliasFile()
{
    // One alias file per test program (or per child that names its own), beside the
    // databases; the library's calls find it too.
    if (const char* named = std::getenv("SCHOLING_ALIASES"); named && *named) return named;
    const std::string file = (fs::path(UniqueDirectory("scholing-household")) / "aliases.ini").string();
    SetEnvironment("SCHOLING_ALIASES", file);
    return file;
}

// The error_code overload reports a failed removal in ignored instead of throwing from a
// destructor. DataModuleFixture declares db first, so its data module is destroyed before the
// directory goes.
HouseholdDatabase::~HouseholdDatabase()
{
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void HouseholdDatabase::Exec(const std::string& sql) const
{
    if (server_) return server_->Exec(sql);
    // The connection is a temporary and is closed at the end of this statement.
    RawConnection(DatabaseFile(directory_)).Exec(sql);
}

std::optional<double> HouseholdDatabase::Number(const std::string& sql) const
{
    std::optional<double> value;
    if (server_) {
        auto statement = server_->Raw().Prepare(sql, "test");
        if (statement.Step() && !statement.IsNull(0)) value = statement.Real(0);
        statement.Run();
        return value;
    }
    RawConnection(DatabaseFile(directory_)).First(sql, [&](sqlite3_stmt* statement) {
        // The type is checked first because SQLite returns 0.0 for a null column, which would look
        // like a stored zero.
        if (sqlite3_column_type(statement, 0) != SQLITE_NULL) value = sqlite3_column_double(statement, 0);
    });
    return value;
}

std::optional<std::string> HouseholdDatabase::Text(const std::string& sql) const
{
    std::optional<std::string> value;
    if (server_) {
        auto statement = server_->Raw().Prepare(sql, "test");
        if (statement.Step() && !statement.IsNull(0)) value = statement.Text(0);
        statement.Run();
        return value;
    }
    RawConnection(DatabaseFile(directory_)).First(sql, [&](sqlite3_stmt* statement) {
        // A null column gives a null pointer here, which a std::string can't be assigned from. The
        // assignment copies the text, as SQLite's buffer does not outlive the statement.
        if (sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
    });
    return value;
}

std::vector<std::vector<HouseholdDatabase::Cell>> HouseholdDatabase::Rows(const std::string& sql) const
{
    std::vector<std::vector<Cell>> rows;
    if (server_) {
        auto statement = server_->Raw().Prepare(sql, "test");
        while (statement.Step()) {
            auto& row = rows.emplace_back();
            for (int column = 0; column < statement.ColumnCount(); ++column) {
                // The kind of stored value decides which half of the Cell is filled: a string goes
                // to text, a monostate leaves both empty, and what remains is read as a number.
                const FieldValue value = statement.StoredValue(column);
                if (std::holds_alternative<std::string>(value)) {
                    row.push_back({std::nullopt, std::get<std::string>(value)});
                } else if (std::holds_alternative<std::monostate>(value)) {
                    row.push_back({});
                } else {
                    row.push_back({statement.Real(column), std::nullopt});
                }
            }
        }
        return rows;
    }
    // Named, unlike the temporaries in Exec and Number, because the statement needs its connection
    // open for the whole loop.
    RawConnection connection(DatabaseFile(directory_));
    sqlite3_stmt* statement = nullptr;
    // On failure SQLite leaves statement null, so there is nothing to finalize before the throw.
    if (sqlite3_prepare_v2(connection.Handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(connection.Handle()));
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                row.push_back({});
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                // Integers come back as doubles too, exact up to 2^53, so tests compare one number
                // type.
                row.push_back({sqlite3_column_double(statement, column), std::nullopt});
                break;
            default:
                row.push_back({std::nullopt, reinterpret_cast<const char*>(sqlite3_column_text(statement, column))});
            }
        }
    }
    // Has to precede the return, where connection is destroyed: SQLite does not close a connection
    // cleanly while a statement on it is open.
    sqlite3_finalize(statement);
    return rows;
}

void HouseholdDatabase::AddTaxpayer(int id, const std::string& fiscaalPartner) const
{
    Exec("INSERT INTO \"Belplichtige.db\" (ID, CORRESP_NAAM, P_NAAM, FISCAAL_PARTNER) VALUES (" + std::to_string(id) +
         ", 'Belastingplichtige " + std::to_string(id) + "', 'Partner " + std::to_string(id) + "', '" + fiscaalPartner +
         "')");
}

void HouseholdDatabase::AddLine(int id, const std::string& cat, double bedrag, const std::string& aangever) const
{
    // SqlNumber rather than std::to_string, which would cut the amount to six decimals.
    Exec("INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES (" + std::to_string(id) +
         ", '" + cat + "', 'Cursus', " + SqlNumber(bedrag) + ", '" + aangever + "')");
}

void HouseholdDatabase::AddTotals(int id) const
{
    // The columns not named here stay null; tests fill the ones they need with an UPDATE.
    Exec("INSERT INTO \"Tot_Pga.db\" (ID) VALUES (" + std::to_string(id) + ")");
}

}  // namespace scholing
