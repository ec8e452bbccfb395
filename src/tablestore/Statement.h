#pragma once
// The use of one prepared statement: bind its parameters, step its rows, read its columns,
// whichever engine runs it. When the use ends the statement is reset and its bindings cleared,
// so it holds no lock.
//
// Parameters are written ":name" (a name that occurs more than once takes one value) or "?"
// (each one a parameter of its own), numbered from 1 in the order they first occur; a driver
// binds them its own way.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "tablestore/Field.h"

namespace scholing {

// A driver's side of a prepared statement. kept: the connection keeps it for its life and it
// is reset at the end of each use; otherwise it belongs to one use and is deleted at its end.
class PreparedStatement {
public:
    PreparedStatement(bool kept, std::string what) : kept_(kept), what_(std::move(what)) {}
    virtual ~PreparedStatement() = default;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    bool InUse() const { return inUse_; }
    // A use begins, with what its failures name.
    void BeginUse(const std::string& what)
    {
        inUse_ = true;
        what_ = what;
    }
    // The use ends: the statement is reset and its bindings cleared, or, when it belongs to
    // this use alone, deleted.
    void EndUse() noexcept
    {
        if (!kept_) {
            delete this;
            return;
        }
        Reset();
        inUse_ = false;
    }

    // 0 when the text has no parameter of that name (":r").
    virtual int ParameterIndex(const char* name) const = 0;
    virtual int ParameterCount() const = 0;
    // Without its prefix; empty for a bare "?".
    virtual std::string ParameterName(int index) const = 0;
    virtual void BindAt(int index, const FieldValue& value) = 0;

    virtual bool Step() = 0;
    // Runs a statement whose rows and count nobody asks for; a server's transaction may hold
    // it back until a statement needs an answer, or its commit (OdbcBatch). Steps it to the
    // end unless the driver holds it.
    virtual void RunLater()
    {
        while (Step()) {
        }
    }
    // Columns of the rows, once stepped.
    virtual int ColumnCount() const = 0;

    virtual bool IsNull(int column) const = 0;
    virtual std::int64_t Integer(int column) const = 0;
    virtual double Real(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    // The value as stored: a whole number, money for a float or decimal, or text.
    virtual FieldValue StoredValue(int column) const = 0;

protected:
    // The action an error message names.
    const std::string& What() const { return what_; }

private:
    // Clears the result and the bindings of the use that ended.
    virtual void Reset() noexcept = 0;

    bool kept_;
    bool inUse_ = false;
    std::string what_;
};

class Statement {
public:
    explicit Statement(PreparedStatement& prepared) : prepared_(&prepared) {}
    Statement(Statement&& other) noexcept;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // name: a parameter the text holds, such as ":r".
    void Bind(const char* name, const FieldValue& value);
    void BindAt(int index, const FieldValue& value) { prepared_->BindAt(index, value); }
    int ParameterCount() const { return prepared_->ParameterCount(); }
    std::string ParameterName(int index) const { return prepared_->ParameterName(index); }

    // One step: true while a row is there. A failure raises a DatabaseError naming the file
    // or the server.
    bool Step() { return prepared_->Step(); }
    // Steps to the end.
    void Run();
    // For a statement whose rows and count nobody asks for: steps to the end, or leaves it to
    // the transaction to send with the next statement that needs an answer, at the latest at
    // its commit or the commit of its part, where a failure is then raised. The connection's
    // Changes() does not count it.
    void RunLater() { prepared_->RunLater(); }
    int ColumnCount() const { return prepared_->ColumnCount(); }

    bool IsNull(int column) const { return prepared_->IsNull(column); }
    std::int64_t Integer(int column) const { return prepared_->Integer(column); }
    double Real(int column) const { return prepared_->Real(column); }
    std::string Text(int column) const { return prepared_->Text(column); }
    // Null, or the value a field of the type holds: a whole number, money or text.
    FieldValue Value(int column, FieldType type) const;
    // The value as stored: a whole number, money for a float, or text.
    FieldValue StoredValue(int column) const { return prepared_->StoredValue(column); }

private:
    PreparedStatement* prepared_;
};

// A use of the statement a connection keeps for the text, made by make(true) the first time;
// a nested use (the kept one in use) gets one of its own, make(false), deleted at its end.
template <class Prepared, class Make>
Statement UseKeptStatement(std::unordered_map<std::string, std::unique_ptr<Prepared>>& kept, const std::string& sql,
                           const std::string& what, Make make)
{
    auto found = kept.find(sql);
    if (found == kept.end()) found = kept.emplace(sql, make(true)).first;
    PreparedStatement* statement = found->second.get();
    if (statement->InUse()) statement = make(false).release();
    statement->BeginUse(what);
    return Statement(*statement);
}

}  // namespace scholing
