// Random sequences of operations on a restricted set, checked after every step against a
// simple model of the household's rows. SCHOLING_RANDOM_SEED and SCHOLING_RANDOM_SEQUENCES
// set the seed and the number of sequences for longer runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>

#include "base/Errors.h"
#include "tablestore/Query.h"
#include "tablestore/StoreFixture.h"
#include "TestSession.h"

namespace scholing {

namespace {

// Applies the same random operations to a Table limited to one household and to an in-memory
// Model, and compares the two after each step. Reset stores a few rows and builds the model to
// match, Step changes both sides, Compare checks state, counts, position and values, and Stored
// reads the rows back from the database from time to time. A ModelRow holds the two fields the
// steps change, with an empty optional for null. The random numbers are drawn in a fixed order, so
// a seed repeats its run, and adding or moving a draw changes the sequences that follow.
struct ModelRow {
    std::optional<std::string> text;   // OMSCHRIJVING
    std::optional<std::int64_t> money;  // BEDRAG as a Currency count

    bool operator==(const ModelRow&) const = default;
};

std::string Describe(const ModelRow& row)
{
    return (row.text ? "'" + *row.text + "'" : "null") + "/" + (row.money ? std::to_string(*row.money) : "null");
}

// What the set should show: the stored rows of the household in their order, the current row,
// and the pending row of an edit or insert.
struct Model {
    std::vector<ModelRow> rows;
    DataSetState state = DataSetState::Browse;
    // Index into rows, or -1 when there are none. During an insert it stays on a stored row, the
    // one a cancel returns to.
    int current = -1;
    // Has meaning only while Editing(); Post and Cancel leave the old contents behind.
    ModelRow buffer;
    bool modified = false;

    bool Editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }

    // What leaving a row does to it: a modified pending row is stored, an untouched one is
    // dropped. Two appends in a row therefore add nothing, but append, set, append stores the
    // first row.
    void CheckBrowseMode()
    {
        if (!Editing()) return;
        if (modified) {
            Post();
            return;
        }
        state = DataSetState::Browse;
    }
    void Append()
    {
        CheckBrowseMode();
        // Moves to the last row before the insert starts, so cancelling an append ends there and
        // not on the row that was current before. It follows CheckBrowseMode, which may just have
        // added a row.
        if (!rows.empty()) current = static_cast<int>(rows.size()) - 1;
        BeginInsert();
    }
    void BeginInsert()
    {
        state = DataSetState::Insert;
        buffer = {};
        modified = false;
    }
    void Edit()
    {
        // A second Edit must not reload the buffer, or the values set so far would be lost.
        if (Editing()) return;
        if (rows.empty()) return BeginInsert();
        state = DataSetState::Edit;
        buffer = rows[static_cast<std::size_t>(current)];
        modified = false;
    }
    // Needs Editing() to be true, which Step checks first. Unlike CheckBrowseMode it also stores
    // an unmodified insert, as a row of nulls.
    void Post()
    {
        if (state == DataSetState::Insert) {
            rows.push_back(buffer);
            current = static_cast<int>(rows.size()) - 1;
        } else {
            rows[static_cast<std::size_t>(current)] = buffer;
        }
        state = DataSetState::Browse;
        modified = false;
    }
    void Cancel()
    {
        state = DataSetState::Browse;
        modified = false;
    }
    // During an insert only the pending row goes; during an edit the stored row goes together with
    // its changes. The next row slides into the same index, and after the last one the position
    // steps back: with 3 rows and current 2 it becomes 1, and with a single row -1. Outside an
    // insert there must be a row to delete.
    void Delete()
    {
        if (state == DataSetState::Insert) return Cancel();
        rows.erase(rows.begin() + current);
        current = std::min(current, static_cast<int>(rows.size()) - 1);
        Cancel();
    }
    void First()
    {
        CheckBrowseMode();
        current = rows.empty() ? -1 : 0;
    }
    // The distance counts from where CheckBrowseMode leaves the position. With 2 stored rows, a
    // step back from a modified append stores it as row 2 and ends on row 1, while from an
    // untouched append it ends on row 0.
    void MoveBy(int distance)
    {
        CheckBrowseMode();
        if (current >= 0) current = std::clamp(current + distance, 0, static_cast<int>(rows.size()) - 1);
    }
};

// An unset or empty variable gives the fallback; atoi turns text that is not a number into 0.
int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

class RandomizedTest : public StoreTest {
protected:
    static constexpr int Household = 7;

    RandomizedTest()
    {
        query_.SetSession(&TestSession());
        query_.SetDatabaseName(Alias);
        AddTaxpayer(Household, "Jansen");
        AddTaxpayer(8, "Buurman");
        AddLine(8, "1", "van de buren", 55);
        taxpayers_->Open();
        // The key value has to be set between SetKey and GotoKey. This puts the master on
        // household 7 before Reset first opens the lines that follow it.
        taxpayers_->SetKey();
        taxpayers_->FieldByName("ID").SetInteger(Household);
        taxpayers_->GotoKey();
        master_.SetDataSet(taxpayers_.get());
        lines_->SetIndexName("Index_Pga_Scholings");
        lines_->SetMasterSource(&master_);
    }

    ModelRow Shown() const
    {
        ModelRow row;
        const Field& text = lines_->FieldByName("OMSCHRIJVING");
        const Field& money = lines_->FieldByName("BEDRAG");
        if (!text.IsNull()) row.text = text.AsString();
        if (!money.IsNull()) row.money = money.AsCurrency().Count();
        return row;
    }

    // Starts a sequence on 0 to 3 stored rows, written through the store's own connection.
    void Reset(std::mt19937& random)
    {
        // The set stays closed while the statements below replace the rows, so Open starts from
        // exactly what the model holds.
        lines_->Close();
        query_.SQL() = {"DELETE FROM \"Pga_Scholings.db\" WHERE ID = :IDD"};
        query_.ParamByName("IDD").SetInteger(Household);
        query_.ExecSQL();
        model_ = Model();
        // One statement for all rows: every write costs a sync.
        const int count = static_cast<int>(random() % 4);
        std::string values;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            // For two rows this gives "(:IDD, :T0, :B0), (:IDD, :T1, :B1)", with one IDD shared by
            // all rows.
            values += (i ? ", (:IDD, :T" : "(:IDD, :T") + n + ", :B" + n + ")";
        }
        if (count > 0) {
            query_.SQL() = {"INSERT INTO \"Pga_Scholings.db\" (ID, OMSCHRIJVING, BEDRAG) VALUES " + values};
            query_.ParamByName("IDD").SetInteger(Household);
            for (int i = 0; i < count; ++i) {
                // A count is in ten-thousandths, so the amounts run from 0 to 999.99 in whole
                // hundredths.
                const ModelRow row{"regel " + std::to_string(i), static_cast<std::int64_t>(random() % 100000) * 100};
                query_.ParamByName("T" + std::to_string(i)).SetString(*row.text);
                query_.ParamByName("B" + std::to_string(i)).SetCurrency(Currency::FromCount(*row.money));
                model_.rows.push_back(row);
            }
            query_.ExecSQL();
        }
        lines_->Open();
        model_.current = model_.rows.empty() ? -1 : 0;
    }

    // One random operation on the set and the model; returns its name.
    std::string Step(std::mt19937& random)
    {
        // Refused calls leave the model alone, so the Compare that follows also checks that the
        // refusal changed nothing in the set. An exception of another type passes through and
        // fails the test.
        const auto expectRefused = [&](const auto& call) {
            bool refused = false;
            try {
                call();
            } catch (const DatabaseError&) {
                refused = true;
            }
            EXPECT_TRUE(refused);
        };
        static const char* const texts[] = {"boeken", "cursus 'Excel'", "a;b--\"c\"", "", "x"};
        switch (random() % 20) {
        case 0:
        case 1:
        case 2:
            lines_->Append();
            model_.Append();
            return "append";
        case 3:
        case 4:
        case 5:
            lines_->Edit();
            model_.Edit();
            return "edit";
        case 6:
        case 7:
        case 8:
        case 9: {
            const bool onText = random() % 2 == 0;
            const bool bad = random() % 8 == 0;
            // While browsing, any value must be refused. While editing, only the bad ones are: 71
            // characters are too many for OMSCHRIJVING, and "12x" is not an amount.
            if (!model_.Editing() || bad) {
                if (onText) {
                    expectRefused([&] { lines_->FieldByName("OMSCHRIJVING").SetText(std::string(bad ? 71 : 3, 'z')); });
                } else {
                    expectRefused([&] { lines_->FieldByName("BEDRAG").SetText("12x"); });
                }
                return "refused set";
            }
            if (onText) {
                const std::string text = texts[random() % std::size(texts)];
                lines_->FieldByName("OMSCHRIJVING").SetText(text);
                // The set shows an empty text as null, so the model stores it that way.
                model_.buffer.text = text.empty() ? std::nullopt : std::optional<std::string>(text);
            } else if (random() % 5 == 0) {
                lines_->FieldByName("BEDRAG").Clear();
                model_.buffer.money.reset();
            } else {
                // Counts from -50000000 to 49999950 in steps of 50, which is -5000 to 4999.995 in
                // steps of 0.005, with both signs.
                const std::int64_t count = (static_cast<std::int64_t>(random() % 2000000) - 1000000) * 50;
                lines_->FieldByName("BEDRAG").SetCurrency(Currency::FromCount(count));
                model_.buffer.money = count;
            }
            model_.modified = true;
            return "set";
        }
        case 10:
        case 11:
        case 12:
            if (!model_.Editing()) {
                expectRefused([&] { lines_->Post(); });
                return "refused post";
            }
            lines_->Post();
            model_.Post();
            return "post";
        case 13:
        case 14:
            lines_->Cancel();
            model_.Cancel();
            return "cancel";
        case 15:
        case 16:
            // An insert on an empty set can still be deleted, since that only drops the pending
            // row.
            if (model_.state != DataSetState::Insert && model_.rows.empty()) {
                expectRefused([&] { lines_->Delete(); });
                return "refused delete";
            }
            lines_->Delete();
            model_.Delete();
            return "delete";
        case 17:
            lines_->Refresh();
            model_.CheckBrowseMode();
            return "refresh";
        case 18:
            lines_->Close();
            lines_->Open();
            // Close settles a pending row just as a move does, and Open starts on the first row;
            // the model's First does both.
            model_.First();
            return "reopen";
        default:
            if (random() % 2 == 0) {
                lines_->Next();
                model_.MoveBy(1);
                return "next";
            }
            lines_->Prior();
            model_.MoveBy(-1);
            return "prior";
        }
    }

    void Compare()
    {
        ASSERT_NO_THROW(lines_->CheckConsistency());
        ASSERT_EQ(lines_->State(), model_.state);
        ASSERT_EQ(lines_->RecordCount(), static_cast<int>(model_.rows.size()));
        const bool inserting = model_.state == DataSetState::Insert;
        // A pending insert sits one past the stored rows. With 2 stored rows RecordCount is 2,
        // CurrentRow is 2 and RowCount is 3.
        ASSERT_EQ(lines_->CurrentRow(), inserting ? static_cast<int>(model_.rows.size()) : model_.current);
        if (model_.Editing()) {
            ASSERT_EQ(Shown(), model_.buffer) << Describe(Shown()) << " shown, " << Describe(model_.buffer) << " expected";
            ASSERT_EQ(lines_->Modified(), model_.modified);
        } else if (model_.current >= 0) {
            ASSERT_EQ(Shown(), model_.rows[static_cast<std::size_t>(model_.current)]) << Describe(Shown());
        } else {
            ASSERT_TRUE(lines_->IsEmpty());
            ASSERT_EQ(Shown(), ModelRow());
        }
        ASSERT_EQ(lines_->RowCount(), static_cast<int>(model_.rows.size()) + (inserting ? 1 : 0));
        for (int row = 0; row < static_cast<int>(model_.rows.size()); ++row) {
            // While view is in scope, Shown() reads this row and not the current one. The row
            // under edit must show its unsaved values.
            Table::RowView view(*lines_, row);
            const bool pending = model_.state == DataSetState::Edit && row == model_.current;
            ASSERT_EQ(Shown(), pending ? model_.buffer : model_.rows[static_cast<std::size_t>(row)]) << "row " << row;
        }
    }

    // The household's rows on disk, read past the store.
    std::vector<ModelRow> Stored() const
    {
        std::vector<ModelRow> rows;
        const auto texts = Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE ID = 7 ORDER BY NR");
        // Rounding before the cast keeps an amount held slightly below its value from losing a
        // count. Both queries use the same order, so index i means the same row in each.
        const auto counts = Column("SELECT CAST(round(BEDRAG * 10000) AS INTEGER) FROM \"Pga_Scholings.db\" WHERE ID = 7 ORDER BY NR");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ModelRow row;
            if (texts[i] != "NULL") row.text = texts[i];
            if (counts[i] != "NULL") row.money = std::stoll(counts[i]);
            rows.push_back(row);
        }
        return rows;
    }

    // Members are destroyed in reverse order, so lines_ goes before the master_ it points to, and
    // master_ before taxpayers_.
    std::unique_ptr<Table> taxpayers_ = Taxpayers();
    DataSource master_{"DtSrc_Belastingplichtige"};
    std::unique_ptr<Table> lines_ = ExpenseLines();
    Query query_{"Qry_Reset"};
    Model model_;
};

TEST_F(RandomizedTest, RandomSequencesMatchTheModelAfterEveryStep)
{
    const int seed = EnvironmentNumber("SCHOLING_RANDOM_SEED", 2008);
    const int sequences = EnvironmentNumber("SCHOLING_RANDOM_SEQUENCES", 2000);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (int sequence = 0; sequence < sequences; ++sequence) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", sequence " + std::to_string(sequence));
        Reset(random);
        std::string steps;
        for (int step = 0; step < 10; ++step) {
            steps += Step(random) + " ";
            SCOPED_TRACE("after " + steps);
            // An ASSERT inside Compare leaves only Compare, so it has to be passed on here. The
            // HasFailure check also stops after a failed EXPECT in Step, before set and model
            // drift further apart.
            ASSERT_NO_FATAL_FAILURE(Compare());
            if (HasFailure()) return;
        }
        lines_->Close();
        model_.CheckBrowseMode();
        // Reading the database after every sequence would be slow, so with 2000 sequences it
        // happens 21 times: at each hundredth from 0 and at the last.
        if (sequence % 100 == 0 || sequence == sequences - 1) {
            ASSERT_EQ(Stored(), model_.rows) << "after " << steps;
        }
    }
    // The neighbour's line must have survived all the deletes and edits made for household 7.
    EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE ID = 8"), std::vector<std::string>{"van de buren"});
}

}  // namespace

}  // namespace scholing
