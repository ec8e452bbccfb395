/*
 * Fills a household database with a small fixed set of rows. The constant arrays hold the data,
 * and one insert helper binds their values to the statements in order. The file-based route first
 * refuses an existing database, then creates the schema, opens the file and fills it; a caller
 * with an open database and its tables in place can start at the filling step.
 */
#include "SampleHousehold.h"

#include <filesystem>
#include <memory>

#include "base/Currency.h"
#include "base/Errors.h"
#include "tablestore/Session.h"
#include "tablestore/SqliteDatabase.h"
#include "tablestore/HouseholdSchema.h"

namespace scholing {

namespace {

struct Taxpayer {
    std::int64_t id;
    const char* name;
    const char* partnerName;  // null: none
    const char* fiscaalPartner;
};

struct ExpenseLine {
    std::int64_t id;
    const char* cat;
    const char* omschrijving;
    std::int64_t bedrag;  // euros
};

// Whole euros, as in ExpenseLine; Money converts them on insertion.
struct CategoryTotals {
    std::int64_t id;
    std::int64_t schoolCat1;
    std::int64_t schoolCat2;
};

constexpr Taxpayer Taxpayers[] = {
    {1, "J. Jansen", "M. de Vries", "J"},
    {2, "A. Bakker", nullptr, "N"},
};

constexpr ExpenseLine Lines[] = {
    {1, "1", "Cursus boekhouden", 2000},
    {2, "1", "Opleiding verpleegkunde", 750},
    {2, "2", "Collegegeld standaard studieperiode", 1200},
};

// These repeat the sums of Lines by ID and category, for example 750 and 1200 for ID 2, so change
// both arrays together.
constexpr CategoryTotals Totals[] = {
    {1, 2000, 0},
    {2, 750, 1200},
};

constexpr std::int64_t IdWithEndTotals = 1;

FieldValue Text(const char* text)
{
    return text ? FieldValue(std::string(text)) : FieldValue();
}

// Zero becomes a default FieldValue instead of an amount of 0, so SCHOOL_CAT2 of ID 1 is not
// stored as zero euros.
FieldValue Money(std::int64_t euros)
{
    return euros ? FieldValue(Currency::FromEuros(euros)) : FieldValue();
}

// The values must stand in the order of the question marks in sql, since they are bound by
// position from 1.
void Insert(Database& database, const std::string& sql, std::initializer_list<FieldValue> values)
{
    Statement statement = database.Prepare(sql, "vullen van het voorbeeldhuishouden");
    int index = 1;
    for (const FieldValue& value : values) statement.BindAt(index++, value);
    statement.Run();
}

}  // namespace

void CreateSampleHousehold(const std::string& directory)
{
    namespace fs = std::filesystem;
    // Checked before anything is created, so a refusal leaves the directory as it was. A missing
    // directory passes, as the file cannot exist in it.
    if (fs::exists(fs::path(directory) / SqliteDatabase::FileName)) {
        throw Error("'" + directory + "' already holds a database");
    }
    fs::create_directories(directory);
    CreateHouseholdSchema(directory);
    SqliteDatabase database(SqliteDatabase::FileIn(directory), false, {}, Session::DefaultBusyTimeout);
    FillSampleHousehold(database);
}

void FillSampleHousehold(Database& database)
{
    for (const Taxpayer& taxpayer : Taxpayers) {
        Insert(database, "INSERT INTO \"Belplichtige.db\" (ID, CORRESP_NAAM, P_NAAM, FISCAAL_PARTNER) VALUES (?, ?, ?, ?)",
               {taxpayer.id, Text(taxpayer.name), Text(taxpayer.partnerName), Text(taxpayer.fiscaalPartner)});
    }
    for (const ExpenseLine& line : Lines) {
        Insert(database,
               "INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES (?, ?, ?, ?, '1')",
               {line.id, Text(line.cat), Text(line.omschrijving), Money(line.bedrag)});
    }
    for (const CategoryTotals& totals : Totals) {
        Insert(database, "INSERT INTO \"Tot_Pga.db\" (ID, SCHOOL_CAT1, SCHOOL_CAT2) VALUES (?, ?, ?)",
               {totals.id, Money(totals.schoolCat1), Money(totals.schoolCat2)});
    }
    // PGA_SCHOLING is a literal 0 here and does not pass through Money, which would have replaced
    // the zero.
    for (const char* table : {"B_Totalen.DB", "P_Totalen.DB"}) {
        Insert(database, std::string("INSERT INTO \"") + table + "\" (ID, PGA_SCHOLING) VALUES (?, 0)",
               {IdWithEndTotals});
    }
}

}  // namespace scholing
