#include "tablestore/OdbcDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "base/Errors.h"
#include "base/IniText.h"
#include "tablestore/ConnectionString.h"
#include "tablestore/OdbcStatement.h"

namespace scholing {

using namespace odbc;

namespace {

// The first part of every advisory lock this driver takes, so that it meets no other
// program's: "Sc".
constexpr std::int64_t LockSpace = 0x5363LL << 32;

HeldStatement Control(std::string text, std::string what, int depth)
{
    HeldStatement statement;
    statement.text = std::move(text);
    statement.what = std::move(what);
    statement.control = true;
    statement.depth = depth;
    return statement;
}

// The server's own words, without the driver's prefixes and its closing remark.
std::string ServerText(const std::string& message)
{
    std::string text = message;
    while (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find(']');
        if (end == std::string::npos) break;
        text.erase(0, end + 1);
    }
    if (text.rfind("ERROR:", 0) == 0 || text.rfind("FATAL:", 0) == 0) text.erase(0, 6);
    const std::size_t end = text.find_first_of(";\n");
    if (end != std::string::npos) text.erase(end);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

bool IsLinkFailure(const std::string& state)
{
    return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

bool Says(const std::string& message, const char* words)
{
    return message.find(words) != std::string::npos;
}

std::string Reason(const Diagnostic& diagnostic, bool connecting)
{
    const std::string& state = diagnostic.state;
    const std::string server = ServerText(diagnostic.message);
    // The driver reports a refused log-in as a failed connection, in the server's words.
    if (state == "28000" || state == "28P01" || Says(diagnostic.message, "password authentication failed")) {
        return "gebruikersnaam of wachtwoord onjuist";
    }
    if (state == "3D000" || (Says(diagnostic.message, "database \"") && Says(diagnostic.message, "does not exist"))) {
        return "de database bestaat niet";
    }
    if (IsLinkFailure(state)) {
        return connecting ? "de server is niet bereikbaar (" + server + ")" : "de verbinding met de server is verbroken";
    }
    if (state == "55P03" || state == "40P01" || state == "40001") return "de database is vergrendeld door een ander programma";
    if (state == "25P02") return "de wijzigingen zijn door een eerdere fout niet opgeslagen";
    if (state == "42501") return "geen toegang tot de gegevens";
    if (state == "53100") return "de schijf van de server is vol";
    if (state == "IM002" || state == "IM003") return "het ODBC-stuurprogramma is niet gevonden (" + server + ")";
    if (state.rfind("23", 0) == 0 || state.rfind("22", 0) == 0) return "waarde niet toegestaan (" + server + ")";
    return server.empty() ? "onbekende fout (" + state + ")" : server;
}

// A refused value is the data's fault; everything else the server reports is the server's.
[[noreturn]] void ThrowFailure(const std::string& text, const std::string& state)
{
    if (state.rfind("23", 0) == 0 || state.rfind("22", 0) == 0) throw DatabaseError(text);
    throw StorageError(text);
}

std::string FailureText(const std::string& what, const std::string& connection, const std::string& reason)
{
    return "Fout bij " + what + ", server '" + connection + "': " + reason;
}

const Api& LoadedApi(const std::string& connection)
{
    const Api* api = LoadApi();
    if (!api) {
        throw StorageError(FailureText("openen van de database", connection,
                                       std::string("ODBC is niet geïnstalleerd (") + DriverManagerName() + " ontbreekt)"));
    }
    return *api;
}

// The string the driver is given: the alias's, without what this driver decides itself: a
// password, the error handling (a failed statement rolls back only itself; "7.4-1" would roll
// back the whole transaction and report a later commit as done) and the driver's logs.
std::string DriverConnectionString(const std::string& connection, const std::string& password)
{
    std::vector<ConnectionAttribute> attributes;
    for (ConnectionAttribute& attribute : ParseConnectionString(connection)) {
        const std::string& key = attribute.key;
        if (IsPasswordKey(key) || SameName(key, "Protocol") || SameName(key, "CommLog") || SameName(key, "Debug")) continue;
        attributes.push_back(std::move(attribute));
    }
    attributes.push_back({"Protocol", "7.4-0"});
    attributes.push_back({"CommLog", "0"});
    attributes.push_back({"Debug", "0"});
    if (!password.empty()) attributes.push_back({"PWD", password});
    return FormatConnectionString(attributes);
}

}  // namespace

OdbcDatabase::OdbcDatabase(const std::string& connection, const std::string& password, std::string networkControlDirectory,
                           int busyTimeoutMilliseconds)
    : Database(WithoutPassword(connection), std::move(networkControlDirectory)),
      api_(LoadedApi(WithoutPassword(connection))),
      connection_(Path()),
      driverString_(DriverConnectionString(connection, password)),
      busyTimeout_(busyTimeoutMilliseconds)
{
    if (!Succeeded(api_.AllocHandle(HandleEnv, nullptr, &env_))) {
        throw StorageError(FailureText("openen van de database", connection_, "ODBC kan niet worden gestart"));
    }
    api_.SetEnvAttr(env_, AttrOdbcVersion, reinterpret_cast<Pointer>(OvOdbc3), 0);
    try {
        Connect();
    } catch (...) {
        api_.FreeHandle(HandleEnv, env_);
        throw;
    }
}

OdbcDatabase::~OdbcDatabase()
{
    std::fill(driverString_.begin(), driverString_.end(), '\0');
    Disconnect();
    api_.FreeHandle(HandleEnv, env_);
}

void OdbcDatabase::Connect()
{
    const std::string what = "openen van de database";
    if (!Succeeded(api_.AllocHandle(HandleDbc, env_, &dbc_))) {
        dbc_ = nullptr;
        throw StorageError(FailureText(what, connection_, "ODBC kan niet worden gestart"));
    }
    // A server that does not answer is given up on as a lock would be.
    const auto loginSeconds = static_cast<ULen>(std::max(1, busyTimeout_ / 1000));
    api_.SetConnectAttr(dbc_, AttrLoginTimeout, reinterpret_cast<Pointer>(loginSeconds), 0);
    std::string driverString = driverString_;
    const Return connected =
        api_.DriverConnect(dbc_, nullptr, reinterpret_cast<Char*>(driverString.data()), static_cast<SmallInt>(driverString.size()),
                           nullptr, 0, nullptr, DriverNoPrompt);
    std::fill(driverString.begin(), driverString.end(), '\0');
    if (!Succeeded(connected)) {
        const Diagnostic diagnostic = FirstDiagnostic(api_, HandleDbc, dbc_);
        api_.FreeHandle(HandleDbc, dbc_);
        dbc_ = nullptr;
        ThrowFailure(FailureText(what, connection_, Reason(diagnostic, true)), diagnostic.state);
    }
    try {
        // The busy timeout of SQLite is the server's lock timeout. Set the way any value is:
        // SET takes no parameter, so the number goes through set_config.
        auto timeout = Prepare("SELECT set_config('lock_timeout', :ms, false)", what);
        timeout.Bind(":ms", std::to_string(busyTimeout_) + "ms");
        timeout.Run();
        seen_ = ReadSnapshot();
        ownIds_ = 0;
    } catch (...) {
        Disconnect();
        throw;
    }
}

void OdbcDatabase::Disconnect() noexcept
{
    held_.clear();
    statements_.clear();
    if (!dbc_) return;
    if (InTransaction()) api_.EndTran(HandleDbc, dbc_, odbc::Rollback);
    api_.Disconnect(dbc_);
    api_.FreeHandle(HandleDbc, dbc_);
    dbc_ = nullptr;
}

void OdbcDatabase::ReconnectWhenBroken()
{
    // Only between transactions, and while no statement of the broken link is in use.
    if (!broken_ || InTransaction()) return;
    for (const auto& entry : statements_) {
        if (entry.second->InUse()) return;
    }
    Disconnect();
    broken_ = false;
    try {
        Connect();
    } catch (...) {
        broken_ = true;  // tried again at the next statement
        throw;
    }
    // What the sets keep may be older than what the server holds now.
    NoteUnplacedChanges(1);
    reconnected_ = true;
}

bool OdbcDatabase::HasFeature(Feature feature) const
{
    switch (feature) {
    case Feature::Returning:
        return true;
    case Feature::IndexHints:
        return false;
    }
    return false;
}

Statement OdbcDatabase::Prepare(const std::string& sql, const std::string& what)
{
    ReconnectWhenBroken();
    return UseKeptStatement(statements_, sql, what, [&](bool kept) {
        OdbcStatementText text = TranslateStatementText(sql, [this](const std::string& word) { return ResolveName(word); });
        if (text.several) throw DatabaseError(FailureText(what, connection_, "meer dan een SQL-opdracht"));
        return std::make_unique<OdbcStatement>(*this, std::move(text), kept, what);
    });
}

void OdbcDatabase::Execute(const std::string& sql, const std::string& what)
{
    ReconnectWhenBroken();
    if (Holding()) SendHeld(std::nullopt);
    // A fixed text without parameters goes as it is, several statements in one.
    Handle statement = nullptr;
    if (!Succeeded(api_.AllocHandle(HandleStmt, dbc_, &statement))) Fail(what, HandleDbc, dbc_);
    NoteExecution();
    std::string text = sql;
    const Return code = api_.ExecDirect(statement, reinterpret_cast<Char*>(text.data()), static_cast<Integer>(text.size()));
    if (!Succeeded(code) && code != NoData) {
        try {
            Fail(what, HandleStmt, statement);
        } catch (...) {
            api_.FreeHandle(HandleStmt, statement);
            throw;
        }
    }
    api_.FreeHandle(HandleStmt, statement);
    // What it wrote cannot be placed in a table, nor counted as this connection's.
    NoteUnplacedChanges(1);
}

void OdbcDatabase::ExecuteOrThrow(const std::string& sql, const std::string& what)
{
    auto statement = Prepare(sql, what);
    statement.Run();
}

void OdbcDatabase::NoteWrite(const std::string& table, std::int64_t rows, std::optional<int> depth)
{
    changes_ = static_cast<int>(rows);
    if (rows <= 0) return;
    if (table.empty()) {
        NoteUnplacedChanges(rows);
    } else {
        NoteRowsChanged(table, rows);
    }
    if (!InTransaction()) {
        ++ownIds_;  // a statement of its own, committed with it
        return;
    }
    // A write takes an id for its transaction and each savepoint around it that has none.
    for (int part = 0; part <= depth.value_or(depth_); ++part) {
        if (!assigned_[static_cast<std::size_t>(part)]) {
            assigned_[static_cast<std::size_t>(part)] = true;
            ++ownIds_;
        }
    }
}

void OdbcDatabase::NoteFailureInTransaction()
{
    if (InTransaction() && (!spoiltFrom_ || *spoiltFrom_ > depth_)) spoiltFrom_ = depth_;
}

void OdbcDatabase::Fail(const std::string& what, SmallInt type, Handle handle)
{
    const Diagnostic diagnostic = FirstDiagnostic(api_, type, handle);
    ULen dead = 0;
    api_.GetConnectAttr(dbc_, AttrConnectionDead, &dead, 0, nullptr);
    if (IsLinkFailure(diagnostic.state) || dead == ConnectionDeadTrue) broken_ = true;
    NoteFailureInTransaction();
    ThrowFailure(FailureText(what, connection_, broken_ ? "de verbinding met de server is verbroken" : Reason(diagnostic, false)),
                 diagnostic.state);
}

void OdbcDatabase::SetAutocommit(bool on)
{
    const ULen value = on ? AutocommitOn : AutocommitOff;
    if (!Succeeded(api_.SetConnectAttr(dbc_, AttrAutocommit, reinterpret_cast<Pointer>(value), 0))) {
        Fail("beginnen van een transactie", HandleDbc, dbc_);
    }
}

void OdbcDatabase::TakeLock(std::optional<std::int64_t> scope)
{
    const std::int64_t key = LockSpace | (scope ? (*scope & 0xffffffffLL) : 0);
    if (!lockedScopes_.insert(key).second) return;
    HeldStatement lock = Control("SELECT pg_advisory_xact_lock(?)", "beginnen van een transactie", depth_);
    lock.values.push_back(key);
    lock.lockKey = key;
    Hold(std::move(lock));
}

void OdbcDatabase::Begin(std::optional<std::int64_t> scope)
{
    ReconnectWhenBroken();
    SetAutocommit(false);
    inTransaction_ = true;
    sent_ = false;
    depth_ = 0;
    spoiltFrom_.reset();
    assigned_.assign(1, false);
    lockedScopes_.clear();
    held_.clear();
    // The driver puts BEGIN before the first statement it sends; the lock goes with it.
    TakeLock(scope);
}

void OdbcDatabase::Commit()
{
    const std::string what = "vastleggen van een transactie";
    // The server keeps a spoilt transaction only to roll it back.
    if (spoiltFrom_) throw StorageError(FailureText(what, connection_, "de wijzigingen zijn door een eerdere fout niet opgeslagen"));
    // A transaction the server never saw has nothing to commit, nor its lock anything to guard.
    if (!sent_ && std::all_of(held_.begin(), held_.end(), [](const HeldStatement& s) { return s.control; })) held_.clear();
    if (Holding()) SendHeld(std::nullopt);
    if (sent_) NoteExecution();
    if (!Succeeded(api_.EndTran(HandleDbc, dbc_, odbc::Commit))) Fail(what, HandleDbc, dbc_);
    inTransaction_ = false;
    SetAutocommit(true);
}

void OdbcDatabase::Rollback() noexcept
{
    inTransaction_ = false;
    held_.clear();
    if (sent_) ++roundTrips_;
    api_.EndTran(HandleDbc, dbc_, odbc::Rollback);
    const ULen on = AutocommitOn;
    api_.SetConnectAttr(dbc_, AttrAutocommit, reinterpret_cast<Pointer>(on), 0);
    spoiltFrom_.reset();
}

void OdbcDatabase::BeginPart(std::optional<std::int64_t> scope)
{
    HeldStatement savepoint = Control("SAVEPOINT part", "beginnen van een transactie", depth_ + 1);
    savepoint.opensPart = true;
    Hold(std::move(savepoint));
    ++depth_;
    assigned_.push_back(false);
    TakeLock(scope);
}

void OdbcDatabase::ReleasePart()
{
    if (spoiltFrom_ && *spoiltFrom_ <= depth_) {
        throw StorageError(
            FailureText("vastleggen van een transactie", connection_, "de wijzigingen zijn door een eerdere fout niet opgeslagen"));
    }
    ExecuteOrThrow("RELEASE SAVEPOINT part", "vastleggen van een transactie");
    assigned_.pop_back();
    --depth_;
}

void OdbcDatabase::RollbackPart() noexcept
{
    try {
        // What the part held back is forgotten; a part whose savepoint the server never got has
        // nothing to roll back there.
        if (!ForgetHeldFrom(depth_)) {
            Hold(Control("ROLLBACK TO SAVEPOINT part", "terugdraaien van een transactie", depth_));
            ExecuteOrThrow("RELEASE SAVEPOINT part", "terugdraaien van een transactie");
        }
        // What failed inside the part is undone with it.
        if (spoiltFrom_ && *spoiltFrom_ >= depth_) spoiltFrom_.reset();
    } catch (...) {
        // The transaction stays spoilt; its end rolls it back.
        if (!spoiltFrom_ || *spoiltFrom_ > depth_ - 1) spoiltFrom_ = std::max(0, depth_ - 1);
    }
    assigned_.pop_back();
    --depth_;
}

OdbcDatabase::Snapshot OdbcDatabase::ReadSnapshot()
{
    auto statement = Prepare("SELECT pg_current_snapshot()::text", "lezen van de database");
    if (!statement.Step()) return {};
    // "xmin:xmax:xip1,xip2,..."
    const std::string text = statement.Text(0);
    statement.Run();
    Snapshot snapshot;
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
    if (second == std::string::npos) return snapshot;
    snapshot.xmax = std::strtoull(text.c_str() + first + 1, nullptr, 10);
    for (std::size_t at = second + 1; at < text.size();) {
        const std::size_t comma = text.find(',', at);
        snapshot.running.insert(std::strtoull(text.c_str() + at, nullptr, 10));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return snapshot;
}

bool OdbcDatabase::OtherWritersSinceLastTime()
{
    // Between events no transaction of this connection is open: every id it took has ended,
    // and the first one not yet ended has moved on by them alone unless another session took
    // one, and those running then are still running unless another session ended one.
    const Snapshot now = ReadSnapshot();
    const bool others =
        std::exchange(reconnected_, false) || now.xmax != seen_.xmax + ownIds_ || now.running != seen_.running;
    seen_ = now;
    ownIds_ = 0;
    return others;
}

}  // namespace scholing
