#pragma once
// The sample household a host starts from: a taxpayer with a fiscal partner (ID 1), one
// without (ID 2), a few expense lines and the totals the host keeps for them.
//
//   ID 1  FISCAAL_PARTNER "J"  one line: category 1, 2,000      Tot_Pga SCHOOL_CAT1 2,000
//                              B_Totalen and P_Totalen rows with PGA_SCHOLING 0
//   ID 2  FISCAAL_PARTNER "N"  lines: category 1, 750; 2, 1,200  Tot_Pga SCHOOL_CAT1 750, SCHOOL_CAT2 1,200
//                              no end-totals rows (the close inserts them)
//
// Neither has general answers yet.

#include <string>

namespace scholing {

class Database;

// Creates the database in directory (made if missing) with the six tables and the sample rows.
// A directory that already holds a database is refused, so no household is overwritten.
void CreateSampleHousehold(const std::string& directory);
// The sample rows, into the six tables of an empty household.
void FillSampleHousehold(Database& database);

}  // namespace scholing
