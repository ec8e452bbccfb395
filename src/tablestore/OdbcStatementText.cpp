/*
 * Turns the program's SQL into text for the ODBC driver, with "?" for its named parameters and
 * double-quoted words settled as names or strings. ReadHead first looks at the opening words to
 * find out whether rows are written and to which table. A single pass then copies the text,
 * passing over literals and line comments untouched, and records which parameter each "?" stands
 * for. The resolver passed in decides what is a table or column.
 */
#include "tablestore/OdbcStatementText.h"
#include "tablestore/SqlWords.h"

#include <algorithm>
#include <cctype>

namespace scholing {

namespace {

// A quote inside is doubled, so it's becomes 'it''s'.
std::string Literal(const std::string& word)
{
    std::string literal = "'";
    for (const char c : word) {
        if (c == '\'') literal += '\'';
        literal += c;
    }
    return literal + '\'';
}

// The same for names: a"b becomes "a""b".
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The words of a text up to its first parenthesis, upper-cased, and the name after the keyword
// of a write.
void ReadHead(const std::string& sql, const NameResolver& resolve, OdbcStatementText& out)
{
    // The helpers below share this position and move it forward, so the order of their calls is
    // the order of the words.
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    };
    const auto word = [&] {
        skipBlanks();
        std::string w;
        while (at < sql.size() && IsNameChar(sql[at])) w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[at++])));
        return w;
    };
    const std::string first = word();
    if (first == "INSERT" || first == "DELETE") {
        word();  // INTO, FROM
    } else if (first != "UPDATE") {
        return;
    }
    // Set before the name is read, so a write counts as one even when its table cannot be resolved
    // and writtenTable stays empty.
    out.writes = true;
    skipBlanks();
    std::string name;
    if (at < sql.size() && sql[at] == '"') {
        for (++at; at < sql.size(); ++at) {
            if (sql[at] == '"') {
                // A doubled quote stands for one quote in the name; a single one ends it.
                if (at + 1 < sql.size() && sql[at + 1] == '"') {
                    name += '"';
                    ++at;
                    continue;
                }
                break;
            }
            name += sql[at];
        }
        if (const auto spelled = resolve(name)) out.writtenTable = *spelled;
        return;
    }
    while (at < sql.size() && IsNameChar(sql[at])) name += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[at++])));
    out.writtenTable = name;  // an unquoted name folds to lower case
}

}  // namespace

bool HoldsQuotedWord(const std::string& sql)
{
    // Also true for a quote inside a literal or comment: it can say yes too often, but never miss
    // a quoted word.
    return sql.find('"') != std::string::npos;
}

OdbcStatementText TranslateStatementText(const std::string& sql, const NameResolver& resolve)
{
    OdbcStatementText out;
    ReadHead(sql, resolve, out);
    std::string& text = out.text;
    text.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Copied whole, so that a colon or "?" inside is not taken for a parameter. 'it''s' passes
        // as two literals side by side, which leaves the text the same.
        if (c == '\'') {
            const std::size_t end = sql.find('\'', i + 1);
            const std::size_t stop = end == std::string::npos ? sql.size() : end + 1;
            text.append(sql, i, stop - i);
            // One short of the next character, because the loop adds 1.
            i = stop - 1;
        } else if (c == '"') {
            std::string word;
            std::size_t j = i + 1;
            for (; j < sql.size(); ++j) {
                if (sql[j] == '"') {
                    if (j + 1 < sql.size() && sql[j + 1] == '"') {
                        word += '"';
                        ++j;
                        continue;
                    }
                    break;
                }
                word += sql[j];
            }
            const auto name = resolve(word);
            // A known name gets the resolver's spelling; any other word becomes a string, as
            // SQLite reads it. If "Naam" resolves to naam it becomes "naam", while an unknown
            // "open" becomes 'open'.
            text += name ? Quoted(*name) : Literal(word);
            // Without a closing quote j is already past the end; the limit keeps i on the last
            // character, and the loop stops.
            i = std::min(j, sql.size() - 1);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            const std::size_t stop = end == std::string::npos ? sql.size() : end;
            text.append(sql, i, stop - i);
            i = stop - 1;
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            // Both colons are taken at once; otherwise the second one in x::text would start a
            // parameter named text.
            text += "::";  // a cast
            ++i;
        } else if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            const std::string name = sql.substr(i + 1, end - i - 1);
            const auto found = std::find(out.names.begin(), out.names.end(), name);
            // For a new name this is the size of the list, the very index the next line gives it.
            // ":id, :name, :id" yields the names id, name and the markers 0, 1, 0.
            out.markers.push_back(static_cast<int>(found - out.names.begin()));
            if (found == out.names.end()) out.names.push_back(name);
            text += '?';
            i = end - 1;
        } else if (c == ';') {
            // Semicolons and blanks at the end do not count: "a;;" is one statement, "a; b" is
            // several.
            if (sql.find_first_not_of(" \t\r\n;", i) != std::string::npos) out.several = true;
            text += c;
        } else if (c == '?') {
            // Each "?" is a parameter of its own with an empty name, never shared as a repeated
            // name is.
            out.markers.push_back(static_cast<int>(out.names.size()));
            out.names.emplace_back();
            text += '?';
        } else {
            text += c;
        }
    }
    return out;
}

}  // namespace scholing
