#pragma once
// A fresh alias directory holding the household schema, reached through an alias of its own,
// and a separate SQLite connection to its file, so that tests arrange rows and read what
// reached the disk without going through the store.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tablestore/DataSource.h"
#include "tablestore/Table.h"
#include "RawConnection.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

namespace scholing {

// "Browse", "Edit", ...
std::string StateName(DataSetState state);

class StoreTest : public ::testing::Test {
protected:
    static constexpr const char* Alias = "TESTSTORE";

    StoreTest();
    ~StoreTest() override;

    std::string DatabaseFile() const;
    void Exec(const std::string& sql) const { RawConnection(DatabaseFile()).Exec(sql); }
    std::vector<std::string> Column(const std::string& sql) const { return RawConnection(DatabaseFile()).Column(sql); }

    // A record set on the expense lines with every field declared, on this test's alias.
    std::unique_ptr<Table> ExpenseLines(const std::string& name = "Tbl_Pga_Scholing") const;
    // The taxpayer table with its four fields.
    std::unique_ptr<Table> Taxpayers() const;
    void AddTaxpayer(int id, const std::string& name) const;
    void AddLine(int id, const std::string& cat, const std::string& omschrijving, double bedrag,
                 const std::string& aangever = "1") const;

    std::string directory_;
};

}  // namespace scholing
