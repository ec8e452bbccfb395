#pragma once
// For hosts and tests: the six tables the library works on, with their columns and named
// indexes, created in an alias directory's database or on a database server.

#include <string>

namespace scholing {

class Database;

// Creates "<directory>/database.sqlite3" if needed and every table and index that is missing.
void CreateHouseholdSchema(const std::string& directory);
// Creates the tables and indexes on an empty PostgreSQL database, all of them or none.
void CreateServerHouseholdSchema(Database& database);

}  // namespace scholing
