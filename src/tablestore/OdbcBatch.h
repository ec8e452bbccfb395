#pragma once
// What a transaction on a server holds back until a statement needs an answer: its lock, its
// savepoints and the writes whose rows and counts nobody asks for. They go to the server in
// one text with the statement that needs the answer (the driver puts their values in, quoted
// its own way), so that a transaction costs a round trip per answer rather than per statement.
// A failure of any of them spoils the transaction, as it would have when sent alone; it is
// raised with the answer, and no later than the commit of the transaction or part they
// belong to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tablestore/Field.h"
#include "tablestore/OdbcApi.h"

namespace scholing {

// The values bound for the "?" of a text, kept where the driver reads them until the
// execution ends.
class OdbcParameters {
public:
    // False when the driver refused one; its diagnostic is on the statement.
    bool Bind(const odbc::Api& api, odbc::Handle statement, const std::vector<FieldValue>& values);

private:
    struct Bound {
        FieldValue value;
        std::int64_t integer = 0;
        double real = 0;
        odbc::Len indicator = 0;
    };
    std::vector<Bound> bound_;
};

struct HeldStatement {
    std::string text;                // as the driver takes it, a "?" for each value
    std::vector<FieldValue> values;  // one for each "?"
    std::string what;                // the action a failure names
    bool writes = false;
    std::string writtenTable;  // empty: none, or unknown when it writes
    // A lock, savepoint or rollback: a failure among them is named by what the caller sent.
    bool control = false;
    bool opensPart = false;  // the savepoint that begins the part of its depth
    std::optional<std::int64_t> lockKey;  // the advisory lock it takes
    int depth = 0;           // the part of the transaction it belongs to (0: the transaction)
};

// The statements as one text, and their values in its order.
struct OdbcBatch {
    explicit OdbcBatch(const std::vector<HeldStatement>& statements);
    std::string text;
    std::vector<FieldValue> values;
};

// The statement whose action names a failure of the batch: the first a caller sent.
const HeldStatement& NamedByFailure(const std::vector<HeldStatement>& statements);

}  // namespace scholing
