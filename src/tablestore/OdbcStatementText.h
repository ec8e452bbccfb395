#pragma once
// A statement text as the ODBC driver sends it. Parameters are written ":name" or "?" in our
// texts; ODBC knows only "?", so each ":name" becomes one and remembers which parameter it
// stands for (a name that occurs twice is bound twice). The classic statements write their
// constants in double quotes (CAT = "1"), which SQLite takes as strings when they name no
// column; a server takes every double-quoted word for a name, so the driver applies SQLite's
// rule itself: a double-quoted word that names a table or column stays a name (in the
// spelling the server keeps), any other becomes a string.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scholing {

struct OdbcStatementText {
    std::string text;                // as sent
    std::vector<std::string> names;  // the parameters, in the order they first occur; "" for a "?"
    std::vector<int> markers;        // for every "?" sent, its parameter (from 0)
    bool writes = false;             // an INSERT, UPDATE or DELETE
    std::string writtenTable;        // the table it writes, as the server spells it; empty: unknown
    bool several = false;            // more than one statement
};

// resolve: the spelling of the table or column a double-quoted word names; nothing when it
// names none.
using NameResolver = std::function<std::optional<std::string>(const std::string& word)>;

OdbcStatementText TranslateStatementText(const std::string& sql, const NameResolver& resolve);

// Whether the text holds a double-quoted word, which a resolver has to look up.
bool HoldsQuotedWord(const std::string& sql);

}  // namespace scholing
