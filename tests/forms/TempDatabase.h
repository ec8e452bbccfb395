#pragma once
// A database in a fresh temporary directory behind the alias "FORMSTEST", with two tables the
// test form binds to, their record sets and data sources:
//   "Regels.db"   NR autoincrement, CAT text 1, OMSCHRIJVING text 70, BEDRAG money ("#,0", "#")
//   "Algemeen.db" NR autoincrement, AANDEEL money ("#,0", "#"), KEUZE text 1
// Rows are arranged and read back through a connection of the test's own.

#include <memory>
#include <string>
#include <vector>

#include "tablestore/DataSource.h"
#include "tablestore/Table.h"

namespace scholing {

class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const std::string& Directory() const { return directory_; }

    // Direct access, bypassing the store.
    void Exec(const std::string& sql) const;
    void AddLines(int count) const;  // CAT "1", OMSCHRIJVING "Regel n", BEDRAG n, n from 1
    int Count(const std::string& table) const;
    // One column of every row, in NR order; null as "NULL".
    std::vector<std::string> Column(const std::string& table, const std::string& column) const;

    Table lines{"Tbl_Regels"};
    Table general{"Tbl_Algemeen"};
    DataSource linesSource{"DtSrc_Regels"};
    DataSource generalSource{"DtSrc_Algemeen"};

private:
    std::string directory_;
};

}  // namespace scholing
