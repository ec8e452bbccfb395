/*
 * Builds a throwaway SQLite database and sets up two record sets that reach it through an alias.
 * The constructor makes the directory, registers the alias, creates the tables and describes their
 * fields, but leaves the record sets closed, so a test can add rows before it opens them. The
 * helpers for rows open the same database file on a connection of their own, so an open record set
 * needs a refresh to show what they add. The destructor closes the record sets and then deletes
 * the directory.
 */
#include "forms/TempDatabase.h"

#include <filesystem>

#include "tablestore/AliasRegistry.h"
#include "RawConnection.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TestSession.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;

// One connection per statement, so none is left holding a lock while the store works.
std::string DatabaseFile(const std::string& directory)
{
    return (fs::path(directory) / "database.sqlite3").string();
}

}  // namespace

TempDatabase::TempDatabase() : directory_(UniqueDirectory("scholing-forms"))
{
    // A static initialiser runs once per process, so all instances share one alias file. It lies
    // in a directory of its own, which the destructor of an instance does not remove.
    static const bool aliasFileSet = [] {
        SetEnvironment("SCHOLING_ALIASES", (fs::path(UniqueDirectory("scholing-forms")) / "aliases.ini").string());
        return true;
    }();
    (void)aliasFileSet;
    RegisterAlias(TestAliasFile(), "FORMSTEST", directory_);
    // The dot in the table names makes the double quotes necessary in every statement that uses
    // them.
    Exec(R"(CREATE TABLE "Regels.db" (NR INTEGER PRIMARY KEY AUTOINCREMENT, CAT TEXT, OMSCHRIJVING TEXT, BEDRAG REAL);
            CREATE TABLE "Algemeen.db" (NR INTEGER PRIMARY KEY AUTOINCREMENT, AANDEEL REAL, KEUZE TEXT);)");

    lines.SetSession(&TestSession());
    lines.SetDatabaseName("FORMSTEST");
    lines.SetTableName("Regels");
    lines.AddField("NR", FieldType::AutoIncrement);
    lines.AddField("CAT", FieldType::Text, 1);
    lines.AddField("OMSCHRIJVING", FieldType::Text, 70);
    Field& bedrag = lines.AddField("BEDRAG", FieldType::Money);
    bedrag.SetDisplayFormat("#,0");
    bedrag.SetEditFormat("#");
    linesSource.SetDataSet(&lines);

    general.SetSession(&TestSession());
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
    // With an error code, remove_all reports a file it cannot delete here instead of throwing out
    // of the destructor.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void TempDatabase::Exec(const std::string& sql) const
{
    RawConnection(DatabaseFile(directory_)).Exec(sql);
}

void TempDatabase::AddLines(int count) const
{
    // One connection and one transaction for all rows, so SQLite commits once rather than after
    // each insert.
    RawConnection connection(DatabaseFile(directory_));
    connection.Exec("BEGIN");
    for (int n = 1; n <= count; ++n)
        connection.Exec("INSERT INTO \"Regels.db\" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('1', 'Regel " +
                        std::to_string(n) + "', " + std::to_string(n) + ")");
    connection.Exec("COMMIT");
}

int TempDatabase::Count(const std::string& table) const
{
    return std::stoi(RawConnection(DatabaseFile(directory_)).Column("SELECT COUNT(*) FROM \"" + table + "\"").at(0));
}

std::vector<std::string> TempDatabase::Column(const std::string& table, const std::string& column) const
{
    // The names go into the statement as they are, so the table needs its suffix, as in
    // "Regels.db".
    return RawConnection(DatabaseFile(directory_)).Column("SELECT " + column + " FROM \"" + table + "\" ORDER BY NR");
}

}  // namespace scholing
