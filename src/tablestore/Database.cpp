#include "tablestore/Database.h"

#include <sqlite3.h>

#include <cctype>
#include <map>

#include "base/Errors.h"
#include "tablestore/AliasRegistry.h"

namespace scholing {

namespace {

int busyTimeoutMilliseconds = 5000;

// The connections held, by the directory as spelled and by the file's full name, which SQLite
// makes when it opens the file: two spellings of one directory share one connection. By alias
// too, so that a statement on a held connection does not read the alias file again.
struct Connections {
    std::map<std::string, std::weak_ptr<Database>> bySpelling;
    std::map<std::string, std::weak_ptr<Database>> byFullName;
    std::map<std::string, std::weak_ptr<Database>> byAlias;  // "<alias file>\n<ALIAS>"
};

Connections& HeldConnections()
{
    static Connections connections;
    return connections;
}

std::string DatabaseFile(const std::string& directory)
{
    if (directory.empty()) return Database::FileName;
    const char last = directory.back();
    if (last == '/' || last == '\\') return directory + Database::FileName;
#ifdef _WIN32
    return directory + '\\' + Database::FileName;
#else
    return directory + '/' + Database::FileName;
#endif
}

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

}  // namespace

std::shared_ptr<Database> Database::ForDirectory(const std::string& directory, bool create,
                                                 const std::string& networkControlDirectory)
{
    Connections& connections = HeldConnections();
    auto& spelled = connections.bySpelling[directory];
    if (auto existing = spelled.lock()) return existing;
    std::shared_ptr<Database> opened(new Database(DatabaseFile(directory), create, networkControlDirectory));
    auto& named = connections.byFullName[sqlite3_db_filename(opened->handle_, "main")];
    if (auto existing = named.lock()) opened = std::move(existing);  // the one just opened closes
    named = opened;
    spelled = opened;
    return opened;
}

std::shared_ptr<Database> Database::ForAlias(const std::string& alias, const std::string& networkControlDirectory)
{
    const std::string file = AliasFilePath();
    std::string key = file + '\n';
    for (const char c : alias) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto& held = HeldConnections().byAlias[key];
    if (auto existing = held.lock()) return existing;
    const auto description = DescribeAlias(alias);
    if (!description) {
        throw DatabaseError("Database-alias '" + alias + "' is onbekend of het aliasbestand '" + file +
                            "' kan niet worden gelezen");
    }
    auto opened = ForDirectory(description->path, false, networkControlDirectory);
    held = opened;
    return opened;
}

void Database::SetBusyTimeout(int milliseconds)
{
    busyTimeoutMilliseconds = milliseconds;
}

int Database::BusyTimeout()
{
    return busyTimeoutMilliseconds;
}

Database::Database(std::string path, bool create, std::string networkControlDirectory)
    : path_(std::move(path)), networkControlDirectory_(std::move(networkControlDirectory))
{
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(path_.c_str(), &handle_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string text = FailureText("openen van de database", path_, handle_, code);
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
        sqlite3_update_hook(handle_, &Database::RowChanged, this);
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
        for (auto& entry : statements_) sqlite3_finalize(entry.second.statement);
        sqlite3_close(handle_);
        throw;
    }
}

Database::~Database()
{
    for (auto& entry : statements_) sqlite3_finalize(entry.second.statement);
    sqlite3_close_v2(handle_);
}

Statement Database::Prepare(const std::string& sql, const std::string& what)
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
            throw DatabaseError("Fout bij " + what + ", bestand '" + path_ + "': meer dan een SQL-opdracht");
        }
        return statement;
    };

    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = compile(SQLITE_PREPARE_PERSISTENT);
        found = statements_.emplace(sql, CachedStatement{statement, false}).first;
    }
    if (found->second.inUse) return Statement(*this, compile(0), nullptr, what);  // a nested use
    found->second.inUse = true;
    return Statement(*this, found->second.statement, &found->second.inUse, what);
}

void Database::Execute(const std::string& sql, const std::string& what)
{
    char* message = nullptr;
    const int code = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code == SQLITE_OK) return;
    const std::string text = FailureText(what, path_, handle_, code);
    // A script stopped halfway must not leave its transaction, and its locks, behind; a
    // Transaction's own is its owner's to end.
    if (!inTransaction_ && !sqlite3_get_autocommit(handle_)) Rollback();
    ThrowFailure(text, code);
}

void Database::Begin()
{
    Execute("BEGIN IMMEDIATE", "beginnen van een transactie");
    inTransaction_ = true;
    pagesWrittenAtBegin_ = PagesWritten();
}

void Database::Commit()
{
    // A full disk or an I/O error inside the transaction may have made the engine roll it
    // back already: then there is nothing left to commit, and the writes are not on disk.
    if (sqlite3_get_autocommit(handle_)) {
        throw StorageError(FailureText("vastleggen van een transactie", path_,
                                       "de wijzigingen zijn door een eerdere fout niet opgeslagen"));
    }
    Execute("COMMIT", "vastleggen van een transactie");
    inTransaction_ = false;
    if (PagesWritten() != pagesWrittenAtBegin_) CountOwnCommit();
}

void Database::BeginPart()
{
    Execute("SAVEPOINT part", "beginnen van een transactie");
}

void Database::ReleasePart()
{
    Execute("RELEASE part", "vastleggen van een transactie");
}

void Database::RollbackPart() noexcept
{
    // Nothing to undo when the engine rolled back the whole transaction already.
    if (!sqlite3_get_autocommit(handle_)) sqlite3_exec(handle_, "ROLLBACK TO part; RELEASE part", nullptr, nullptr, nullptr);
    ++rollbacks_;
}

void Database::Rollback() noexcept
{
    inTransaction_ = false;
    // Some failures (a full disk, an I/O error) have rolled it back already.
    if (!sqlite3_get_autocommit(handle_)) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    ++rollbacks_;
}

void Database::RowChanged(void* database, int, const char*, const char* table, long long)
{
    auto& self = *static_cast<Database*>(database);
    ++self.changesByTable_[table];
    ++self.placedChanges_;
}

Database::ChangeStamp Database::ChangeCount(const std::string& table) const
{
    const auto found = changesByTable_.find(table);
    // The hook does not hear a table emptied at once; the engine's count of changes does.
    return {found == changesByTable_.end() ? 0 : found->second, sqlite3_total_changes64(handle_) - placedChanges_,
            rollbacks_, otherWrites_};
}

bool Database::NoteOtherWriters()
{
    std::uint32_t counter = 0;
    try {
        counter = ChangeCounter();
    } catch (...) {
        // Not knowing counts as a change.
        ++otherWrites_;
        throw;
    }
    if (counter == expectedChangeCounter_) return false;
    expectedChangeCounter_ = counter;
    ++otherWrites_;
    return true;
}

void Database::CountOwnCommit()
{
    ++expectedChangeCounter_;
}

std::int64_t Database::PagesWritten() const
{
    int written = 0;
    int highwater = 0;
    sqlite3_db_status(handle_, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highwater, 0);
    return written;
}

std::uint32_t Database::ChangeCounter() const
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

std::int64_t Database::LastInsertRowid() const
{
    return sqlite3_last_insert_rowid(handle_);
}

int Database::Changes() const
{
    return sqlite3_changes(handle_);
}

void Database::Fail(const std::string& what, int code) const
{
    ThrowFailure(FailureText(what, path_, handle_, code), code);
}

}  // namespace scholing
