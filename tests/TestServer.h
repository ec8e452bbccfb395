#pragma once
// The PostgreSQL server a test runs against when the test command started one for it
// (scripts/postgres; SCHOLING_TEST_SERVER names its folder), and a fresh database on it per
// household, dropped when the household goes. A connection of the test's own arranges rows and
// reads what the server holds, beside the store's.

#include <memory>
#include <string>
#include <vector>

namespace scholing {

class Database;

namespace test {

// Whether this run's tests work on the server instead of SQLite files.
bool OnServer();

class ServerDatabase {
public:
    // A new, empty database; with the household's tables when withSchema.
    explicit ServerDatabase(bool withSchema = true);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // Its ODBC connection string, without the password, the file that holds the password, and
    // the password, for tests that look for it where it must not be.
    const std::string& Connection() const { return connection_; }
    static std::string PasswordFile();
    static std::string Password();
    const std::string& Name() const { return name_; }

    // Statements of the test's own, several in one text; values in the text.
    void Exec(const std::string& sql) const;
    // The first column of every row as SQLite writes it as text: "NULL" for a null, floats
    // with at least one decimal.
    std::vector<std::string> Column(const std::string& sql) const;
    Database& Raw() const;

private:
    std::string name_;
    std::string connection_;
    mutable std::shared_ptr<Database> raw_;
};

}  // namespace test
}  // namespace scholing
