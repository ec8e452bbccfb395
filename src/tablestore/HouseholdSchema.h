#pragma once
// For hosts and tests: the six tables the library works on, with their columns and named
// indexes, created in an alias directory's database.

#include <string>

namespace scholing {

// Creates "<directory>/database.sqlite3" if needed and every table and index that is missing.
void CreateHouseholdSchema(const std::string& directory);

}  // namespace scholing
