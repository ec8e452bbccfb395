#include "tablestore/HouseholdSchema.h"

#include "tablestore/Session.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {

namespace {

// The column types fixed for the store: autoincrement INTEGER PRIMARY KEY AUTOINCREMENT,
// integer INTEGER, text TEXT, money REAL. A named index is "<table>/<index>" on ID. The
// lines' "Totals" index holds everything a category total reads, so that summing one
// category reads only that category's lines, from the index alone.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS "Pga_Scholings.db" (
  NR INTEGER PRIMARY KEY AUTOINCREMENT,
  ID INTEGER,
  CAT TEXT,
  OMSCHRIJVING TEXT,
  BEDRAG REAL,
  AANGEVER TEXT);
CREATE INDEX IF NOT EXISTS "Pga_Scholings.db/Index_Pga_Scholings" ON "Pga_Scholings.db" (ID);
CREATE INDEX IF NOT EXISTS "Pga_Scholings.db/Totals" ON "Pga_Scholings.db" (ID, AANGEVER, CAT, BEDRAG);
CREATE TABLE IF NOT EXISTS "Pga_ScholingsAlg.db" (
  NR INTEGER PRIMARY KEY AUTOINCREMENT,
  ID INTEGER,
  AANDEELPARTNER REAL,
  AANGEVER TEXT,
  DUBBELE_DREMPEL TEXT);
CREATE INDEX IF NOT EXISTS "Pga_ScholingsAlg.db/Index_Pga_ScholingsAlg" ON "Pga_ScholingsAlg.db" (ID);
CREATE TABLE IF NOT EXISTS "Belplichtige.db" (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CORRESP_NAAM TEXT,
  P_NAAM TEXT,
  FISCAAL_PARTNER TEXT);
CREATE TABLE IF NOT EXISTS "Tot_Pga.db" (
  ID INTEGER,
  KINDEREN REAL,
  ZIEKTENKOSTEN REAL,
  GEZINSHULP REAL,
  WEEKEND REAL,
  SCHOOL_CAT1 REAL,
  SCHOOL_CAT2 REAL,
  SCHOOL_CAT3 REAL,
  SCHOOL_CAT4 REAL,
  SCHOOL_CAT6 REAL,
  SCHOOL_CAT7 REAL,
  SCHOOL REAL,
  DR_SCHOLING REAL);
CREATE INDEX IF NOT EXISTS "Tot_Pga.db/Index_Totalen" ON "Tot_Pga.db" (ID);
CREATE TABLE IF NOT EXISTS "B_Totalen.DB" (
  NR INTEGER PRIMARY KEY AUTOINCREMENT,
  ID INTEGER,
  PGA_SCHOLING REAL);
CREATE INDEX IF NOT EXISTS "B_Totalen.DB/Index_Totalen" ON "B_Totalen.DB" (ID);
CREATE TABLE IF NOT EXISTS "P_Totalen.DB" (
  NR INTEGER PRIMARY KEY AUTOINCREMENT,
  ID INTEGER,
  PGA_SCHOLING REAL);
CREATE INDEX IF NOT EXISTS "P_Totalen.DB/Index_Totalen" ON "P_Totalen.DB" (ID);
)sql";

// The same tables on a server, as plain PostgreSQL tables: the names quoted as in the file, the
// columns unquoted (the server folds them to lower case, so the classic statements find them),
// serial and integer keys, double precision and numeric amounts, varchar and text texts. The
// totals have a key of their own, the taxpayer's ID, so that a row keeps its identity when it is
// written (a table without one is told apart by the place of its rows, which a write moves).
constexpr const char* ServerSchema = R"sql(
CREATE TABLE "Pga_Scholings.db" (
  NR serial PRIMARY KEY,
  ID integer,
  CAT varchar(1),
  OMSCHRIJVING text,
  BEDRAG double precision,
  AANGEVER varchar(1));
CREATE INDEX "Pga_Scholings.db/Index_Pga_Scholings" ON "Pga_Scholings.db" (ID);
CREATE INDEX "Pga_Scholings.db/Totals" ON "Pga_Scholings.db" (ID, AANGEVER, CAT, BEDRAG);
CREATE TABLE "Pga_ScholingsAlg.db" (
  NR serial PRIMARY KEY,
  ID integer,
  AANDEELPARTNER double precision,
  AANGEVER varchar(1),
  DUBBELE_DREMPEL varchar(1));
CREATE INDEX "Pga_ScholingsAlg.db/Index_Pga_ScholingsAlg" ON "Pga_ScholingsAlg.db" (ID);
CREATE TABLE "Belplichtige.db" (
  ID serial PRIMARY KEY,
  CORRESP_NAAM varchar(30),
  P_NAAM varchar(30),
  FISCAAL_PARTNER varchar(1));
CREATE TABLE "Tot_Pga.db" (
  ID integer PRIMARY KEY,
  KINDEREN double precision,
  ZIEKTENKOSTEN double precision,
  GEZINSHULP double precision,
  WEEKEND double precision,
  SCHOOL_CAT1 double precision,
  SCHOOL_CAT2 double precision,
  SCHOOL_CAT3 double precision,
  SCHOOL_CAT4 double precision,
  SCHOOL_CAT6 double precision,
  SCHOOL_CAT7 double precision,
  SCHOOL double precision,
  DR_SCHOLING numeric(15, 4));
CREATE INDEX "Tot_Pga.db/Index_Totalen" ON "Tot_Pga.db" (ID);
CREATE TABLE "B_Totalen.DB" (
  NR serial PRIMARY KEY,
  ID integer,
  PGA_SCHOLING numeric(15, 4));
CREATE INDEX "B_Totalen.DB/Index_Totalen" ON "B_Totalen.DB" (ID);
CREATE TABLE "P_Totalen.DB" (
  NR serial PRIMARY KEY,
  ID integer,
  PGA_SCHOLING double precision);
CREATE INDEX "P_Totalen.DB/Index_Totalen" ON "P_Totalen.DB" (ID);
)sql";

}  // namespace

void CreateServerHouseholdSchema(Database& database)
{
    database.Execute(std::string("BEGIN;") + ServerSchema + "COMMIT;", "aanmaken van de tabellen");
}

void CreateHouseholdSchema(const std::string& directory)
{
    SqliteDatabase database(SqliteDatabase::FileIn(directory), true, {}, Session::DefaultBusyTimeout);
    database.Execute(std::string("BEGIN;") + Schema + "COMMIT;", "aanmaken van de tabellen");
}

}  // namespace scholing
