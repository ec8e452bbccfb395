/*
 * Turns the rows that four host tables hold for one ID into plain text. A constant list of tables
 * and columns drives both the query and the output, so a value is labelled by its position in that
 * list. Each value is formatted by its stored type, and a table without rows still gets a line.
 */
#include "HostTablesReport.h"

#include <memory>
#include <sstream>
#include <vector>

#include "tablestore/Database.h"

namespace scholing {

namespace {

struct ReportedTable {
    const char* name;
    std::vector<const char*> columns;
};

// The first column of an entry is also its sort key, so a reordering here changes the row order
// too.
const ReportedTable Tables[] = {
    {"B_Totalen.DB", {"NR", "ID", "PGA_SCHOLING"}},
    {"P_Totalen.DB", {"NR", "ID", "PGA_SCHOLING"}},
    {"Tot_Pga.db",
     {"ID", "SCHOOL_CAT1", "SCHOOL_CAT2", "SCHOOL_CAT3", "SCHOOL_CAT4", "SCHOOL_CAT6", "SCHOOL_CAT7", "DR_SCHOLING"}},
    {"Pga_ScholingsAlg.db", {"NR", "ID", "AANDEELPARTNER", "AANGEVER", "DUBBELE_DREMPEL"}},
};

// Built from the constants above only; the ID goes in as a parameter.
std::string SelectRows(const ReportedTable& table)
{
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ", " : "") + std::string(table.columns[i]);
    // The first column orders the rows as they were stored: NR, or the one ID of Tot_Pga.
    return sql + " FROM \"" + table.name + "\" WHERE ID = ? ORDER BY " + table.columns.front();
}

// Splits the count into whole euros and a remainder. With 10000 counts to a euro, 16205000 gives
// 1620 and 5000; adding 10000 makes "15000", dropping the first digit keeps the leading zeros of
// "5000", and trimming leaves "1620.5".
std::string MoneyText(Currency money)
{
    const std::int64_t count = money.Count();
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const std::uint64_t perEuro = Currency::CountsPerEuro;
    std::string text = (count < 0 ? "-" : "") + std::to_string(magnitude / perEuro);
    if (std::uint64_t fraction = magnitude % perEuro) {
        std::string decimals = std::to_string(perEuro + fraction).substr(1);
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += "." + decimals;
    }
    return text;
}

std::string ValueText(const FieldValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* money = std::get_if<Currency>(&value)) return MoneyText(*money);
    if (const auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
    return "null";
}

}  // namespace

std::string HostTablesReport(Database& database, std::int64_t id)
{
    std::ostringstream report;
    for (const ReportedTable& table : Tables) {
        Statement statement = database.Prepare(SelectRows(table), std::string("lezen van tabel '") + table.name + "'");
        statement.BindAt(1, id);
        bool anyRow = false;
        while (statement.Step()) {
            anyRow = true;
            report << table.name << ":";
            for (std::size_t column = 0; column < table.columns.size(); ++column) {
                // StoredValue counts columns from 0, in SELECT order, while BindAt counts
                // parameters from 1.
                report << " " << table.columns[column] << "="
                       << ValueText(statement.StoredValue(static_cast<int>(column)));
            }
            report << "\n";
        }
        if (!anyRow) report << table.name << ": no row for ID " << id << "\n";
    }
    return report.str();
}

}  // namespace scholing
