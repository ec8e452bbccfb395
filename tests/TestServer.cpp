/*
 * Gives a test its own throwaway PostgreSQL database on a server whose folder comes from an
 * environment variable and holds the connection string and the password as files. The constructor
 * picks a name, creates the database over a connection to the postgres database and adds the
 * household tables if asked; the destructor drops it again. Exec and Column go through Raw, which
 * opens one connection at its first use and keeps it for the object's life.
 */
#include "TestServer.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "base/FileBytes.h"
#include "tablestore/ConnectionString.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/OdbcDatabase.h"
#include "tablestore/Session.h"
#include "tablestore/Statement.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace scholing::test {

namespace {

std::string ServerFolder()
{
    // getenv gives null for an unset variable, which std::string must not be built from; unset and
    // empty both become the empty folder that OnServer reads as no server.
    const char* folder = std::getenv("SCHOLING_TEST_SERVER");
    return folder ? folder : "";
}

std::string FileIn(const std::string& name)
{
#ifdef _WIN32
    return ServerFolder() + "\\" + name;
#else
    return ServerFolder() + "/" + name;
#endif
}

std::string FirstLine(const std::string& file)
{
    const FileContent content = ReadFileBytes(file);
    if (!content) throw std::runtime_error(FileProblemText(file, content.problem));
    const auto lines = SplitLines(content.bytes);
    return lines.empty() ? std::string() : lines.front();
}

// The server's connection string with another database.
std::string WithDatabase(const std::string& database)
{
    // Only an attribute already present under exactly this key changes and none is added, so the
    // file's string has to carry a Database entry.
    auto attributes = ParseConnectionString(FirstLine(FileIn("connection")));
    for (auto& attribute : attributes) {
        if (attribute.key == "Database") attribute.value = database;
    }
    return FormatConnectionString(attributes);
}

std::shared_ptr<Database> Connect(const std::string& connection)
{
    return std::make_shared<OdbcDatabase>(connection, ServerDatabase::Password(), std::string(),
                                          Session::DefaultBusyTimeout);
}

}  // namespace

bool OnServer()
{
    return !ServerFolder().empty();
}

std::string ServerDatabase::PasswordFile()
{
    return FileIn("password");
}

std::string ServerDatabase::Password()
{
    return FirstLine(PasswordFile());
}

ServerDatabase::ServerDatabase(bool withSchema)
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the databases
    // within one program: process 4711 makes t4711_0, then t4711_1.
    name_ = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const auto administration = Connect(WithDatabase("postgres"));
    // Process ids come round again, so a run that ended without its destructor may have left a
    // database of this name.
    administration->Execute("DROP DATABASE IF EXISTS " + name_, "test");
    administration->Execute("CREATE DATABASE " + name_, "test");
    connection_ = WithDatabase(name_);
    if (withSchema) CreateServerHouseholdSchema(Raw());
}

ServerDatabase::~ServerDatabase()
{
    raw_.reset();
    // An exception leaving a destructor would end the test program, so a failed drop is swallowed
    // and the database stays behind.
    try {
        // Connections another process left behind go with it.
        Connect(WithDatabase("postgres"))->Execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", "test");
    } catch (...) {
    }
}

Database& ServerDatabase::Raw() const
{
    if (!raw_) raw_ = Connect(connection_);
    return *raw_;
}

void ServerDatabase::Exec(const std::string& sql) const
{
    Raw().Execute(sql, "test");
}

std::vector<std::string> ServerDatabase::Column(const std::string& sql) const
{
    std::vector<std::string> column;
    auto statement = Raw().Prepare(sql, "test");
    while (statement.Step()) {
        const FieldValue value = statement.StoredValue(0);
        if (std::holds_alternative<std::monostate>(value)) {
            column.emplace_back("NULL");
        } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
            column.push_back(std::to_string(*number));
        } else if (std::holds_alternative<Currency>(value)) {
            // The ! flag makes SQLite's printf keep a decimal, so 5 is written as 5.0. SQLite
            // allocates the text, hence sqlite3_free.
            char* text = sqlite3_mprintf("%!.15g", statement.Real(0));
            column.emplace_back(text);
            sqlite3_free(text);
        } else {
            column.push_back(std::get<std::string>(value));
        }
    }
    return column;
}

}  // namespace scholing::test
