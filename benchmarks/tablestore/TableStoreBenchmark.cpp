// One household of 20 lines in a database of 1,000,000 expense lines over 50,000 taxpayers:
// locate, restrict and read it through the record sets, run the six category-total
// statements for it, each with and without the named indexes; and the same work through the
// SQLite C API (the statements the record sets send, the values they convert), to show the
// record sets' own overhead.
//
// The databases are built once per run in SCHOLING_BENCHMARK_DIR (default: the temporary
// directory). Every statement that writes is synced to disk, so with the indexes the sync
// dominates the category totals. The record-set overhead is meant to be read from an
// optimized build (CMAKE_BUILD_TYPE=Release); a Debug build shows the cost of unoptimized
// templates instead.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "SyncToDisk.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/DataSource.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Query.h"
#include "tablestore/RowCursor.h"
#include "tablestore/Table.h"
#include "tablestore/Transaction.h"
#include "tablestore/Session.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;

constexpr int Taxpayers = 50000;
constexpr int LinesPerTaxpayer = 20;

void Check(int code, sqlite3* db, const char* what)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

void Exec(sqlite3* db, const char* sql)
{
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// Lines are inserted in a shuffled order of taxpayers, so that one household's rows lie
// spread over the file as they do after years of use.
void Fill(const std::string& file)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open(file.c_str(), &db), db, "open");
    Exec(db, "PRAGMA synchronous = OFF; BEGIN");
    sqlite3_stmt* taxpayer = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO \"Belplichtige.db\" (ID, CORRESP_NAAM, FISCAAL_PARTNER) VALUES (?, 'Naam', 'J')", -1,
                             &taxpayer, nullptr),
          db, "prepare");
    sqlite3_stmt* totals = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO \"Tot_Pga.db\" (ID) VALUES (?)", -1, &totals, nullptr), db, "prepare");
    for (int id = 1; id <= Taxpayers; ++id) {
        for (sqlite3_stmt* statement : {taxpayer, totals}) {
            sqlite3_bind_int(statement, 1, id);
            Check(sqlite3_step(statement), db, "insert");
            sqlite3_reset(statement);
        }
    }
    sqlite3_finalize(taxpayer);
    sqlite3_finalize(totals);

    sqlite3_stmt* line = nullptr;
    Check(sqlite3_prepare_v2(db,
                             "INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES (?, ?, ?, ?, ?)",
                             -1, &line, nullptr),
          db, "prepare");
    std::mt19937 random(2008);
    static const char* const categories[] = {"1", "2", "4", "5", "6", "7"};
    std::vector<int> ids(Taxpayers);
    std::iota(ids.begin(), ids.end(), 1);
    for (int round = 0; round < LinesPerTaxpayer; ++round) {
        std::shuffle(ids.begin(), ids.end(), random);
        for (const int id : ids) {
            sqlite3_bind_int(line, 1, id);
            sqlite3_bind_text(line, 2, categories[random() % 6], -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 3, "Cursus boekhouden, lesgeld en boeken", -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 4, static_cast<double>(random() % 500000) / 100);
            sqlite3_bind_text(line, 5, random() % 2 ? "1" : "2", -1, SQLITE_STATIC);
            Check(sqlite3_step(line), db, "insert");
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(line);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// Two databases behind two aliases: "INDEXED" with the named indexes, "PLAIN" without.
struct Databases {
    std::string aliasFile;
    std::string indexed;
    std::string plain;

    Databases()
    {
        const char* base = std::getenv("SCHOLING_BENCHMARK_DIR");
        const fs::path root = fs::path(base && *base ? base : fs::temp_directory_path().string()) / "scholing-tablestore-benchmark";
        fs::remove_all(root);
        indexed = (root / "indexed").string();
        plain = (root / "plain").string();
        fs::create_directories(indexed);
        fs::create_directories(plain);
        aliasFile = (root / "aliases.ini").string();
        RegisterAlias(aliasFile, "INDEXED", indexed);
        RegisterAlias(aliasFile, "PLAIN", plain);
        CreateHouseholdSchema(indexed);
        Fill((fs::path(indexed) / "database.sqlite3").string());
        fs::copy_file(fs::path(indexed) / "database.sqlite3", fs::path(plain) / "database.sqlite3");
        sqlite3* db = nullptr;
        sqlite3_open((fs::path(plain) / "database.sqlite3").string().c_str(), &db);
        Exec(db,
             "DROP INDEX \"Pga_Scholings.db/Index_Pga_Scholings\"; DROP INDEX \"Pga_Scholings.db/Totals\";"
             "DROP INDEX \"Pga_ScholingsAlg.db/Index_Pga_ScholingsAlg\";"
             "DROP INDEX \"Tot_Pga.db/Index_Totalen\"; DROP INDEX \"B_Totalen.DB/Index_Totalen\";"
             "DROP INDEX \"P_Totalen.DB/Index_Totalen\"");
        sqlite3_close(db);
        for (const std::string& directory : {indexed, plain}) SyncToDisk(SqliteDatabase::FileIn(directory));
    }
};

const Databases& Shared()
{
    static const Databases databases;
    return databases;
}

// The six category-total statements as CategoryTotals sends them, and as the C API sends the
// same text: one transaction, committed to disk once.
const char* const TotalStatements[] = {
    "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\nWHERE CAT = \"1\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
    "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT2 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\nWHERE CAT = \"2\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
    "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT3 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\nWHERE CAT = \"5\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
    "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT4 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\nWHERE CAT = \"4\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
    "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT6 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\nWHERE CAT = \"6\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
    "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT7 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\nWHERE CAT = \"7\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
};

// The taxpayer table as master and the expense lines restricted to it, as the data module
// links them; without indexes the lines are restricted in primary-key order.
struct StoreHousehold {
    Session session;
    Table taxpayers{"Tbl_Belastingplichtige"};
    DataSource master{"DtSrc_Belastingplichtige"};
    Table lines{"Tbl_Pga_Scholing"};
    Query totals{"Qry_Totalen"};

    explicit StoreHousehold(bool indexed)
    {
        const char* alias = indexed ? "INDEXED" : "PLAIN";
        session.SetAliasFile(Shared().aliasFile);
        taxpayers.SetSession(&session);
        lines.SetSession(&session);
        totals.SetSession(&session);
        taxpayers.SetDatabaseName(alias);
        taxpayers.SetTableName("Belplichtige.db");
        taxpayers.AddField("ID", FieldType::AutoIncrement);
        taxpayers.AddField("CORRESP_NAAM", FieldType::Text, 30);
        lines.SetDatabaseName(alias);
        lines.SetTableName("Pga_Scholings");
        lines.AddField("NR", FieldType::AutoIncrement);
        lines.AddField("ID", FieldType::Integer);
        lines.AddField("CAT", FieldType::Text, 1);
        lines.AddField("OMSCHRIJVING", FieldType::Text, 70);
        lines.AddField("BEDRAG", FieldType::Money);
        lines.AddField("AANGEVER", FieldType::Text, 1);
        totals.SetDatabaseName(alias);
        taxpayers.Open();
        master.SetDataSet(&taxpayers);
        lines.Open();
        if (indexed) lines.SetIndexName("Index_Pga_Scholings");
        lines.SetMasterSource(&master);
    }

    // Locates the taxpayer; the lines follow. Returns the sum read, so nothing is optimized away.
    std::int64_t LocateAndRead(int id)
    {
        taxpayers.SetKey();
        taxpayers.FieldByName("ID").SetInteger(id);
        if (!taxpayers.GotoKey()) throw std::runtime_error("taxpayer not found");
        std::int64_t sum = static_cast<std::int64_t>(taxpayers.FieldByName("CORRESP_NAAM").AsString().size());
        for (lines.First(); !lines.Eof(); lines.Next()) {
            sum += lines.FieldByName("NR").AsInteger() + lines.FieldByName("BEDRAG").AsCurrency().Count();
            sum += static_cast<std::int64_t>(lines.FieldByName("OMSCHRIJVING").AsString().size() +
                                             lines.FieldByName("CAT").AsString().size() +
                                             lines.FieldByName("AANGEVER").AsString().size());
        }
        return sum;
    }

    // The six statements as CategoryTotals sends them: one query whose text changes, in one
    // transaction.
    void Totals(int id)
    {
        Transaction transaction(session.ForAlias(totals.DatabaseName()));
        for (const char* statement : TotalStatements) {
            totals.SQL().assign({statement});
            totals.ParamByName("IDD").SetInteger(id);
            totals.ParamByName("IDNR").SetString("1");
            totals.ExecSQL();
        }
        transaction.Commit();
    }
};

// The same work through the C API on a connection set up as the store sets up its own: the
// statement texts the record sets send for a locate and for the restricted lines, every column
// they read converted to the value a field holds (a whole number, money or text), and the six
// category statements in one transaction.
class SqliteHousehold {
public:
    explicit SqliteHousehold(const Databases& databases)
    {
        Check(sqlite3_open_v2(SqliteDatabase::FileIn(databases.indexed).c_str(), &db_,
                              SQLITE_OPEN_READWRITE, nullptr),
              db_, "open");
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
        sqlite3_busy_timeout(db_, Session::DefaultBusyTimeout);
        Exec(db_, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = TRUNCATE; PRAGMA synchronous = FULL");
        taxpayer_ = Prepare("SELECT rowid, NULL, \"ID\", \"CORRESP_NAAM\" FROM \"Belplichtige.db\" WHERE \"ID\" IS :k "
                            "ORDER BY rowid LIMIT 1");
        lines_ = Prepare("SELECT rowid, \"ID\", \"NR\", \"ID\", \"CAT\", \"OMSCHRIJVING\", \"BEDRAG\", \"AANGEVER\" "
                         "FROM \"Pga_Scholings.db\" INDEXED BY \"Pga_Scholings.db/Index_Pga_Scholings\" WHERE \"ID\" IS :m "
                         "ORDER BY \"ID\", rowid LIMIT :lim OFFSET :off");
        for (const char* text : TotalStatements) totals_.push_back(Prepare(text));
    }

    ~SqliteHousehold()
    {
        for (sqlite3_stmt* statement : totals_) sqlite3_finalize(statement);
        sqlite3_finalize(taxpayer_);
        sqlite3_finalize(lines_);
        sqlite3_close(db_);
    }

    SqliteHousehold(const SqliteHousehold&) = delete;
    SqliteHousehold& operator=(const SqliteHousehold&) = delete;

    std::int64_t LocateAndRead(int id)
    {
        sqlite3_bind_int(taxpayer_, 1, id);
        if (sqlite3_step(taxpayer_) != SQLITE_ROW) throw std::runtime_error("taxpayer not found");
        std::int64_t sum = static_cast<std::int64_t>(std::get<std::string>(Value(taxpayer_, 3, FieldType::Text)).size());
        sqlite3_reset(taxpayer_);
        sqlite3_bind_int(lines_, 1, id);
        sqlite3_bind_int(lines_, 2, RowCursor::Block);
        sqlite3_bind_int(lines_, 3, 0);
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            static const FieldType types[] = {FieldType::Integer, FieldType::Integer, FieldType::AutoIncrement,
                                              FieldType::Integer, FieldType::Text,    FieldType::Text,
                                              FieldType::Money,   FieldType::Text};
            FieldValue values[std::size(types)];
            for (std::size_t i = 0; i < std::size(types); ++i) values[i] = Value(lines_, static_cast<int>(i), types[i]);
            sum += std::get<std::int64_t>(values[2]) + std::get<Currency>(values[6]).Count();
            sum += static_cast<std::int64_t>(std::get<std::string>(values[5]).size() + std::get<std::string>(values[4]).size() +
                                             std::get<std::string>(values[7]).size());
        }
        sqlite3_reset(lines_);
        return sum;
    }

    void Totals(int id)
    {
        Exec(db_, "BEGIN IMMEDIATE");
        for (sqlite3_stmt* statement : totals_) {
            sqlite3_bind_int(statement, sqlite3_bind_parameter_index(statement, ":IDD"), id);
            sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, ":IDNR"), "1", -1, SQLITE_STATIC);
            Check(sqlite3_step(statement), db_, "update");
            sqlite3_reset(statement);
        }
        Exec(db_, "COMMIT");
    }

private:
    sqlite3_stmt* Prepare(const char* text)
    {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr), db_, "prepare");
        return statement;
    }

    static FieldValue Value(sqlite3_stmt* statement, int column, FieldType type)
    {
        if (sqlite3_column_type(statement, column) == SQLITE_NULL) return {};
        switch (type) {
        case FieldType::Money:
            return Currency::FromDouble(sqlite3_column_double(statement, column));
        case FieldType::Text: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        }
        default:
            return std::int64_t{sqlite3_column_int64(statement, column)};
        }
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* taxpayer_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
    std::vector<sqlite3_stmt*> totals_;
};

void BM_LocateRestrictRead(benchmark::State& state)
{
    Shared();
    StoreHousehold household(state.range(0) != 0);
    std::mt19937 random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(household.LocateAndRead(static_cast<int>(random() % Taxpayers) + 1));
    }
    state.SetLabel(state.range(0) ? "with the named indexes" : "without indexes");
}
BENCHMARK(BM_LocateRestrictRead)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LocateRestrictReadSqlite(benchmark::State& state)
{
    SqliteHousehold household(Shared());
    std::mt19937 random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(household.LocateAndRead(static_cast<int>(random() % Taxpayers) + 1));
    }
}
BENCHMARK(BM_LocateRestrictReadSqlite)->Unit(benchmark::kMicrosecond);

void BM_CategoryTotal(benchmark::State& state)
{
    Shared();
    static const std::pair<const char*, const char*> entries[] = {
        {"SCHOOL_CAT1", "CAT = \"1\""}, {"SCHOOL_CAT2", "CAT = \"2\""}, {"SCHOOL_CAT3", "CAT = \"5\""},
        {"SCHOOL_CAT4", "CAT = \"4\""}, {"SCHOOL_CAT6", "CAT = \"6\""}, {"SCHOOL_CAT7", "CAT = \"7\""},
    };
    const auto& [field, condition] = entries[state.range(0)];
    const bool indexed = state.range(1) != 0;
    // The household's tables held open keep the connection, as the data module's do during a call.
    StoreHousehold household(indexed);
    Query& query = household.totals;
    query.SQL().push_back(std::string("UPDATE \"Tot_Pga.db\" SET ") + field + " = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"");
    query.SQL().push_back(std::string("WHERE ") + condition + " AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD");
    std::mt19937 random(11);
    for (auto _ : state) {
        query.ParamByName("IDD").SetInteger(static_cast<int>(random() % Taxpayers) + 1);
        query.ParamByName("IDNR").SetString("1");
        query.ExecSQL();
    }
    state.SetLabel(std::string(field) + (indexed ? " with the named indexes" : " without indexes"));
}
BENCHMARK(BM_CategoryTotal)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})->Unit(benchmark::kMicrosecond);

// One household's whole work: locate, restrict and read, then the six statements in one
// transaction, through the store and through the C API; their ratio is the store's overhead.
template <typename Household>
void RunHousehold(benchmark::State& state, Household& household)
{
    std::mt19937 random(13);
    for (auto _ : state) {
        const int id = static_cast<int>(random() % Taxpayers) + 1;
        benchmark::DoNotOptimize(household.LocateAndRead(id));
        household.Totals(id);
    }
}

void BM_HouseholdStore(benchmark::State& state)
{
    Shared();
    StoreHousehold household(true);
    RunHousehold(state, household);
}
BENCHMARK(BM_HouseholdStore)->Unit(benchmark::kMicrosecond);

void BM_HouseholdSqlite(benchmark::State& state)
{
    SqliteHousehold household(Shared());
    RunHousehold(state, household);
}
BENCHMARK(BM_HouseholdSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace scholing

BENCHMARK_MAIN();
