#include "tablestore/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "base/Errors.h"
#include "tablestore/SqliteStatement.h"
#include "tablestore/SqlWords.h"

namespace scholing {

namespace {

std::string Reason(sqlite3* handle, int code)
{
    const std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "de database is vergrendeld door een ander programma";
    case SQLITE_READONLY:
        return "het bestand is alleen-lezen";
    case SQLITE_NOTADB:
        return "het bestand is geen database";
    case SQLITE_CORRUPT:
        return "het bestand is beschadigd";
    case SQLITE_FULL:
        return "de schijf is vol";
    case SQLITE_CANTOPEN:
        return "het bestand kan niet worden geopend";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "geen toegang tot het bestand";
    case SQLITE_IOERR:
        return "lees- of schrijffout (" + message + ")";
    case SQLITE_CONSTRAINT:
        return "waarde niet toegestaan (" + message + ")";
    default:
        return message;
    }
}

std::string FailureText(const std::string& what, const std::string& path, const std::string& reason)
{
    return "Fout bij " + what + ", bestand '" + path + "': " + reason;
}

std::string FailureText(const std::string& what, const std::string& path, sqlite3* handle, int code)
{
    return FailureText(what, path, Reason(handle, code));
}

// A refused value is the data's fault; everything else the engine reports is the file's.
[[noreturn]] void ThrowFailure(const std::string& text, int code)
{
    if ((code & 0xff) == SQLITE_CONSTRAINT) throw DatabaseError(text);
    throw StorageError(text);
}

// SQLite's rules for the affinity of a declared column type.
StoredColumn::Kind Affinity(const std::string& declaredType)
{
    const std::string type = Upper(declaredType);
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT")) return StoredColumn::Kind::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return StoredColumn::Kind::Text;
    if (type.empty() || has("BLOB")) return StoredColumn::Kind::Other;
    if (has("REAL") || has("FLOA") || has("DOUB")) return StoredColumn::Kind::Real;
    return StoredColumn::Kind::Other;
}

}  // namespace

std::string SqliteDatabase::FileIn(const std::string& directory)
{
    if (directory.empty()) return FileName;
    const char last = directory.back();
    if (last == '/' || last == '\\') return directory + FileName;
#ifdef _WIN32
    return directory + '\\' + FileName;
#else
    return directory + '/' + FileName;
#endif
}

SqliteDatabase::SqliteDatabase(const std::string& file, bool create, std::string networkControlDirectory,
                               int busyTimeoutMilliseconds)
    : Database(file, std::move(networkControlDirectory))
{
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(file.c_str(), &handle_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string text = FailureText("openen van de database", file, handle_, code);
        sqlite3_close(handle_);
        ThrowFailure(text, code);
    }
    try {
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Plans that never depend on a bound value: otherwise binding a LIMIT or OFFSET again
        // compiles the kept statement anew at its next step.
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
        sqlite3_busy_timeout(handle_, busyTimeoutMilliseconds);
        sqlite3_update_hook(handle_, &SqliteDatabase::RowChanged, this);
        // The commit point is the truncation of the journal, which FULL syncs: a commit that
        // returned survives a power cut on every platform. (In DELETE mode FULL never syncs the
        // journal's removal, and EXTRA syncs it on POSIX only: SQLite's Windows layer syncs no
        // folder.) The rollback journal stays: the file may sit on a network share, where a
        // write-ahead log is unsafe.
        Execute("PRAGMA foreign_keys = ON; PRAGMA journal_mode = TRUNCATE; PRAGMA synchronous = FULL",
                "openen van de database");
        // Opening is lazy; reading the schema tells a file that is not a database at once.
        Execute("SELECT count(*) FROM sqlite_schema", "openen van de database");
        // What other programs write from now on is told apart from what was there.
        expectedChangeCounter_ = ChangeCounter();
    } catch (...) {
        statements_.clear();
        sqlite3_close(handle_);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    statements_.clear();
    sqlite3_close_v2(handle_);
}

std::string SqliteDatabase::FullName() const
{
    return sqlite3_db_filename(handle_, "main");
}

bool SqliteDatabase::HasFeature(Feature feature) const
{
    // A write costs no round trip here; its statements stay as they are.
    switch (feature) {
    case Feature::Returning:
        return false;
    case Feature::IndexHints:
        return true;
    }
    return false;
}

Statement SqliteDatabase::Prepare(const std::string& sql, const std::string& what)
{
    const auto compile = [&](unsigned flags) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const int code = sqlite3_prepare_v3(handle_, sql.c_str(), static_cast<int>(sql.size() + 1), flags, &statement, &tail);
        if (code != SQLITE_OK) Fail(what, code);
        // Whatever follows the first statement must be blanks or comments.
        sqlite3_stmt* second = nullptr;
        const int secondCode = sqlite3_prepare_v2(handle_, tail, -1, &second, nullptr);
        if (secondCode != SQLITE_OK || second) {
            sqlite3_finalize(second);
            sqlite3_finalize(statement);
            throw DatabaseError("Fout bij " + what + ", bestand '" + Path() + "': meer dan een SQL-opdracht");
        }
        return statement;
    };

    return UseKeptStatement(statements_, sql, what, [&](bool kept) {
        return std::make_unique<SqliteStatement>(*this, compile(kept ? SQLITE_PREPARE_PERSISTENT : 0), kept, what);
    });
}

void SqliteDatabase::Execute(const std::string& sql, const std::string& what)
{
    char* message = nullptr;
    const int code = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code == SQLITE_OK) return;
    const std::string text = FailureText(what, Path(), handle_, code);
    // A script stopped halfway must not leave its transaction, and its locks, behind; a
    // Transaction's own is its owner's to end.
    if (!InTransaction() && !sqlite3_get_autocommit(handle_)) Rollback();
    ThrowFailure(text, code);
}

std::optional<StoredTableInfo> SqliteDatabase::DescribeTable(const std::string& name)
{
    const std::string what = "lezen van tabel '" + name + "'";
    StoredTableInfo table;
    {
        auto statement =
            Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE", what);
        statement.BindAt(1, name);
        if (!statement.Step()) return std::nullopt;
        table.name = statement.Text(0);
    }
    struct Declared {
        std::string type;
        int primaryKey;
    };
    std::vector<Declared> declared;
    {
        auto statement = Prepare("SELECT name, type, pk FROM pragma_table_info(?)", what);
        statement.BindAt(1, table.name);
        while (statement.Step()) {
            table.columns.push_back({statement.Text(0), Affinity(statement.Text(1)), false, false});
            declared.push_back({statement.Text(1), static_cast<int>(statement.Integer(2))});
        }
    }
    const auto primaryKeys = std::count_if(declared.begin(), declared.end(), [](const Declared& d) { return d.primaryKey > 0; });
    for (std::size_t i = 0; i < declared.size(); ++i) {
        // Only an INTEGER PRIMARY KEY of its own is the rowid, which SQLite assigns.
        table.columns[i].key = declared[i].primaryKey > 0 && primaryKeys == 1 && Upper(declared[i].type) == "INTEGER";
        table.columns[i].generated = table.columns[i].key;
    }
    table.identity = {"rowid", "rowid", ":r", true};
    return table;
}

std::optional<StoredIndexInfo> SqliteDatabase::DescribeIndex(const std::string& table, const std::string& name)
{
    const std::string what = "lezen van tabel '" + table + "'";
    StoredIndexInfo index;
    {
        auto statement = Prepare(
            "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? AND name = ? COLLATE NOCASE", what);
        statement.BindAt(1, table);
        statement.BindAt(2, name);
        if (!statement.Step()) return std::nullopt;
        index.name = statement.Text(0);
    }
    auto statement = Prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno LIMIT 1", what);
    statement.BindAt(1, index.name);
    if (statement.Step() && !statement.IsNull(0)) index.firstColumn = statement.Text(0);
    return index;
}

void SqliteDatabase::Begin(std::optional<std::int64_t>)
{
    // The whole file's write lock: the engine locks no less.
    Execute("BEGIN IMMEDIATE", "beginnen van een transactie");
    inTransaction_ = true;
    pagesWrittenAtBegin_ = PagesWritten();
}

void SqliteDatabase::Commit()
{
    // A full disk or an I/O error inside the transaction may have made the engine roll it
    // back already: then there is nothing left to commit, and the writes are not on disk.
    if (sqlite3_get_autocommit(handle_)) {
        throw StorageError(FailureText("vastleggen van een transactie", Path(),
                                       "de wijzigingen zijn door een eerdere fout niet opgeslagen"));
    }
    Execute("COMMIT", "vastleggen van een transactie");
    inTransaction_ = false;
    if (PagesWritten() != pagesWrittenAtBegin_) CountOwnCommit();
}

void SqliteDatabase::BeginPart(std::optional<std::int64_t>)
{
    Execute("SAVEPOINT part", "beginnen van een transactie");
}

void SqliteDatabase::ReleasePart()
{
    Execute("RELEASE part", "vastleggen van een transactie");
}

void SqliteDatabase::RollbackPart() noexcept
{
    // Nothing to undo when the engine rolled back the whole transaction already.
    if (!sqlite3_get_autocommit(handle_)) sqlite3_exec(handle_, "ROLLBACK TO part; RELEASE part", nullptr, nullptr, nullptr);
}

void SqliteDatabase::Rollback() noexcept
{
    inTransaction_ = false;
    // Some failures (a full disk, an I/O error) have rolled it back already.
    if (!sqlite3_get_autocommit(handle_)) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::RowChanged(void* database, int, const char*, const char* table, long long)
{
    auto& self = *static_cast<SqliteDatabase*>(database);
    self.NoteRowsChanged(table, 1);
    ++self.placedChanges_;
}

std::int64_t SqliteDatabase::UnplacedChanges() const
{
    // The hook does not hear a table emptied at once; the engine's count of changes does.
    return sqlite3_total_changes64(handle_) - placedChanges_;
}

bool SqliteDatabase::OtherWritersSinceLastTime()
{
    const std::uint32_t counter = ChangeCounter();
    if (counter == expectedChangeCounter_) return false;
    expectedChangeCounter_ = counter;
    return true;
}

std::int64_t SqliteDatabase::PagesWritten() const
{
    int written = 0;
    int highwater = 0;
    sqlite3_db_status(handle_, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highwater, 0);
    return written;
}

std::uint32_t SqliteDatabase::ChangeCounter() const
{
    // The header's change counter goes up by one with every transaction that changed the file,
    // whichever connection made it. Read straight from the file, without a lock: a read
    // transaction for it would cost the locks, and a look at the journal, at every event.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
        return expectedChangeCounter_;
    }
    unsigned char bytes[4] = {};
    const int code = file->pMethods->xRead(file, bytes, sizeof bytes, 24);
    if (code == SQLITE_IOERR_SHORT_READ) return 0;  // a file without pages yet
    if (code != SQLITE_OK) Fail("lezen van de database", code);
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

std::int64_t SqliteDatabase::LastInsertRowid() const
{
    return sqlite3_last_insert_rowid(handle_);
}

int SqliteDatabase::Changes() const
{
    return sqlite3_changes(handle_);
}

void SqliteDatabase::Fail(const std::string& what, int code) const
{
    ThrowFailure(FailureText(what, Path(), handle_, code), code);
}

}  // namespace scholing
