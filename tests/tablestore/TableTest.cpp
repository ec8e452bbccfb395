// Record-set behaviour as tables of operation sequences: each case starts on a restricted set
// of expense lines positioned on the first line of taxpayer 7, runs its operations and
// compares state, rows, current row and the events raised.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/Errors.h"
#include "tablestore/StoreFixture.h"

namespace scholing {

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Taxpayers 7, 8 and 9 with the lines a, x and b. The line of taxpayer 8 is added between the two
// of taxpayer 7, so a set that forgot its restriction would show x between a and b. Taxpayer 9 has
// no lines and serves the cases on an empty set.
class MasterDetailTest : public StoreTest {
protected:
    MasterDetailTest()
    {
        AddTaxpayer(7, "Jansen");
        AddTaxpayer(8, "De Vries");
        AddTaxpayer(9, "Zonder Regels");
        AddLine(7, "1", "a", 100);
        AddLine(8, "1", "x", 300);
        AddLine(7, "2", "b", 200);
        master_->Open();
        // The master stands on taxpayer 7 before the detail is tied to it, so the restricted set
        // begins with that taxpayer's rows.
        Locate(7);
        masterSource_.SetDataSet(master_.get());
        lines_->Open();
        lines_->SetIndexName("Index_Pga_Scholings");
        // Restricts a set that is already open: from here lines_ holds the rows whose ID equals
        // the master's, a and b, and stands on a.
        lines_->SetMasterSource(&masterSource_, "ID");
        source_.SetDataSet(lines_.get());
        // Comes last, so that events_ is still empty when a test starts: opening and restricting
        // the sets above leaves no entries.
        Record();
    }

    // After SetKey a value given to a field is a value to search for, not an edit of the row.
    // GotoKey runs the search and ends the SetKey state, found or not.
    void Locate(int id)
    {
        master_->SetKey();
        master_->FieldByName("ID").SetInteger(id);
        // A failure returns from this function only. A test that must stop on it has to wrap the
        // call, as SequenceTest does.
        ASSERT_TRUE(master_->GotoKey());
    }

    // All handlers append to the one list, so the list gives the order between the table's events
    // and those of its data source. OnNewRecord also notes the ID, which shows that the master's
    // key is already filled in when the handler runs.
    void Record()
    {
        lines_->OnNewRecord = [this](Table& t) { events_.push_back("NewRecord ID=" + t.FieldByName("ID").AsString()); };
        lines_->BeforePost = [this](Table&) { events_.push_back("BeforePost"); };
        lines_->AfterPost = [this](Table&) { events_.push_back("AfterPost"); };
        lines_->AfterInsert = [this](Table&) { events_.push_back("AfterInsert"); };
        lines_->AfterEdit = [this](Table&) { events_.push_back("AfterEdit"); };
        lines_->AfterDelete = [this](Table&) { events_.push_back("AfterDelete"); };
        // The state is read while the event is raised, so the entry names the state just entered.
        source_.OnStateChange = [this](DataSource& s) { events_.push_back("State " + StateName(s.DataSet()->State())); };
        source_.OnUpdateData = [this](DataSource&) { events_.push_back("UpdateData"); };
    }

    // One operation: "append", "insert", "edit", "post", "cancel", "delete", "refresh",
    // "first", "last", "next", "prior", "set FIELD=TEXT", "master ID".
    void Run(const std::string& operation)
    {
        std::istringstream words(operation);
        std::string verb;
        words >> verb;
        if (verb == "append") return lines_->Append();
        if (verb == "insert") return lines_->Insert();
        if (verb == "edit") return lines_->Edit();
        if (verb == "post") return lines_->Post();
        if (verb == "cancel") return lines_->Cancel();
        if (verb == "delete") return lines_->Delete();
        if (verb == "refresh") return lines_->Refresh();
        if (verb == "first") return lines_->First();
        if (verb == "last") return lines_->Last();
        if (verb == "next") return lines_->Next();
        if (verb == "prior") return lines_->Prior();
        if (verb == "master") {
            int id = 0;
            words >> id;
            return Locate(id);
        }
        if (verb == "set") {
            std::string assignment;
            // Skips the blank after the verb and takes the rest of the line, so a text may contain
            // spaces. The split is at the first equals sign: "OMSCHRIJVING=c" gives the field
            // OMSCHRIJVING and the text "c", and a further equals sign would belong to the text.
            std::getline(words >> std::ws, assignment);
            const auto equals = assignment.find('=');
            lines_->FieldByName(assignment.substr(0, equals)).SetText(assignment.substr(equals + 1));
            return;
        }
        // FAIL returns without a value, which is why Run is void. A mistyped operation thus fails
        // the case instead of being passed over.
        FAIL() << "unknown operation " << operation;
    }

    // The set's rows as a grid sees them, a pending insert at its place.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        for (int row = 0; row < lines_->RowCount(); ++row) {
            // While the view lives, FieldByName reads this row instead of the current one. It ends
            // with each pass of the loop, so the current row can still be checked after a call to
            // Shown.
            Table::RowView view(*lines_, row);
            shown.push_back(lines_->FieldByName("OMSCHRIJVING").AsString());
        }
        return shown;
    }

    // Reads over the separate connection, so a pending or uncommitted row is missing here while
    // Shown may list it. Order by NR is the order in which the lines were stored.
    std::vector<std::string> Stored(int id)
    {
        return Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE ID = " + std::to_string(id) + " ORDER BY NR");
    }

    // The initialisers run after the StoreTest constructor and before this class's own, so the
    // alias is registered by the time Taxpayers and ExpenseLines are called, and both tables exist
    // when the constructor body uses them.
    std::unique_ptr<Table> master_ = Taxpayers();
    DataSource masterSource_{"DtSrc_Belastingplichtige"};
    std::unique_ptr<Table> lines_ = ExpenseLines();
    DataSource source_{"DtSrc_Pga_Scholing"};
    std::vector<std::string> events_;
};

// The expectations hold after the last operation, not after each one. Comparing shown with stored
// tells a pending row from a posted one: after an append without a post, c is in shown but not in
// stored.
struct SequenceCase {
    const char* name;
    std::vector<std::string> operations;
    DataSetState state;
    int masterId;                      // whose rows the set shows at the end
    std::vector<std::string> shown;    // the set's rows, pending insert included
    std::string current;               // OMSCHRIJVING of the current row
    std::vector<std::string> stored;   // the master's rows on disk
    std::vector<std::string> events;
};

// A post gives UpdateData, BeforePost, State Browse, AfterPost in that order, so the set is
// already browsing when AfterPost runs. Dropping a pending row gives State Browse alone. An insert
// made before a still ends up after b once posted, since the posted row takes its place in the
// set's order. In the case of moves past the ends the rows visited are b, b, b, a, a, a. Moves
// between unchanged rows raise none of the recorded events, hence the empty lists.
const SequenceCase sequenceCases[] = {
    {"AppendGetsTheMastersIdBeforeNewRecord",
     {"append", "set OMSCHRIJVING=c", "post"},
     DataSetState::Browse, 7, {"a", "b", "c"}, "c", {"a", "b", "c"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"AppendStandsAfterTheLastRowUntilPosted",
     {"append", "set OMSCHRIJVING=c"},
     DataSetState::Insert, 7, {"a", "b", "c"}, "c", {"a", "b"},
     {"State Insert", "NewRecord ID=7", "AfterInsert"}},
    {"InsertStandsBeforeTheCurrentRowAndPostsIntoTheOrder",
     {"insert", "set OMSCHRIJVING=c", "post"},
     DataSetState::Browse, 7, {"a", "b", "c"}, "c", {"a", "b", "c"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"EditAndPost",
     {"edit", "set OMSCHRIJVING=a2", "post"},
     DataSetState::Browse, 7, {"a2", "b"}, "a2", {"a2", "b"},
     {"State Edit", "AfterEdit", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"CancelReturnsToTheStoredValues",
     {"next", "edit", "set OMSCHRIJVING=b2", "cancel"},
     DataSetState::Browse, 7, {"a", "b"}, "b", {"a", "b"},
     {"State Edit", "AfterEdit", "State Browse"}},
    {"CancelledAppendLeavesTheSetOnItsLastRow",
     {"append", "set OMSCHRIJVING=c", "cancel"},
     DataSetState::Browse, 7, {"a", "b"}, "b", {"a", "b"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "State Browse"}},
    {"DeleteGoesToTheNextRow",
     {"delete"},
     DataSetState::Browse, 7, {"b"}, "b", {"b"},
     {"AfterDelete"}},
    {"DeleteOfTheLastRowGoesToTheRowBefore",
     {"last", "delete"},
     DataSetState::Browse, 7, {"a"}, "a", {"a"},
     {"AfterDelete"}},
    {"DeleteDuringEditDropsTheChangeWithTheRow",
     {"edit", "set OMSCHRIJVING=a2", "delete"},
     DataSetState::Browse, 7, {"b"}, "b", {"b"},
     {"State Edit", "AfterEdit", "State Browse", "AfterDelete"}},
    {"DeleteOfAnUnpostedInsertIsACancel",
     {"append", "set OMSCHRIJVING=c", "delete"},
     DataSetState::Browse, 7, {"a", "b"}, "b", {"a", "b"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "State Browse"}},
    {"RefreshPostsAChangedRow",
     {"edit", "set OMSCHRIJVING=a3", "refresh"},
     DataSetState::Browse, 7, {"a3", "b"}, "a3", {"a3", "b"},
     {"State Edit", "AfterEdit", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"RefreshDropsAnUnchangedEdit",
     {"edit", "refresh"},
     DataSetState::Browse, 7, {"a", "b"}, "a", {"a", "b"},
     {"State Edit", "AfterEdit", "State Browse"}},
    {"RefreshDropsAnUnchangedInsert",
     {"append", "refresh"},
     DataSetState::Browse, 7, {"a", "b"}, "b", {"a", "b"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "State Browse"}},
    {"MovingPostsAChangedRow",
     {"edit", "set OMSCHRIJVING=a4", "next"},
     DataSetState::Browse, 7, {"a4", "b"}, "b", {"a4", "b"},
     {"State Edit", "AfterEdit", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"MovingDropsAnUnchangedInsert",
     {"append", "first"},
     DataSetState::Browse, 7, {"a", "b"}, "a", {"a", "b"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "State Browse"}},
    {"EditOnASetWithoutRowsInserts",
     {"master 9", "edit", "set OMSCHRIJVING=n", "post"},
     DataSetState::Browse, 9, {"n"}, "n", {"n"},
     {"State Insert", "NewRecord ID=9", "AfterInsert", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"TheSetFollowsTheMastersRow",
     {"master 8"},
     DataSetState::Browse, 8, {"x"}, "x", {"x"},
     {}},
    {"AMasterMovePostsTheDetailsPendingRowFirst",
     {"append", "set OMSCHRIJVING=c", "master 8"},
     DataSetState::Browse, 8, {"x"}, "x", {"x"},
     {"State Insert", "NewRecord ID=7", "AfterInsert", "UpdateData", "BeforePost", "State Browse", "AfterPost"}},
    {"MovesPastTheEndsStayOnTheLastAndFirstRows",
     {"next", "next", "next", "prior", "prior", "prior"},
     DataSetState::Browse, 7, {"a", "b"}, "a", {"a", "b"},
     {}},
};

// Joins the fixture with a case as parameter, so each case is a test of its own with a fresh
// database and an empty event list.
class SequenceTest : public MasterDetailTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTest, StateRowsAndEventsFollowTheOperations)
{
    const SequenceCase& c = GetParam();
    for (const std::string& operation : c.operations) {
        // An ASSERT inside Run or Locate leaves only that function. This wrapper ends the test as
        // well, so that no later operation runs on a set in the wrong place.
        ASSERT_NO_FATAL_FAILURE(Run(operation)) << operation;
        // Checked after each operation, so that a set whose inner state went wrong is reported at
        // the step that did it and not at the end.
        ASSERT_NO_THROW(lines_->CheckConsistency()) << "after " << operation;
    }
    EXPECT_EQ(lines_->State(), c.state);
    EXPECT_THAT(Shown(), ElementsAreArray(c.shown));
    EXPECT_EQ(lines_->FieldByName("OMSCHRIJVING").AsString(), c.current);
    EXPECT_THAT(Stored(c.masterId), ElementsAreArray(c.stored));
    // Compared after the rows were read, so this also shows that walking the set with Shown raises
    // none of the recorded events.
    EXPECT_THAT(events_, ElementsAreArray(c.events));
    // Rows of another taxpayer are never touched.
    if (c.masterId != 8) {
        // When the master ends on taxpayer 8 the check of stored above has compared this same row
        // already.
        EXPECT_THAT(Stored(8), ElementsAre("x"));
    }
}

// The case's name becomes part of the test's name, so it must be unique among the cases and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, SequenceTest, ::testing::ValuesIn(sequenceCases),
                         [](const ::testing::TestParamInfo<SequenceCase>& param) { return std::string(param.param.name); });

TEST_F(MasterDetailTest, LocateByKeyMovesOnlyWhenFound)
{
    // Unties the detail, so that the master's moves no longer decide its rows. The checks at the
    // end need the set with no restriction and no index.
    lines_->SetMasterSource(nullptr);
    lines_->SetIndexName("");
    // Moves off taxpayer 7, so that "the position stays" is tested on a row that is not the first.
    master_->Next();
    ASSERT_EQ(master_->FieldByName("CORRESP_NAAM").AsString(), "De Vries");
    master_->SetKey();
    EXPECT_EQ(master_->State(), DataSetState::SetKey);
    master_->FieldByName("ID").SetInteger(42);
    EXPECT_FALSE(master_->GotoKey());
    EXPECT_EQ(master_->State(), DataSetState::Browse);
    EXPECT_EQ(master_->FieldByName("CORRESP_NAAM").AsString(), "De Vries") << "the position stays";
    master_->SetKey();
    master_->FieldByName("ID").SetInteger(9);
    // Taxpayer 9 exists, so had Cancel run the search, the master would now stand on 9 instead of
    // 8.
    master_->Cancel();
    EXPECT_EQ(master_->FieldByName("ID").AsInteger(), 8) << "a cancelled key search changes nothing";
    master_->SetKey();
    master_->FieldByName("ID").SetInteger(7);
    EXPECT_TRUE(master_->GotoKey());
    EXPECT_EQ(master_->FieldByName("CORRESP_NAAM").AsString(), "Jansen");
    // Unrestricted and without an index: every line, in primary-key order.
    EXPECT_EQ(lines_->RecordCount(), 3);
    // The lines were stored as a, x, b with NR 1, 2 and 3. Without the restriction the line of
    // taxpayer 8 is back between the other two.
    EXPECT_THAT(Shown(), ElementsAre("a", "x", "b"));
}

TEST_F(MasterDetailTest, ARestrictedSetCountsAndLocatesWithinItsMastersRows)
{
    EXPECT_EQ(lines_->RecordCount(), 2);
    lines_->SetKey();
    lines_->FieldByName("ID").SetInteger(8);
    // Taxpayer 8 does have a line in the table, so a search over the whole table would find it.
    // The failure shows that GotoKey looks only inside the restricted set.
    EXPECT_FALSE(lines_->GotoKey()) << "rows of another master are outside the set";
    lines_->Last();
    // Rows count from 0, so the last of two rows is row 1.
    EXPECT_EQ(lines_->CurrentRow(), 1);
    lines_->MoveToRow(0);
    EXPECT_EQ(lines_->FieldByName("OMSCHRIJVING").AsString(), "a");
    lines_->FlushBuffers();
    master_->Close();
    EXPECT_EQ(lines_->RecordCount(), 0) << "a closed master leaves nothing to follow";
    master_->Open();
    // Makes the outcome independent of the row on which Open leaves the master. The detail itself
    // was never closed: it shows its two rows again as soon as the master stands on taxpayer 7.
    Locate(7);
    EXPECT_EQ(lines_->RecordCount(), 2);
}

// Covers names with and without the extension, in lower, upper and mixed case, and an index name
// in lower case. A count of 1 shows that each spelling reached the table AddLine wrote to.
TEST_F(StoreTest, TableNamesCompareWithoutRegardToCase)
{
    AddLine(7, "1", "a", 1);
    for (const char* name : {"pga_scholings", "PGA_SCHOLINGS.DB", "Pga_Scholings.db"}) {
        auto lines = ExpenseLines();
        lines->SetTableName(name);
        lines->SetIndexName("index_pga_scholings");
        lines->Open();
        EXPECT_EQ(lines->RecordCount(), 1) << name;
    }
}

}  // namespace

}  // namespace scholing
