#pragma once
// A household database in a fresh temporary directory behind the alias "ZOR08" (or, on a
// server run, on a database of its own on the test server), and direct access to it, so that
// tests arrange rows and read what was stored without going through the table store.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestServer.h"

namespace scholing {

class HouseholdDatabase {
public:
    HouseholdDatabase();
    // The directory under parent instead of the temporary directory.
    explicit HouseholdDatabase(const std::filesystem::path& parent);
    ~HouseholdDatabase();
    HouseholdDatabase(const HouseholdDatabase&) = delete;
    HouseholdDatabase& operator=(const HouseholdDatabase&) = delete;

    const std::string& Directory() const { return directory_; }
    // The alias file of the test program, which SCHOLING_ALIASES names; made when unset.
    static std::string AliasFile();

    // The household behind alias in another alias file too.
    void Register(const std::string& aliasFile, const std::string& alias) const;
    // Whether it is on the test server.
    bool OnServer() const { return server_ != nullptr; }

    // Runs statements on a connection of its own (strings in single quotes); throws on failure
    // with the engine's message.
    void Exec(const std::string& sql) const;
    // The first column of the first row; nothing for no row or a null.
    std::optional<double> Number(const std::string& sql) const;
    std::optional<std::string> Text(const std::string& sql) const;
    // Every row, each column a number, a text or nothing for a null.
    struct Cell {
        std::optional<double> number;
        std::optional<std::string> text;
    };
    std::vector<std::vector<Cell>> Rows(const std::string& sql) const;

    void AddTaxpayer(int id, const std::string& fiscaalPartner = "N") const;
    void AddLine(int id, const std::string& cat, double bedrag, const std::string& aangever) const;
    // A Tot_Pga row with every total null.
    void AddTotals(int id) const;

private:
    std::string directory_;
    std::unique_ptr<test::ServerDatabase> server_;
};

}  // namespace scholing
