// Data sources and data links: what a data-aware control hears and how it puts its value
// into the row before a post.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "base/Errors.h"
#include "tablestore/DataLink.h"
#include "tablestore/StoreFixture.h"

namespace scholing {

namespace {

using ::testing::ElementsAre;

// Stands in for a data-aware edit on one field: logs what it hears and, when the user typed
// something, writes it into its field on UpdateData.
class ControlLink : public DataLink {
public:
    // The log is kept by reference, so the vector must live longer than the link.
    ControlLink(std::vector<std::string>& log, std::string fieldName) : log_(log), fieldName_(std::move(fieldName)) {}

    // Being optional, it tells a control in which nothing was typed from one whose text was
    // emptied.
    std::optional<std::string> typed;
    bool refuse = false;

protected:
    // The link asks for the state while it is being told, so the log also proves that the new
    // state is already in force at that moment.
    void ActiveChanged() override { log_.push_back(Active() ? "link active" : "link inactive"); }
    void EditingChanged() override { log_.push_back(Editing() ? "link editing" : "link not editing"); }
    void DataSetChanged() override { log_.push_back("link dataset changed"); }
    void RecordChanged(Field& field) override { log_.push_back("link record changed " + field.FieldName()); }
    // Logs before it can throw, so a refused call is still visible in the log. The typed text is
    // forgotten only after the field took it: a later post does not write it twice, and a text the
    // field refuses is kept.
    void UpdateData() override
    {
        log_.push_back("link update data");
        if (refuse) throw ConversionError("'x' is geen geldige waarde");
        if (typed) DataSet()->FieldByName(fieldName_).SetText(*typed);
        typed.reset();
    }

private:
    std::vector<std::string>& log_;
    std::string fieldName_;
};

class DataSourceTest : public StoreTest {
protected:
    // The rows are stored while the set is still closed, and attaching to a closed set tells
    // nobody anything. The log is therefore empty when a test begins.
    DataSourceTest()
    {
        AddLine(7, "1", "a", 10);
        AddLine(7, "1", "b", 20);
        source_.SetDataSet(lines_.get());
        link_.SetSource(&source_);
        source_.OnStateChange = [this](DataSource& s) { log_.push_back("state change " + StateName(s.DataSet()->State())); };
        source_.OnDataChange = [this](DataSource&, Field* field) {
            log_.push_back(field ? "data change " + field->FieldName() : "data change");
        };
        source_.OnUpdateData = [this](DataSource&) { log_.push_back("update data"); };
        // An event of the table itself, logged along with the others to show where it falls among
        // those of the source and the link.
        lines_->BeforePost = [this](Table&) { log_.push_back("before post"); };
    }

    std::unique_ptr<Table> lines_ = ExpenseLines();
    DataSource source_{"DtSrc_Pga_Scholing"};
    std::vector<std::string> log_;
    // Declared last because it refers to log_. It is also destroyed first, while the log and the
    // source it is attached to still exist.
    ControlLink link_{log_, "OMSCHRIJVING"};
};

// In each step the link hears of a change before the source's own handler does. A field change is
// told with the name of that field, a change of row without one.
TEST_F(DataSourceTest, LinksAndTheSourceHearStateRecordAndFieldChanges)
{
    lines_->Open();
    lines_->Next();
    lines_->Edit();
    lines_->FieldByName("CAT").SetText("2");
    // The link and then the source are asked for their values before BeforePost runs, so that
    // handler sees the row as it will be written.
    lines_->Post();
    lines_->Close();
    EXPECT_THAT(log_, ElementsAre(
                          // open
                          "link active", "state change Browse", "link dataset changed", "data change",
                          // next
                          "link dataset changed", "data change",
                          // edit
                          "link editing", "state change Edit",
                          // set a field
                          "link record changed CAT", "data change CAT",
                          // post
                          "link update data", "update data", "before post", "link not editing", "state change Browse",
                          "link dataset changed", "data change",
                          // close
                          "link inactive", "state change Inactive"));
}

// The test itself sets no field. The text waits in the link until the post asks for it, which is
// what gets it into the row.
TEST_F(DataSourceTest, WhatAControlHoldsIsPutIntoTheRowBeforeThePost)
{
    lines_->Open();
    ASSERT_TRUE(link_.Edit());
    link_.typed = "van de control";
    lines_->Post();
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("van de control", "b"));
}

TEST_F(DataSourceTest, AValueAControlHoldsCountsAsAChangeWhenMovingOn)
{
    lines_->Open();
    // Nothing is changed in the row yet. Next has to ask the links first, for a set that looked at
    // its own fields alone would find nothing to post and lose the typed text.
    link_.Edit();
    link_.typed = "getypt";
    lines_->Next();
    EXPECT_EQ(lines_->State(), DataSetState::Browse);
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("getypt", "b"));
}

// The error comes out of Post before anything is written, with the whole edit still pending.
TEST_F(DataSourceTest, AControlThatCannotPutItsValueStopsThePost)
{
    lines_->Open();
    link_.Edit();
    lines_->FieldByName("CAT").SetText("4");
    link_.refuse = true;
    // Drops what opening and editing logged, so that what follows is from the post alone.
    log_.clear();
    EXPECT_THROW(lines_->Post(), ConversionError);
    // The refusal ends the post at once: neither the source's handler nor BeforePost is reached.
    EXPECT_THAT(log_, ElementsAre("link update data"));
    EXPECT_EQ(lines_->State(), DataSetState::Edit);
    EXPECT_EQ(lines_->FieldByName("CAT").AsString(), "4");
    EXPECT_THAT(Column("SELECT CAT FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("1", "1"));
}

// Edit reports through its result whether editing began. On a closed set that is false and no
// exception.
TEST_F(DataSourceTest, LinkEditBeginsAnInsertOnAnEmptySetAndFailsWhenClosed)
{
    EXPECT_FALSE(link_.Edit());
    // The rows of the fixture are removed before the set opens, so Edit finds no row to change and
    // starts a new one.
    Exec("DELETE FROM \"Pga_Scholings.db\"");
    lines_->Open();
    EXPECT_TRUE(link_.Edit());
    EXPECT_EQ(lines_->State(), DataSetState::Insert);
    EXPECT_TRUE(link_.Editing());
}

TEST_F(DataSourceTest, ALinkOrSourceGoneIsNoLongerTold)
{
    lines_->Open();
    {
        // The link and its log both end with this block. If the source still knew the link, the
        // next move would call an object that is gone.
        std::vector<std::string> other;
        ControlLink shortLived(other, "CAT");
        shortLived.SetSource(&source_);
    }
    // A second source on the same set, beside the one of the fixture.
    auto source = std::make_unique<DataSource>("tijdelijk");
    source->SetDataSet(lines_.get());
    int told = 0;
    source->OnDataChange = [&](DataSource&, Field*) { ++told; };
    // This move is counted and the Prior after the source's end is not, so the count stays at 1.
    lines_->Next();
    source.reset();
    lines_->Prior();
    EXPECT_EQ(told, 1);
    // Only the link leaves. The source remains attached to the set, so its handler is still told
    // of the next move.
    link_.SetSource(nullptr);
    log_.clear();
    lines_->Next();
    EXPECT_THAT(log_, ElementsAre("data change"));
}

}  // namespace

}  // namespace scholing
