#pragma once
// A household database in a fresh temporary directory behind the alias "ZOR08", and direct
// access to its file, so that tests arrange rows and read what reached the disk without going
// through the table store.

#include <filesystem>
#include <optional>
#include <string>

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

    // Runs statements on a connection of its own (strings in single quotes); throws
    // std::runtime_error with SQLite's message on failure.
    void Exec(const std::string& sql) const;
    // The first column of the first row; nothing for no row or a null.
    std::optional<double> Number(const std::string& sql) const;
    std::optional<std::string> Text(const std::string& sql) const;

    void AddTaxpayer(int id, const std::string& fiscaalPartner = "N") const;
    void AddLine(int id, const std::string& cat, double bedrag, const std::string& aangever) const;
    // A Tot_Pga row with every total null.
    void AddTotals(int id) const;

private:
    std::string directory_;
};

}  // namespace scholing
