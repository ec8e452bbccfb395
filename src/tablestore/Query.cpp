/*
 * Joins the lines of a statement into one text, finds the parameters in it and runs it on the
 * connection the session gives for the alias. Asking for a parameter and running both go through
 * SyncParams first, so the lines may be edited between calls, and values given earlier survive for
 * the names the new text still has. Prepared then binds the values by position, and only ExecSQL
 * reads back a count of changed rows.
 */
#include "tablestore/Query.h"

#include <algorithm>
#include <cctype>

#include "base/Errors.h"
#include "tablestore/Database.h"
#include "tablestore/Session.h"
#include "tablestore/Statement.h"
#include "tablestore/SqlWords.h"

namespace scholing {

namespace {

// The parameter names of a text, upper-cased, each once: ":NAME" outside quotes and comments.
std::vector<std::string> ParameterNames(const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = text.find(c, i + 1);
            if (end == std::string::npos) break;
            // The loop steps on past the closing quote. A doubled quote, as in 'it''s :x', reads
            // as two literals side by side, so :x stays text.
            i = end;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == ':' && i + 1 < text.size() && IsNameChar(text[i + 1])) {
            std::size_t end = i + 1;
            while (end < text.size() && IsNameChar(text[end])) ++end;
            names.push_back(Upper(text.substr(i + 1, end - i - 1)));
            i = end - 1;
        }
    }
    // Sorted and without duplicates, so that SyncParams can compare the number of names with the
    // size of its map.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

Query::Query(std::string name) : name_(std::move(name)) {}

std::string Query::Text() const
{
    std::string text;
    for (const std::string& line : sql_) text += line + "\r\n";
    return text;
}

QueryParam& Query::ParamByName(const std::string& name)
{
    SyncParams();
    return Param(name);
}

QueryParam& Query::Param(const std::string& name)
{
    const auto found = params_.find(Upper(name));
    if (found == params_.end()) throw DatabaseError(name_ + ": parameter '" + name + "' komt niet voor in de opdracht");
    return found->second;
}

const std::string& Query::SyncParams()
{
    if (sql_ == paramsLines_) return paramsText_;
    paramsLines_ = sql_;
    paramsText_ = Text();
    const auto [named, added] = namesByText_.try_emplace(paramsText_);
    if (added) named->second = ParameterNames(paramsText_);
    const std::vector<std::string>& names = named->second;
    // A new text gets its own parameters; a name it keeps keeps its value.
    const bool sameNames = names.size() == params_.size() &&
                           std::all_of(names.begin(), names.end(), [&](const std::string& n) { return params_.count(n) > 0; });
    // With the same names the map is left alone and references from ParamByName stay valid;
    // otherwise it is replaced below and they end with the old map.
    if (sameNames) return paramsText_;
    std::map<std::string, QueryParam> params;
    for (const std::string& found : names) {
        const auto kept = params_.find(found);
        params.emplace(found, kept != params_.end() ? kept->second : QueryParam());
    }
    params_ = std::move(params);
    return paramsText_;
}

Statement Query::Prepared(Database& database)
{
    const std::string& text = SyncParams();
    Statement statement = database.Prepare(text, "uitvoeren van opdracht '" + name_ + "'");
    for (int i = 1; i <= statement.ParameterCount(); ++i) {
        const std::string name = statement.ParameterName(i);
        const FieldValue& value = Param(name).Value();
        // A parameter that holds no value stops the call here, before the statement runs.
        if (std::holds_alternative<std::monostate>(value)) {
            throw DatabaseError(name_ + ": geen waarde voor parameter '" + name + "'");
        }
        statement.BindAt(i, value);
    }
    return statement;
}

std::shared_ptr<Database> Query::Connection() const
{
    if (!session_) throw DatabaseError(name_ + ": geen sessie opgegeven");
    return session_->ForAlias(databaseName_);
}

void Query::ExecSQL()
{
    // Held in a local, so that the connection is still open when its count is read after the run.
    const auto database = Connection();
    Prepared(*database).Run();
    rowsAffected_ = database->Changes();
}

void Query::ExecSQLLater()
{
    Prepared(*Connection()).RunLater();
    rowsAffected_ = 0;
}

}  // namespace scholing
