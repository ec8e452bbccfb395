/*
 * Wraps one SQLite handle and turns failing result codes into exceptions that name the file or the
 * SQL text. The constructor opens the handle that all later work shares, and the destructor closes
 * it. Column prepares a Statement, steps it to the end and copies the text of each row. A
 * Statement refers to its connection and must end before it.
 */
#include "RawConnection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace scholing {

RawConnection::RawConnection(const std::string& file)
{
    // The message belongs to the handle, so it is copied before the close. The close happens here
    // because a constructor that throws runs no destructor.
    const auto fail = [&] {
        const std::string message = sqlite3_errmsg(handle_);
        sqlite3_close(handle_);
        throw std::runtime_error(file + ": " + message);
    };
    if (sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) fail();
    sqlite3_busy_timeout(handle_, 5000);
    // The store's journal mode: on Windows a connection that deletes its journal at the commit
    // cannot while a store's connection keeps it open, truncated.
    if (sqlite3_exec(handle_, "PRAGMA journal_mode = TRUNCATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail();
}

RawConnection::~RawConnection()
{
    sqlite3_close(handle_);
}

void RawConnection::Exec(const std::string& sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(sql + ": " + text);
    }
}

std::vector<std::string> RawConnection::Column(const std::string& sql) const
{
    const Statement statement(*this, sql);
    std::vector<std::string> values;
    while (statement.Step()) {
        // SQLite's text lasts only until the next step, so push_back copies it.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
        values.push_back(text ? text : "NULL");
    }
    return values;
}

RawConnection::Statement::Statement(const RawConnection& owner, const std::string& text)
    : connection(owner), sql(text)
{
    // Only the first statement in sql is prepared.
    if (sqlite3_prepare_v2(connection.handle_, sql.c_str(), -1, &handle, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(connection.handle_);
        sqlite3_finalize(handle);
        throw std::runtime_error(sql + ": " + message);
    }
}

RawConnection::Statement::~Statement()
{
    sqlite3_finalize(handle);
}

bool RawConnection::Statement::Step() const
{
    const int code = sqlite3_step(handle);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(connection.handle_));
}

}  // namespace scholing
