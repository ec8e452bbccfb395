// Generated input for every field the user types into: numbers in every form, overlong texts,
// control characters, SQL text, euro signs, 70 and 71 characters, invalid UTF-8. Each value is
// refused with the store's message or stored verbatim (a number as the number it reads as),
// and none is ever executed: the other rows and tables stay as they were.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "RawConnection.h"
#include "base/Errors.h"
#include "reliability/Figures.h"
#include "reliability/GeneratedText.h"
#include "tablestore/Transaction.h"

namespace scholing {
namespace {

constexpr int TaxpayerId = 1;

// Checks the form of each sequence: the lead byte gives its length, and the bytes after it must be
// continuation bytes. E2 82 AC passes, as E2 >> 4 is 14 (length 3) and both 82 and AC give 2 when
// shifted by six. A lone 80 matches no lead form, gets length 0 and fails, as does a sequence cut
// off by the end of the text. Empty text is valid.
bool ValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    // Continuation bytes add nothing, so a euro sign followed by a digit, four bytes, counts as
    // two.
    for (char c : text) count += (static_cast<unsigned char>(c) >> 6) != 2;
    return count;
}

// Four decimals, as in the printf the test runs in SQL, so that an amount read back can be
// compared as text.
std::string Fixed(double amount)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", amount);
    return buffer;
}

struct Outcome {
    long tried = 0;
    long held = 0;
};

TEST(BadInputTest, EveryTypedValueIsRefusedWithTheStoresMessageOrStoredVerbatim)
{
    const long count = CountFromEnvironment("SCHOLING_BAD_INPUTS", 10000);
    HouseholdDatabase household;
    household.AddTaxpayer(TaxpayerId, "J");
    household.AddTotals(TaxpayerId);
    household.AddTaxpayer(2, "N");
    // Taxpayer 2's line is the witness: no input is typed into it, so a change there means that an
    // input reached beyond its own row.
    household.AddLine(2, "1", 50, "1");
    const RawConnection raw(household.Directory() + "/database.sqlite3");
    const auto others = [&] {
        // Both queries are aggregates without GROUP BY, so they return exactly one row even over
        // an empty table and front() has something to return.
        return raw.Column("SELECT group_concat(name) FROM sqlite_schema").front() +
               raw.Column("SELECT group_concat(quote(NR) || quote(CAT) || quote(BEDRAG)) FROM \"Pga_Scholings.db\" "
                          "WHERE ID = 2")
                   .front();
    };
    const auto before = others();

    RecordingMessages messages;
    Session session;
    session.SetAliasFile(HouseholdDatabase::AliasFile());
    TDataModule1 dm{messages, session};
    dm.OpenAndLinkTables(CallValues{1, TaxpayerId});
    Table& lines = dm.Tbl_Pga_Scholing;
    Outcome outcome;
    GeneratedText strings(2008);
    const char* const fieldNames[] = {"CAT", "OMSCHRIJVING", "BEDRAG"};
    for (std::size_t f = 0; f < std::size(fieldNames); ++f) {
        const char* fieldName = fieldNames[f];
        Field& field = lines.FieldByName(fieldName);
        // The count shared out over the fields.
        const long share = count / 3 + (static_cast<long>(f) < count % 3 ? 1 : 0);
        struct Kept {
            int nr;
            std::string text;
            double amount;
        };
        std::vector<Kept> kept;
        std::vector<std::string> wrong;
        // Batches of 500 in a transaction each. With the default 10000 the first field gets 3334
        // texts: six full batches and one of 334.
        for (long n = 0; n < share; n += 500) {
            Transaction transaction(dm.Connection());
            for (long k = n; k < std::min(share, n + 500); ++k) {
                const std::string text = strings.Next();
                ++outcome.tried;
                lines.Append();
                double amount = 0;
                const bool money = field.DataType() == FieldType::Money;
                // Invalid UTF-8 in a text field may go either way, as long as it goes one of them.
                const bool known = money || ValidUtf8(text);
                // Empty text fits either kind of field. For money, ReadsAsAmount also fills
                // amount, which is later compared with the stored value. For text the limit is in
                // code points, so field.Size() euro signs fit although they take three times as
                // many bytes.
                const bool fits = text.empty() || (money ? ReadsAsAmount(text, amount)
                                                         : CodePoints(text) <= static_cast<std::size_t>(field.Size()));
                try {
                    field.SetText(text);
                    lines.Post();
                    if (known && !fits) wrong.push_back("taken: " + Hex(text));
                    // NR is read after Post, while the table still stands on the new row; the
                    // check below finds the row by it. Empty texts count as tried, but what is
                    // stored for them is not compared.
                    if (!text.empty()) kept.push_back({lines.FieldByName("NR").AsInteger(), text, amount});
                } catch (const DatabaseError& error) {
                    const std::string message = error.what();
                    // A refusal must name the field in quotes, even for invalid UTF-8, where
                    // either outcome is accepted. An error about something else therefore counts
                    // as wrong.
                    const bool named = message.find("'" + std::string(fieldName) + "'") != std::string::npos;
                    if ((known && fits) || !named) wrong.push_back("refused: " + Hex(text) + " (" + message + ")");
                    // Drops the refused row, which would otherwise still be pending when the next
                    // text calls Append.
                    lines.Cancel();
                }
            }
            transaction.Commit();
        }
        // Runs after the commits because raw is a connection of its own and sees committed rows.
        for (const Kept& k : kept) {
            // Text is compared as hex, so control characters and invalid bytes can't be lost or
            // altered in the comparison or in the failure message.
            const auto stored = raw.Column(std::string("SELECT ") +
                                           (field.DataType() == FieldType::Money ? "printf('%.4f', " : "hex(") + fieldName +
                                           ") FROM \"Pga_Scholings.db\" WHERE NR = " + std::to_string(k.nr));
            const std::string expected = field.DataType() == FieldType::Money ? Fixed(k.amount) : Hex(k.text);
            // Comparing with a list of one value also catches a row that is missing.
            if (stored != std::vector<std::string>{expected}) wrong.push_back("stored otherwise: " + Hex(k.text));
        }
        for (const std::string& w : wrong) ADD_FAILURE() << fieldName << ": " << w;
        outcome.held += share - static_cast<long>(wrong.size());
        // The next field starts without this one's rows. They are deleted behind the table's back,
        // hence the Refresh.
        raw.Exec("DELETE FROM \"Pga_Scholings.db\" WHERE ID = 1");
        lines.Refresh();
    }
    dm.CloseTables();
    EXPECT_EQ(others(), before) << "an input was executed";
    AddFigure("generated texts typed into CAT, OMSCHRIJVING and BEDRAG: refused with the store's message or stored "
              "verbatim, never executed",
              outcome.tried, outcome.held);
}

}  // namespace
}  // namespace scholing
