// Transactions on a connection: all writes or none, the record sets' kept rows after a
// rollback, locks met at the beginning and at the commit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "base/Errors.h"
#include "tablestore/Database.h"
#include "tablestore/Session.h"
#include "tablestore/StoreFixture.h"
#include "TestSession.h"
#include "tablestore/Transaction.h"

namespace scholing {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The two lines get NR 1 and NR 2, the first numbers in a fresh table, and the tests name them by
// these numbers in their SQL.
class TransactionTest : public StoreTest {
protected:
    TransactionTest()
    {
        AddTaxpayer(7, "Jansen");
        AddLine(7, "1", "eerste", 10);
        AddLine(7, "2", "tweede", 20);
    }
    // The session is shared with the tests that follow, so a shortened timeout must not outlive
    // the test that set it.
    ~TransactionTest() override { TestSession().SetBusyTimeout(Session::DefaultBusyTimeout); }

    // The connection the tables of this test work on, since they use the same session and alias.
    // That is what makes a Transaction on it cover the posts of a record set.
    std::shared_ptr<Database> Connection() const { return TestSession().ForAlias(Alias); }

    // The current line's description changed and posted.
    static void Describe(Table& lines, const char* text)
    {
        // Works on the current row and leaves the set there, so a caller has to move with Next
        // before describing another line.
        lines.Edit();
        lines.FieldByName("OMSCHRIJVING").SetText(text);
        lines.Post();
    }

    // The lines "eerste" and "tweede" as the fixture made them, and no others.
    void KeepOnlyTheTwoLines()
    {
        // Lines appended by an earlier case have an NR above 2, so the DELETE removes just those.
        // This runs over the separate connection and must therefore come before the case opens its
        // transaction, whose lock it would meet. BEDRAG is left as it is.
        Exec("DELETE FROM \"Pga_Scholings.db\" WHERE NR > 2; "
             "UPDATE \"Pga_Scholings.db\" SET OMSCHRIJVING = CASE NR WHEN 1 THEN 'eerste' ELSE 'tweede' END");
    }
};

TEST_F(TransactionTest, WritesReachTheDiskTogetherOrNotAtAll)
{
    struct Case {
        const char* what;
        std::function<void(Transaction&)> end;
        std::vector<std::string> stored;
    };
    // All cases make the same three writes and differ only in how the transaction ends. Leaving
    // the scope without a Commit counts as a rollback, whether the end is reached normally or by
    // an exception.
    const Case cases[] = {
        {"committed", [](Transaction& t) { t.Commit(); }, {"een", "twee", "nieuw"}},
        {"scope left", [](Transaction&) {}, {"eerste", "tweede"}},
        {"rolled back", [](Transaction& t) { t.Rollback(); }, {"eerste", "tweede"}},
        {"error raised", [](Transaction&) { throw std::runtime_error("fout"); }, {"eerste", "tweede"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepOnlyTheTwoLines();
        auto lines = ExpenseLines();
        lines->Open();
        // The transaction is declared inside the try block, so it has been destroyed, and with it
        // rolled back, before the handler is entered and the disk is read.
        try {
            Transaction transaction(Connection());
            Describe(*lines, "een");
            lines->Next();
            Describe(*lines, "twee");
            lines->Append();
            lines->FieldByName("OMSCHRIJVING").SetText("nieuw");
            lines->Post();
            // Not on disk before the commit.
            EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"),
                        ElementsAre("eerste", "tweede"));
            c.end(transaction);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), c.stored);
        // No transaction is left behind: a post is on disk at once again.
        lines->First();
        Describe(*lines, "daarna");
        // Only the first line is compared. After a rollback the set holds "nieuw" again as a
        // pending insert and First posts it, so a third line may stand behind the two.
        EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR").front(), "daarna");
    }
}

TEST_F(TransactionTest, ASetReadsTheRowsARollbackRestored)
{
    // Two sets on one connection: the reader sees the writer's posts inside the transaction, and
    // its kept rows are wrong once that transaction is rolled back.
    auto reader = ExpenseLines("reader");
    auto writer = ExpenseLines("writer");
    reader->Open();
    writer->Open();
    {
        Transaction transaction(Connection());
        writer->Last();
        Describe(*writer, "binnen");
        writer->Append();
        writer->FieldByName("OMSCHRIJVING").SetText("ingevoegd");
        writer->Post();
        // The reader keeps the rows read inside the transaction.
        reader->Next();
        ASSERT_EQ(reader->FieldByName("OMSCHRIJVING").AsString(), "binnen");
        ASSERT_EQ(reader->RecordCount(), 3);
        // Back to the first row, so that Next after the rollback arrives at the second row again.
        // A set that held on to its rows would show "binnen" there and count 3.
        reader->First();
    }
    reader->Next();
    EXPECT_EQ(reader->FieldByName("OMSCHRIJVING").AsString(), "tweede");
    EXPECT_EQ(reader->RecordCount(), 2);
    EXPECT_NO_THROW(reader->CheckConsistency());

    // The writer has its last post back as typed; dropped, the row the rollback left shows.
    EXPECT_EQ(writer->State(), DataSetState::Insert);
    EXPECT_EQ(writer->FieldByName("OMSCHRIJVING").AsString(), "ingevoegd");
    // Has to come before Refresh, which posts a changed row and would store "ingevoegd" after all.
    writer->Cancel();
    writer->Refresh();
    EXPECT_EQ(writer->FieldByName("OMSCHRIJVING").AsString(), "tweede");
    EXPECT_EQ(writer->RecordCount(), 2);
    EXPECT_NO_THROW(writer->CheckConsistency());
}

TEST_F(TransactionTest, ALockHeldByAnotherProgramFailsTheBeginOrTheCommitAndWritesNothing)
{
    // A short wait, so that the locks below are reported soon instead of after the default
    // timeout.
    TestSession().SetBusyTimeout(200);
    auto lines = ExpenseLines();
    lines->Open();
    RawConnection other(DatabaseFile());

    // Another program writing: no transaction begins.
    other.Exec("BEGIN IMMEDIATE");
    try {
        // The constructor itself must throw: beginning a transaction already claims the right to
        // write. The next line is reached only if it did not.
        Transaction transaction(Connection());
        ADD_FAILURE() << "began under another program's lock";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr(DatabaseFile()));
        EXPECT_THAT(error.what(), HasSubstr("vergrendeld"));
    }
    // Gives up the first lock, so that the second half meets the reader's lock alone.
    other.Exec("ROLLBACK");

    // Another program reading: the writes wait in the transaction and the commit fails.
    sqlite3_stmt* reading = nullptr;
    // The statement is stepped to its first row and left there, which keeps its read lock until it
    // is finalized. Such a lock lets another connection begin to write but holds up its commit.
    ASSERT_EQ(sqlite3_prepare_v2(other.Handle(), "SELECT NR FROM \"Pga_Scholings.db\"", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    {
        Transaction transaction(Connection());
        Describe(*lines, "binnen");
        // The failed commit leaves the transaction to its destructor, which rolls it back at the
        // end of this scope. That is when the set gets its change back.
        EXPECT_THROW(transaction.Commit(), DatabaseError);
    }
    sqlite3_finalize(reading);
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("eerste", "tweede"));
    EXPECT_EQ(lines->State(), DataSetState::Edit) << "the change is back as typed";
    lines->Cancel();
    EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "eerste");
}

TEST_F(TransactionTest, ATransactionOfAnotherProgramOnTheHouseholdIsWaitedForThenReportedWithTheChangeKept)
{
    // The other program: a connection of its own, in a transaction on the same household.
    Session other;
    // A session of its own gives a connection of its own, even within one process. The shared
    // alias file makes both sessions reach the same database.
    other.SetAliasFile(TestAliasFile());
    auto otherConnection = other.ForAlias(Alias);
    // Held by pointer, so that the test can end this transaction halfway while the session stays.
    auto held = std::make_unique<Transaction>(otherConnection, 7);
    // A server takes the lock with the transaction's first statement.
    otherConnection->Prepare("SELECT COUNT(*) FROM \"Pga_Scholings.db\" WHERE ID = 7", "lezen").Run();
    TestSession().SetBusyTimeout(200);
    auto lines = ExpenseLines();
    lines->Open();
    lines->Edit();
    lines->FieldByName("OMSCHRIJVING").SetText("gewacht");
    try {
        // Beginning, posting and committing are all inside the try block, because the lock may be
        // met at the start or, on a server, only at the first statement.
        Transaction transaction(Connection(), 7);
        lines->Post();
        transaction.Commit();
        ADD_FAILURE() << "began under another program's transaction";
    } catch (const StorageError& error) {
        EXPECT_THAT(error.what(), HasSubstr(DatabaseName()));
        EXPECT_THAT(error.what(), HasSubstr("de database is vergrendeld door een ander programma"));
    }
    EXPECT_EQ(lines->State(), DataSetState::Edit) << "the change is kept as typed";
    EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "gewacht");
    // Destroying the uncommitted transaction rolls it back and frees the household.
    held.reset();
    {
        Transaction transaction(Connection(), 7);
        // The same Post again, without typing anything anew: the set was still in Edit with
        // "gewacht" in its field.
        lines->Post();
        transaction.Commit();
    }
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("gewacht", "tweede"));
}

TEST_F(TransactionTest, StatementsRunLaterAreStoredWithTheirTransactionOrNotAtAll)
{
    struct Case {
        const char* what;
        bool partRolledBack;  // a statement run later in a part left without its commit
        bool failing;         // one run later fails
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"committed", false, false, {"later", "tweede"}},
        {"in a part rolled back", true, false, {"later", "tweede"}},
        {"a failure among them", false, true, {"eerste", "tweede"}},
    };
    // The second argument says what the statement is for. The error of a failed statement has to
    // contain it, even though the statement runs later than this call.
    const auto later = [&](const char* sql) { Connection()->Prepare(sql, "bijwerken van tabel 'Pga_Scholings.db'").RunLater(); };
    // Reads over the transaction's own connection, unlike Column, and so sees writes that are not
    // yet committed. A missing line gives an empty text.
    const auto description = [&](int nr) {
        auto read = Connection()->Prepare("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE NR = :nr", "lezen");
        read.Bind(":nr", std::int64_t{nr});
        return read.Step() ? read.Text(0) : std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepOnlyTheTwoLines();
        std::string error;
        try {
            Transaction transaction(Connection(), 7);
            later("UPDATE \"Pga_Scholings.db\" SET OMSCHRIJVING = 'later' WHERE NR = 1");
            if (c.partRolledBack) {
                // Ends with this block and without a commit, so what was handed over inside it
                // must not be stored by the outer commit.
                Transaction part(Connection(), 7);
                later("UPDATE \"Pga_Scholings.db\" SET OMSCHRIJVING = 'deel' WHERE NR = 2");
            }
            EXPECT_EQ(description(1), "later") << "a read in the transaction sees what was run before it";
            EXPECT_EQ(description(2), "tweede");
            // A key stored twice: refused by both engines when the statement runs.
            if (c.failing) later("UPDATE \"Pga_Scholings.db\" SET NR = 1 WHERE NR = 2");
            transaction.Commit();
        } catch (const DatabaseError& failure) {
            error = failure.what();
        }
        if (c.failing) {
            // The message must name the statement that failed and not just the commit during which
            // it came to light.
            EXPECT_THAT(error, HasSubstr("bijwerken van tabel 'Pga_Scholings.db'"));
        } else {
            EXPECT_EQ(error, "");
        }
        EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), c.stored);
    }
}

TEST_F(TransactionTest, ATransactionBegunInsideAnotherIsAPartOfIt)
{
    struct Case {
        const char* what;
        bool commitPart;
        bool commitOuter;
        std::vector<std::string> stored;
    };
    // The outer transaction writes "buiten" to the first line and the part writes "binnen" to the
    // second, so each stored pair tells which of the two survived. A committed part is still lost
    // when the outer transaction is rolled back.
    const Case cases[] = {
        {"both committed", true, true, {"buiten", "binnen"}},
        {"the part rolled back", false, true, {"buiten", "tweede"}},
        {"the outer rolled back", true, false, {"eerste", "tweede"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepOnlyTheTwoLines();
        auto lines = ExpenseLines();
        lines->Open();
        {
            Transaction outer(Connection());
            Describe(*lines, "buiten");
            {
                Transaction part(Connection());
                // A second transaction on the same connection becomes a savepoint, which can be
                // undone on its own but reaches the disk only with the outer commit.
                EXPECT_TRUE(part.IsSavepoint());
                lines->Next();
                Describe(*lines, "binnen");
                if (c.commitPart) part.Commit();
            }
            // Nothing of either is on disk before the outer commit.
            EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"),
                        ElementsAre("eerste", "tweede"));
            if (c.commitOuter) outer.Commit();
        }
        EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), c.stored);
        // Must follow the comparison with the disk: a set that took its rolled-back post up again
        // is in Edit, and Refresh posts that change, outside any transaction by now.
        lines->Refresh();
        EXPECT_NO_THROW(lines->CheckConsistency());
    }
}

// After a rollback the set is back where it posted from, with what it posted, and leaving the
// row posts it again: a line typed is never lost to a failed commit, and no caller has to ask
// for it.
TEST_F(TransactionTest, ASetTakesUpAgainWhatItPostedInATransactionThatRolledBack)
{
    struct Case {
        const char* what;
        std::function<void(Table&)> change;
        DataSetState state;
        std::vector<std::string> stored;  // after the post again
    };
    const Case cases[] = {
        {"an edit", [](Table& t) { t.Edit(); t.FieldByName("OMSCHRIJVING").SetText("gewijzigd"); },
         DataSetState::Edit, {"gewijzigd", "tweede"}},
        {"an append", [](Table& t) { t.Append(); t.FieldByName("OMSCHRIJVING").SetText("nieuw"); },
         DataSetState::Insert, {"eerste", "tweede", "nieuw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepOnlyTheTwoLines();
        auto lines = ExpenseLines();
        lines->Open();
        int posts = 0;
        // Counts completed posts, to show that the change is posted a second time and that the
        // rollback itself posts nothing.
        lines->AfterPost = [&](Table&) { ++posts; };
        c.change(*lines);
        // An optional, so that the test can choose when the destructor runs. The change is typed
        // before the transaction begins; only its post falls inside.
        std::optional<Transaction> transaction(std::in_place, Connection());
        lines->Post();
        transaction->Rollback();
        EXPECT_EQ(lines->State(), c.state);
        EXPECT_TRUE(lines->Modified());
        // Picks the line the change belongs to: an edit is the first line, so stored[0] is
        // "gewijzigd", and an append is the third, so stored[2] is "nieuw".
        EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), c.stored[c.state == DataSetState::Edit ? 0 : 2]);
        // Two in both cases: the insert taken up again is pending and does not count as a record.
        EXPECT_EQ(lines->RecordCount(), 2);
        EXPECT_NO_THROW(lines->CheckConsistency());
        transaction.reset();  // the end of the scope takes up nothing a second time
        EXPECT_EQ(lines->State(), c.state);

        lines->Refresh();  // leaving the row posts, outside any transaction now
        // One post inside the transaction and one by Refresh.
        EXPECT_EQ(posts, 2);
        EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), c.stored);
        EXPECT_NO_THROW(lines->CheckConsistency());
    }
}

TEST_F(TransactionTest, OnlyAPostOfTheTransactionThatRolledBackIsTakenUpAgain)
{
    const struct {
        const char* what;
        std::function<void(Table&)> run;
        DataSetState state;  // of the set afterwards
        const char* first;   // the first line stored afterwards
    } cases[] = {
        {"committed",
         [this](Table& t) {
             // A committed post is final, so the set stays in Browse.
             Transaction committed(Connection());
             Describe(t, "vastgelegd");
             committed.Commit();
         },
         DataSetState::Browse, "vastgelegd"},
        {"the set posted before the transaction",
         [this](Table& t) {
             Describe(t, "ervoor");
             // The post was on disk before this transaction began, so rolling back an empty
             // transaction gives the set nothing to take up.
             Transaction later(Connection());
             later.Rollback();
         },
         DataSetState::Browse, "ervoor"},
        {"a part rolled back after the outer transaction's post",
         [this](Table& t) {
             Transaction outer(Connection());
             Describe(t, "buiten");
             // The savepoint starts after the post, so undoing it leaves "buiten" in the outer
             // transaction, which then commits it.
             Transaction part(Connection());
             part.Rollback();
             outer.Commit();
         },
         DataSetState::Browse, "buiten"},
        {"a post inside a part that rolled back",
         [this](Table& t) {
             Transaction outer(Connection());
             Transaction part(Connection());
             // Posted after the savepoint was set, so the part's rollback undoes it. The outer
             // commit has nothing left to store, and the set is back in Edit although a commit
             // came last.
             Describe(t, "binnen");
             part.Rollback();
             outer.Commit();
         },
         DataSetState::Edit, "eerste"},
        {"a part's post, the outer transaction rolled back",
         [this](Table& t) {
             Transaction outer(Connection());
             {
                 Transaction part(Connection());
                 Describe(t, "binnen");
                 // Hands the post over to the outer transaction, whose rollback then undoes it and
                 // returns it to the set.
                 part.Commit();
             }
             outer.Rollback();
         },
         DataSetState::Edit, "eerste"},
        {"the set moved on after its post",
         [this](Table& t) {
             Transaction moved(Connection());
             Describe(t, "verplaatst");
             // By leaving the row the set gives up its claim to the post. The rollback restores
             // "eerste" on disk, and the set stays in Browse on the second line instead of being
             // pulled back.
             t.Next();
             moved.Rollback();
         },
         DataSetState::Browse, "eerste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeepOnlyTheTwoLines();
        auto lines = ExpenseLines();
        lines->Open();
        c.run(*lines);
        EXPECT_EQ(lines->State(), c.state);
        EXPECT_NO_THROW(lines->CheckConsistency());
        // Read while the set is still in the state just checked. Nothing has moved it since, so a
        // change it took up again is not yet on disk and "eerste" is what shows.
        EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR").front(), c.first);
    }
}

TEST_F(TransactionTest, ASetClosedInsideATransactionIsNoLongerTakenUp)
{
    auto lines = ExpenseLines();
    lines->Open();
    {
        Transaction transaction(Connection());
        Describe(*lines, "gesloten");
        // Closed and destroyed while the transaction is still open, so the rollback at the end of
        // the block runs after the set is gone. Close must therefore end the tie between the set
        // and the transaction it posted in.
        lines->Close();
        lines.reset();  // the rollback must not reach a set that is gone
    }
    EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR").front(), "eerste");
}

// Another program's writes are told apart from the connection's own, so that the sets follow
// them before the user acts and drop nothing for the connection's own writes.
TEST_F(TransactionTest, AConnectionNoticesTheWritesOfOtherProgramsOnly)
{
    auto lines = ExpenseLines();
    lines->Open();
    // The cases run in this order on one connection and build on each other: the row "written
    // again as it was" repeats the text that the case before it committed.
    const struct {
        const char* what;
        std::function<void()> write;
        bool noticed;
    } cases[] = {
        {"nothing written", [] {}, false},
        {"a post of its own", [&] { Describe(*lines, "eigen"); }, false},
        {"a transaction of its own",
         [&] {
             Transaction transaction(Connection());
             Describe(*lines, "in een transactie");
             transaction.Commit();
         },
         false},
        {"a row written again as it was", [&] { Describe(*lines, "in een transactie"); }, false},
        {"another program's write", [&] { Exec("UPDATE \"Pga_Scholings.db\" SET BEDRAG = 11 WHERE NR = 1"); }, true},
        {"another program's write, then one of its own",
         [&] {
             // The foreign write comes first and the connection's own second, to show that an own
             // write does not hide one that has not been noticed yet.
             Exec("UPDATE \"Pga_Scholings.db\" SET BEDRAG = 12 WHERE NR = 1");
             Describe(*lines, "daarna");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        EXPECT_EQ(Connection()->NoteOtherWriters(), c.noticed);
        // Asking uses the notice up, so a second call without a new write in between answers
        // false. This also leaves each case with a clean start.
        EXPECT_FALSE(Connection()->NoteOtherWriters()) << "once";
    }

    // Noticed, the sets read the rows anew at their next move.
    EXPECT_EQ(lines->RecordCount(), 2);
    // Goes in over the separate connection, so the set does not learn of it by itself: it counts 2
    // until NoteOtherWriters has answered true, and 3 after that.
    AddLine(7, "4", "derde", 30);
    EXPECT_EQ(lines->RecordCount(), 2) << "kept until noticed";
    EXPECT_TRUE(Connection()->NoteOtherWriters());
    EXPECT_EQ(lines->RecordCount(), 3);
}

}  // namespace
}  // namespace scholing
