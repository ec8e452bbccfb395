// Damaged and foreign household files: truncated, bytes flipped, pages zeroed, a wrong
// header, text, a directory in its place, a table or a column missing, a table of the wrong
// shape. Opening the call's tables on each either works or gives a clear message; nothing
// crashes, nothing takes longer than the watchdog's two seconds, and the file stays as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "TestFiles.h"
#include "reliability/Figures.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

constexpr int TaxpayerId = 1;
// SQLite's default page size. Zeroing whole pages relies on the household file using it.
constexpr std::size_t PageSize = 4096;

// One way to spoil a household file. The test looks at sql first, then at directory, and otherwise
// writes bytes, so a variant with none of them set is the empty file.
struct Variant {
    std::string what;
    std::string bytes;     // the file's content
    bool directory = false;  // a directory instead of the file
    std::string sql;       // or the good file with these statements run on it
};

Variant Bytes(std::string what, std::string bytes)
{
    Variant variant;
    variant.what = std::move(what);
    variant.bytes = std::move(bytes);
    return variant;
}

Variant Statements(std::string what, std::string sql)
{
    Variant variant;
    variant.what = std::move(what);
    variant.sql = std::move(sql);
    return variant;
}

std::string GoodFile()
{
    HouseholdDatabase household;
    household.AddTaxpayer(TaxpayerId, "J");
    household.AddTotals(TaxpayerId);
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    // Amounts from 10 to 209. The 200 rows give the file more content for the damage to hit.
    for (int i = 0; i < 200; ++i) household.AddLine(TaxpayerId, "1", 10 + i, "1");
    return ReadFile(fs::path(household.Directory()) / "database.sqlite3");
}

// The fixed cases come first: one per page plus 18 others. Random truncations and flips fill up to
// count, so a file of 16 pages has 34 fixed cases and, at 500, 466 random ones. The seed is fixed,
// so a failing case can be repeated with the same library.
std::vector<Variant> Variants(const std::string& good, long count)
{
    std::vector<Variant> variants;
    std::mt19937 random(2008);
    // Gives an index from 0 to size - 1; size must not be zero, as the upper bound would wrap
    // around.
    const auto at = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const std::size_t pages = good.size() / PageSize;
    for (std::size_t page = 0; page < pages; ++page) {
        std::string zeroed = good;
        std::fill_n(zeroed.begin() + static_cast<std::ptrdiff_t>(page * PageSize), PageSize, '\0');
        variants.push_back(Bytes("page " + std::to_string(page + 1) + " zeroed", zeroed));
    }
    for (const char* header : {"SQLite format 2\0", "Paradox 7 table\0", "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"}) {
        // The length 16 is given because the headers contain NUL characters, at which a plain
        // conversion would stop. It replaces the whole of SQLite's 16-byte header string.
        variants.push_back(Bytes("a wrong header", std::string(header, 16) + good.substr(16)));
    }
    variants.push_back(Bytes("an empty file", ""));
    variants.push_back(Bytes("text", "ID;CAT;OMSCHRIJVING;BEDRAG\n1;1;Boeken;120\n"));
    Variant directory = Bytes("a directory", "");
    directory.directory = true;
    variants.push_back(directory);
    for (const char* table : {"Pga_Scholings.db", "Pga_ScholingsAlg.db", "Belplichtige.db", "Tot_Pga.db",
                              "B_Totalen.DB", "P_Totalen.DB"}) {
        variants.push_back(Statements(std::string("no table ") + table, std::string("DROP TABLE \"") + table + "\""));
    }
    for (const char* column : {"CAT", "OMSCHRIJVING", "BEDRAG", "AANGEVER"}) {
        // SQLite refuses to drop a column that an index uses, so the index goes first.
        variants.push_back(Statements(std::string("no column ") + column,
                                      std::string("DROP INDEX \"Pga_Scholings.db/Totals\"; "
                                                  "ALTER TABLE \"Pga_Scholings.db\" DROP COLUMN ") + column));
    }
    variants.push_back(Statements("a table of the wrong shape",
                                  "DROP TABLE \"Tot_Pga.db\"; CREATE TABLE \"Tot_Pga.db\" (ID TEXT, SCHOOL_CAT1 TEXT)"));
    variants.push_back(Statements("a money column as text",
                                  "DROP TABLE \"Pga_Scholings.db\"; CREATE TABLE \"Pga_Scholings.db\" (NR INTEGER PRIMARY KEY, "
                        "ID INTEGER, CAT TEXT, OMSCHRIJVING TEXT, BEDRAG TEXT, AANGEVER TEXT)"));
    while (static_cast<long>(variants.size()) < count) {
        // Each pass adds one variant, so the parity alternates between truncating and flipping.
        if (variants.size() % 2 == 0) {
            // At most one byte less than the good file, so the result is shorter, and possibly
            // empty.
            const std::size_t length = at(good.size());
            variants.push_back(Bytes("truncated to " + std::to_string(length) + " bytes", good.substr(0, length)));
        } else {
            std::string flipped = good;
            const int flips = 1 + static_cast<int>(at(8));
            // The mask runs from 1 to 255 and is never 0, so a flip does change the byte it hits.
            for (int i = 0; i < flips; ++i) flipped[at(flipped.size())] ^= static_cast<char>(1 + at(255));
            variants.push_back(Bytes(std::to_string(flips) + " bytes flipped", flipped));
        }
    }
    // Matters when count is below the number of fixed cases: the last of them are then dropped.
    variants.resize(static_cast<std::size_t>(count));
    return variants;
}

TEST(CorruptFileTest, ADamagedOrForeignFileGivesAClearMessageAndStaysAsItWas)
{
    const long count = CountFromEnvironment("SCHOLING_CORRUPT_FILES", 500);
    const std::string good = GoodFile();
    long held = 0;
    long refused = 0;
    for (const Variant& variant : Variants(good, count)) {
        SCOPED_TRACE(variant.what);
        // A new household for each variant, so that no damage carries over to the next.
        HouseholdDatabase household;
        const fs::path file = fs::path(household.Directory()) / "database.sqlite3";
        if (!variant.sql.empty()) {
            { std::ofstream(file, std::ios::binary | std::ios::trunc) << good; }
            // The stream above is closed by its own block, so the good file is fully written
            // before the statements run on it.
            household.Exec(variant.sql);
        } else if (variant.directory) {
            // The file has to go first, as a directory can't be created under a name a file holds.
            fs::remove(file);
            fs::create_directory(file);
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << variant.bytes;
        }
        // Read after the damage is done, so that just what the opening changes would show. A
        // directory has no bytes to compare; for it the check below is that it is still a
        // directory.
        const std::string before = variant.directory ? std::string() : ReadFile(file);

        const auto start = std::chrono::steady_clock::now();
        RecordingMessages messages;
        Session session;
        session.SetAliasFile(HouseholdDatabase::AliasFile());
        TDataModule1 dm{messages, session};
        dm.OpenAndLinkTables(CallValues{1, TaxpayerId});
        // Noted before CloseTables, while the outcome of the opening still stands.
        const bool linked = dm.TablesLinked();
        dm.CloseTables();
        const auto took = std::chrono::steady_clock::now() - start;

        bool ok = took < std::chrono::seconds(2);
        EXPECT_TRUE(ok) << "the watchdog's two seconds passed";
        if (!linked) {
            ++refused;
            // Exactly one message, with the fixed opening words and something after them. The
            // opening and its line break take 27 characters, so a message that gives no reason
            // fails. The size is tested first, which keeps shown[0] from being read on an empty
            // list.
            const bool clear = messages.shown.size() == 1 &&
                               messages.shown[0].text.rfind("Fout bij openen tabellen ", 0) == 0 &&
                               messages.shown[0].text.size() > std::string("Fout bij openen tabellen \n\r").size();
            EXPECT_TRUE(clear) << (messages.shown.empty() ? "no message" : messages.shown[0].text);
            ok = ok && clear;
        }
        const bool unchanged = variant.directory ? fs::is_directory(file) : ReadFile(file) == before;
        // The expectations don't stop the test, so the remaining variants still run after a
        // failure and the figure covers them all.
        EXPECT_TRUE(unchanged) << "the file changed";
        // A variant that opened needs the time and the unchanged file; a refused one needs the
        // clear message as well.
        if (ok && unchanged) ++held;
    }
    AddFigure("damaged or foreign household files opened (" + std::to_string(refused) +
                  " refused): a clear message or a working open, within 2 s, the file unchanged",
              count, held);
}

}  // namespace
}  // namespace scholing
