#pragma once
// A fresh household schema reached through an alias of its own: in a folder's SQLite file, or
// in a database of its own on the test server when the run is on one (SCHOLING_TEST_SERVER);
// and a separate connection to it, so that tests arrange rows and read what was stored without
// going through the store.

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
#include "TestServer.h"

namespace scholing {

// "Browse", "Edit", ...
std::string StateName(DataSetState state);

class StoreTest : public ::testing::Test {
protected:
    static constexpr const char* Alias = "TESTSTORE";

    StoreTest();
    ~StoreTest() override;

    std::string DatabaseFile() const;
    void Exec(const std::string& sql) const;
    std::vector<std::string> Column(const std::string& sql) const;
    // What messages name the database by: the file, or the server's connection string.
    std::string DatabaseName() const;

    // A record set on the expense lines with every field declared, on this test's alias.
    std::unique_ptr<Table> ExpenseLines(const std::string& name = "Tbl_Pga_Scholing") const;
    // The taxpayer table with its four fields.
    std::unique_ptr<Table> Taxpayers() const;
    void AddTaxpayer(int id, const std::string& name) const;
    void AddLine(int id, const std::string& cat, const std::string& omschrijving, double bedrag,
                 const std::string& aangever = "1") const;

    std::string directory_;
    std::unique_ptr<test::ServerDatabase> server_;  // on a server run
};

}  // namespace scholing
