#pragma once
// What a call left in the host's tables for one taxpayer, one line per row, in a form that
// people and tests read alike:
//
//   B_Totalen.DB: NR=1 ID=1 PGA_SCHOLING=1620
//   Tot_Pga.db: ID=1 SCHOOL_CAT1=2000 ... DR_SCHOLING=500
//   Pga_ScholingsAlg.db: no row for ID 1
//
// Money shows in euros with a decimal point and no more decimals than it has; null as "null";
// text in double quotes.

#include <cstdint>
#include <string>

namespace scholing {

class Database;

// The rows of B_Totalen.DB, P_Totalen.DB, Tot_Pga and the general answers for id.
std::string HostTablesReport(Database& database, std::int64_t id);

}  // namespace scholing
