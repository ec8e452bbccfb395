// The ODBC driver's catalogue: the server's tables, their columns and indexes, and the names a
// double-quoted word of a statement may stand for, each read once and kept with the
// connection (the host's schema does not change under a call).

#include <algorithm>
#include <cctype>

#include "tablestore/OdbcDatabase.h"
#include "tablestore/Statement.h"

namespace scholing {

namespace {

// Map keys are folded with this, so that a name is found in any case, as lower() does in the
// queries.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names are the short ones of pg_type: an integer column arrives as int4, double precision as
// float8. A type outside the lists, such as date, is Other.
StoredColumn::Kind KindOf(const std::string& type)
{
    if (type == "int2" || type == "int4" || type == "int8") return StoredColumn::Kind::Integer;
    if (type == "text" || type == "varchar" || type == "bpchar") return StoredColumn::Kind::Text;
    if (type == "float4" || type == "float8" || type == "numeric") return StoredColumn::Kind::Real;
    return StoredColumn::Kind::Other;
}

}  // namespace

// Answers from a map of folded names to stored spellings: a column created as unquoted NR is
// stored as nr, and the word NR finds it. Gives nullopt when no relation or column has the name.
std::optional<std::string> OdbcDatabase::ResolveName(const std::string& word)
{
    if (!namesRead_) {
        // Every name of the schema at once: one round trip per connection.
        namesRead_ = true;
        // Prepare itself calls ResolveName for the words it translates, so namesRead_ is set
        // before it to keep this reading from starting over.
        auto statement = Prepare("SELECT c.relname FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
                                 "UNION SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                 "WHERE c.relnamespace = current_schema()::regnamespace AND a.attnum > 0",
                                 "lezen van de database");
        while (statement.Step()) {
            const std::string name = statement.Text(0);
            names_.emplace(Lower(name), name);
        }
    }
    const auto found = names_.find(Lower(word));
    if (found == names_.end()) return std::nullopt;
    return found->second;
}

// A table that is not found is not kept and is looked up again at the next call, whereas
// DescribeIndex keeps a miss as well.
std::optional<StoredTableInfo> OdbcDatabase::DescribeTable(const std::string& name)
{
    const auto kept = tables_.find(Lower(name));
    if (kept != tables_.end()) return kept->second;
    const std::string what = "lezen van tabel '" + name + "'";
    StoredTableInfo table;
    {
        // The table, its columns in order and which one alone is its integer primary key.
        auto statement = Prepare(
            "SELECT c.relname, a.attname, t.typname, EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND "
            "i.indisprimary AND i.indnatts = 1 AND i.indkey[0] = a.attnum), a.atthasdef OR a.attidentity <> '' "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower(:name) "
            "ORDER BY c.relname, a.attnum",
            what);
        statement.Bind(":name", name);
        while (statement.Step()) {
            const std::string relation = statement.Text(0);
            if (!table.name.empty() && relation != table.name) break;  // two spellings: the first
            table.name = relation;
            StoredColumn column{statement.Text(1), KindOf(statement.Text(2)), false, false};
            // A primary key of several columns, or of one text column, does not count here; such a
            // table's rows are addressed by ctid.
            column.key = statement.Text(3) == "1" && column.kind == StoredColumn::Kind::Integer;
            // A serial key has a default and an identity column a filled attidentity; either
            // counts as generated.
            column.generated = column.key && statement.Text(4) == "1";
            table.columns.push_back(std::move(column));
        }
    }
    if (table.name.empty()) return std::nullopt;
    // Chooses how one integer, :r, stands for a row. With a key it is the key's value. Without
    // one, the page and the slot of the ctid are packed together: (3,7) gives 3 * 65536 + 7 =
    // 196615, and 196615 / 65536 gives back 3 with remainder 7.
    const auto key = std::find_if(table.columns.begin(), table.columns.end(), [](const StoredColumn& c) { return c.key; });
    if (key != table.columns.end()) {
        std::string quoted = "\"" + key->name + "\"";
        table.identity = {quoted, quoted, ":r", true};
    } else {
        // Without a key, the row's place in the table: it moves when the row is written.
        table.identity = {"((ctid::text::point)[0]::bigint * 65536 + (ctid::text::point)[1]::bigint)", "ctid",
                          "('(' || (:r / 65536) || ',' || (:r % 65536) || ')')::tid", false};
    }
    tables_[Lower(name)] = table;
    return table;
}

std::optional<StoredIndexInfo> OdbcDatabase::DescribeIndex(const std::string& table, const std::string& name)
{
    // The query compares the table's name exactly and folds only the index's, and the key does the
    // same; the table must therefore be given in its stored spelling.
    const std::string key = table + '\n' + Lower(name);
    const auto kept = indexes_.find(key);
    if (kept != indexes_.end()) return kept->second;
    auto statement = Prepare(
        "SELECT ci.relname, a.attname FROM pg_index i JOIN pg_class ci ON ci.oid = i.indexrelid "
        "JOIN pg_class ct ON ct.oid = i.indrelid LEFT JOIN pg_attribute a ON a.attrelid = ct.oid AND a.attnum = i.indkey[0] "
        "WHERE ct.relnamespace = current_schema()::regnamespace AND ct.relname = :table AND lower(ci.relname) = lower(:name)",
        "lezen van tabel '" + table + "'");
    statement.Bind(":table", table);
    statement.Bind(":name", name);
    std::optional<StoredIndexInfo> index;
    // An index that begins with an expression has 0 as its first column number, so the left join
    // finds no attribute and the column name stays empty.
    if (statement.Step()) index = StoredIndexInfo{statement.Text(0), statement.IsNull(1) ? std::string() : statement.Text(1)};
    statement.Run();
    indexes_[key] = index;
    return index;
}

}  // namespace scholing
