#include "forms/TempDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tablestore/AliasRegistry.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;

class Connection {
public:
    explicit Connection(const std::string& directory)
    {
        const std::string file = (fs::path(directory) / "database.sqlite3").string();
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("open");
        sqlite3_busy_timeout(db_, 2000);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const std::string& sql)
    {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }

    std::vector<std::string> Column(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail(sql);
        std::vector<std::string> values;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            values.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        sqlite3_finalize(statement);
        if (step != SQLITE_DONE) Fail(sql);
        return values;
    }

private:
    [[noreturn]] void Fail(const std::string& what)
    {
        throw std::runtime_error(what + ": " + (db_ ? sqlite3_errmsg(db_) : "no connection"));
    }

    sqlite3* db_ = nullptr;
};

}  // namespace

TempDatabase::TempDatabase() : directory_(UniqueDirectory("scholing-forms"))
{
    static const bool aliasFileSet = [] {
        SetEnvironment("SCHOLING_ALIASES", (fs::path(UniqueDirectory("scholing-forms")) / "aliases.ini").string());
        return true;
    }();
    (void)aliasFileSet;
    RegisterAlias("FORMSTEST", directory_);
    Exec(R"(CREATE TABLE "Regels.db" (NR INTEGER PRIMARY KEY AUTOINCREMENT, CAT TEXT, OMSCHRIJVING TEXT, BEDRAG REAL);
            CREATE TABLE "Algemeen.db" (NR INTEGER PRIMARY KEY AUTOINCREMENT, AANDEEL REAL, KEUZE TEXT);)");

    lines.SetDatabaseName("FORMSTEST");
    lines.SetTableName("Regels");
    lines.AddField("NR", FieldType::AutoIncrement);
    lines.AddField("CAT", FieldType::Text, 1);
    lines.AddField("OMSCHRIJVING", FieldType::Text, 70);
    Field& bedrag = lines.AddField("BEDRAG", FieldType::Money);
    bedrag.SetDisplayFormat("#,0");
    bedrag.SetEditFormat("#");
    linesSource.SetDataSet(&lines);

    general.SetDatabaseName("FORMSTEST");
    general.SetTableName("Algemeen");
    general.AddField("NR", FieldType::AutoIncrement);
    Field& aandeel = general.AddField("AANDEEL", FieldType::Money);
    aandeel.SetDisplayFormat("#,0");
    aandeel.SetEditFormat("#");
    general.AddField("KEUZE", FieldType::Text, 1);
    generalSource.SetDataSet(&general);
}

TempDatabase::~TempDatabase()
{
    lines.Close();
    general.Close();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void TempDatabase::Exec(const std::string& sql) const
{
    Connection(directory_).Exec(sql);
}

void TempDatabase::AddLines(int count) const
{
    Connection connection(directory_);
    connection.Exec("BEGIN");
    for (int n = 1; n <= count; ++n)
        connection.Exec("INSERT INTO \"Regels.db\" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('1', 'Regel " +
                        std::to_string(n) + "', " + std::to_string(n) + ")");
    connection.Exec("COMMIT");
}

int TempDatabase::Count(const std::string& table) const
{
    return std::stoi(Connection(directory_).Column("SELECT COUNT(*) FROM \"" + table + "\"").at(0));
}

std::vector<std::string> TempDatabase::Column(const std::string& table, const std::string& column) const
{
    return Connection(directory_).Column("SELECT " + column + " FROM \"" + table + "\" ORDER BY NR");
}

}  // namespace scholing
