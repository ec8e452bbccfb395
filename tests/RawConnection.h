#pragma once
// A connection of the tests' own to a database file, beside the store's, so that tests arrange
// rows and read what reached the disk without going through the store. Failures throw
// std::runtime_error with SQLite's message.

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace scholing {

class RawConnection {
public:
    // Creates the file when it is not there. Keeps the journal as the store's connections do.
    explicit RawConnection(const std::string& file);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* Handle() const { return handle_; }
    void Exec(const std::string& sql) const;
    // The first column of every row, as text; "NULL" for a null.
    std::vector<std::string> Column(const std::string& sql) const;
    // The first row's statement handed to read, when there is a row.
    template <class Read>
    void First(const std::string& sql, Read read) const
    {
        const Statement statement(*this, sql);
        if (statement.Step()) read(statement.handle);
    }

private:
    // A prepared statement, finalized when it goes.
    struct Statement {
        Statement(const RawConnection& owner, const std::string& text);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        // True for a row, false at the end.
        bool Step() const;

        const RawConnection& connection;
        const std::string& sql;
        sqlite3_stmt* handle = nullptr;
    };

    sqlite3* handle_ = nullptr;
};

}  // namespace scholing
