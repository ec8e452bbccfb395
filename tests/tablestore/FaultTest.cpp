// Bad files, locks, illegal calls, hostile text and killed processes: every failure is a
// DatabaseError that names the file where a file is at fault, nothing crashes, nothing stored
// or typed is lost.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/Errors.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/StoreFixture.h"
#include "tablestore/Transaction.h"
#include "TestSession.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads all bytes as they are, to compare a file before and after a failure. A file that cannot be
// opened reads as an empty string.
std::string Contents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `action`, which must raise the file's error naming `file`, not the input's.
void ExpectFileError(const std::function<void()>& action, const std::string& file)
{
    // An error of another type is not caught here and fails the calling test. When nothing is
    // raised, the failure is recorded and the test goes on.
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const StorageError& error) {
        EXPECT_THAT(error.what(), HasSubstr(file));
    }
}

class FaultTest : public StoreTest {
protected:
    // The session is shared with other tests, so a shorter waiting time set by one of them has to
    // be undone, also when that test fails.
    ~FaultTest() override { TestSession().SetBusyTimeout(Session::DefaultBusyTimeout); }

    // Goes through all rows and reads a text from each, so that damage beyond the first rows is
    // met as well. The error can come from Open or from a later step.
    void ReadAll(Table& table)
    {
        table.Open();
        for (table.First(); !table.Eof(); table.Next()) table.FieldByName("OMSCHRIJVING").AsString();
    }
};

TEST_F(FaultTest, ConnectionsAreSetUpExplicitly)
{
    auto database = TestSession().ForDirectory(directory_);
    // A lambda that returns a value cannot use ASSERT_TRUE, which returns without one. Hence
    // EXPECT_TRUE here, and ASSERT_TRUE in the test itself.
    const auto pragma = [&](const std::string& name) {
        auto statement = database->Prepare("PRAGMA " + name, "test");
        EXPECT_TRUE(statement.Step());
        return statement.Integer(0);
    };
    EXPECT_EQ(pragma("synchronous"), 2);  // FULL
    // This setting is text and not a number, so it cannot go through the helper. With "truncate"
    // SQLite ends a transaction by cutting its journal file to nothing instead of deleting it.
    auto journal = database->Prepare("PRAGMA journal_mode", "test");
    ASSERT_TRUE(journal.Step());
    EXPECT_EQ(journal.Text(0), "truncate");
    // SQLite keeps this setting per connection, so it has to be made each time one is opened.
    EXPECT_EQ(pragma("foreign_keys"), 1);
    EXPECT_EQ(pragma("busy_timeout"), TestSession().BusyTimeout());
    EXPECT_GE(TestSession().BusyTimeout(), 2000) << "a write waits a few seconds for another program's lock";
    // Double-quoted strings are taken in data statements, refused in schema statements.
    auto dml = database->Prepare("SELECT \"abc\"", "test");
    // No column is called abc, so SQLite falls back to reading the name as a string.
    ASSERT_TRUE(dml.Step());
    EXPECT_EQ(dml.Text(0), "abc");
    EXPECT_THROW(database->Execute("CREATE INDEX x ON \"Pga_Scholings.db\" (ID) WHERE CAT = \"1\"", "test"), DatabaseError);
}

TEST_F(FaultTest, OneConnectionPerDirectoryIsSharedWhileHeld)
{
    // Held for the whole test, for sharing lasts only as long as someone holds the connection.
    auto one = TestSession().ForDirectory(directory_);
    // The same directory in other spellings, with a slash at the end, by way of its parent and
    // through the alias, must lead to the same object. Comparing the path as plain text would give
    // several connections to one file.
    EXPECT_EQ(TestSession().ForDirectory(directory_ + "/"), one);
    EXPECT_EQ(TestSession().ForDirectory((fs::path(directory_) / ".." / fs::path(directory_).filename()).string()), one);
    EXPECT_EQ(TestSession().ForAlias(Alias), one);
    EXPECT_EQ(one->Path(), (fs::path(directory_) / "database.sqlite3").string());
    EXPECT_THROW(TestSession().ForAlias("GEEN_ALIAS"), DatabaseError);
}

TEST_F(FaultTest, AFileThatIsNotADatabaseFailsNamingItAndStaysAsItWas)
{
    // No database begins with this text, so SQLite cannot take the file for one, whereas it would
    // accept an empty file as a new database.
    const std::string text(4096, 'x');
    std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << text;
    auto lines = ExpenseLines();
    ExpectFileError([&] { lines->Open(); }, DatabaseFile());
    EXPECT_FALSE(lines->Active());
    // The failed opening wrote nothing, so whatever the file was can still be recovered.
    EXPECT_EQ(Contents(DatabaseFile()), text);
}

TEST_F(FaultTest, AMissingFileIsNotCreated)
{
    fs::remove(DatabaseFile());
    auto lines = ExpenseLines();
    // SQLite by default makes a missing file when asked to open it. The store has to prevent that,
    // or a wrong path would show up as an empty database.
    ExpectFileError([&] { lines->Open(); }, DatabaseFile());
    EXPECT_FALSE(fs::exists(DatabaseFile()));
}

TEST_F(FaultTest, ATruncatedFileFailsNamingItWithoutACrash)
{
    // Enough rows to spread the table over many pages, which the assertion below makes sure of
    // before the cut.
    for (int i = 0; i < 400; ++i) AddLine(7, "1", "regel " + std::string(40, 'r') + std::to_string(i), i);
    const auto size = fs::file_size(DatabaseFile());
    ASSERT_GT(size, 8u * 4096u);
    // Keeps the first 12288 of more than 32768 bytes. The start of the file is intact, so it still
    // looks like a database while pages it refers to are gone.
    fs::resize_file(DatabaseFile(), 3 * 4096);
    const std::string truncated = Contents(DatabaseFile());
    auto lines = ExpenseLines();
    ExpectFileError([&] { ReadAll(*lines); }, DatabaseFile());
    // Whether the damage shows while opening or while reading is left open. If the set did open, a
    // post must fail with the same kind of error, and the pending row must still be cancellable.
    if (lines->Active()) {
        ExpectFileError(
            [&] {
                lines->Append();
                lines->FieldByName("OMSCHRIJVING").SetText("nieuw");
                lines->Post();
            },
            DatabaseFile());
        EXPECT_NO_THROW(lines->Cancel());
        lines->Close();
    }
    EXPECT_EQ(Contents(DatabaseFile()), truncated) << "the store never repairs or rewrites a file";
}

#ifndef _WIN32
// Root may write any file: then the part runs in a child as the unprivileged user "nobody",
// whose failures print as they happen and end it with status 1. Not on Windows: Wine, run as
// root, writes read-only files too, and a Windows program cannot turn into another user.
void AsUnprivilegedUser(const std::function<void()>& part)
{
    constexpr uid_t Nobody = 65534;
    // Any other user is already bound by the file's permissions, so the part runs in this process.
    if (geteuid() != 0) return part();
    // Output still in the buffers would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change its
        // group. Status 2 tells this failure from a failed check in the part.
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0) std::_Exit(2);
        // An exception that left the part would carry on in the child's copy of the test program,
        // so it is turned into a failure here.
        try {
            part();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected " << error.what();
        }
        std::fflush(nullptr);
        // Ends the child without running destructors or the tests that follow. The fixture's
        // directory is still needed by the parent, which learns the outcome from the status.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and counts as failed too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child's status " << status;
}

TEST_F(FaultTest, AReadOnlyFileReadsButRefusesPostsNamingIt)
{
    AddLine(7, "1", "bewaard", 10);
    fs::permissions(DatabaseFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The directory stays writable, so that the user can reach the file and make a journal beside
    // it. The refusal then comes from the file's own permissions.
    fs::permissions(directory_, fs::perms::all);
    AsUnprivilegedUser([&] {
        // Checks the precondition: if this user can write the file after all, the rest proves
        // nothing. Append mode leaves the contents alone should the opening succeed.
        ASSERT_FALSE(std::ofstream(DatabaseFile(), std::ios::binary | std::ios::app))
            << "this user may write read-only files";
        // Made inside the part, so that the file is opened with the rights of the unprivileged
        // user.
        auto lines = ExpenseLines();
        lines->Open();
        EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "bewaard");
        lines->Edit();
        lines->FieldByName("OMSCHRIJVING").SetText("gewijzigd");
        ExpectFileError([&] { lines->Post(); }, DatabaseFile());
        EXPECT_EQ(lines->State(), DataSetState::Edit);
        EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "gewijzigd");
        lines->Cancel();
        lines->Close();
    });
    // Back in the parent: the stored row is unchanged.
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\""), ElementsAre("bewaard"));
}
#endif

TEST_F(FaultTest, APostMeetingALockFailsKeepsTheRowPendingAndSucceedsLater)
{
    AddLine(7, "1", "bestaand", 10);
    // Keeps the two failing posts short, as each waits this long for the lock before giving up.
    TestSession().SetBusyTimeout(200);
    auto lines = ExpenseLines();
    lines->Open();

    RawConnection other(DatabaseFile());
    // Takes the write lock at once. SQLite locks the whole file, so a change to another table is
    // enough to hold up the post.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("UPDATE \"Belplichtige.db\" SET P_NAAM = 'x'");
    lines->Append();
    lines->FieldByName("OMSCHRIJVING").SetText("nieuw");
    ExpectFileError([&] { lines->Post(); }, DatabaseFile());
    // The failed post leaves the set in the state it was in, with the typed text and the mark of a
    // change, so the user can try again.
    EXPECT_EQ(lines->State(), DataSetState::Insert);
    EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "nieuw");
    EXPECT_TRUE(lines->Modified());
    other.Exec("COMMIT");

    // The same pending row is posted without being typed again, now that the lock is gone.
    lines->Post();
    EXPECT_EQ(lines->State(), DataSetState::Browse);
    lines->First();
    // The second round does the same with an existing row, and the other connection lets go with a
    // rollback this time.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("UPDATE \"Belplichtige.db\" SET P_NAAM = 'y'");
    lines->Edit();
    lines->FieldByName("OMSCHRIJVING").SetText("gewijzigd");
    EXPECT_THROW(lines->Post(), DatabaseError);
    EXPECT_EQ(lines->State(), DataSetState::Edit);
    other.Exec("ROLLBACK");
    lines->Post();
    EXPECT_NO_THROW(lines->CheckConsistency());
    // Each row is stored once: the failed attempts left nothing behind.
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("gewijzigd", "nieuw"));
}

struct IllegalCase {
    const char* name;
    bool open;  // the set is open, on a row, in browse state
    // May first bring the set into the state the case needs. At least one of its calls must raise
    // the error.
    std::function<void(Table&)> call;
    DataSetState state;  // the state the call leaves
};

// Where a case first calls Edit or SetKey, the expected state is the one that call brought about:
// the refused step must not end the edit or the key search.
const IllegalCase illegalCases[] = {
    {"PostInBrowse", true, [](Table& t) { t.Post(); }, DataSetState::Browse},
    {"SetFieldInBrowse", true, [](Table& t) { t.FieldByName("CAT").SetText("1"); }, DataSetState::Browse},
    {"SetAutoincrementInEdit", true,
     [](Table& t) {
         t.Edit();
         t.FieldByName("NR").SetInteger(99);
     },
     DataSetState::Edit},
    {"SetANonKeyFieldInSetKey", true,
     [](Table& t) {
         t.SetKey();
         t.FieldByName("CAT").SetText("1");
     },
     DataSetState::SetKey},
    {"GotoKeyWithoutSetKey", true, [](Table& t) { t.GotoKey(); }, DataSetState::Browse},
    {"ChangeTheTableWhileOpen", true, [](Table& t) { t.SetTableName("Pga_ScholingsAlg"); }, DataSetState::Browse},
    {"AddAFieldWhileOpen", true, [](Table& t) { t.AddField("EXTRA", FieldType::Integer); }, DataSetState::Browse},
    {"UnknownIndex", true, [](Table& t) { t.SetIndexName("Index_Bestaat_Niet"); }, DataSetState::Browse},
    {"MoveToAMissingRow", true, [](Table& t) { t.MoveToRow(5); }, DataSetState::Browse},
    {"DeleteOnAnEmptySet", false,
     [](Table& t) {
         // Opened here, since the open flag would have added a row first. The set stays open after
         // the refusal, hence Browse.
         t.Open();
         t.Delete();
     },
     DataSetState::Browse},
    {"EditClosed", false, [](Table& t) { t.Edit(); }, DataSetState::Inactive},
    {"NextClosed", false, [](Table& t) { t.Next(); }, DataSetState::Inactive},
    {"PostClosed", false, [](Table& t) { t.Post(); }, DataSetState::Inactive},
    {"RecordCountClosed", false, [](Table& t) { t.RecordCount(); }, DataSetState::Inactive},
    {"OpenWithoutATableName", false,
     [](Table& t) {
         t.SetTableName("");
         t.Open();
     },
     DataSetState::Inactive},
    {"OpenAnUnknownTable", false,
     [](Table& t) {
         t.SetTableName("Bestaat_Niet");
         t.Open();
     },
     DataSetState::Inactive},
    {"OpenUnderAnUnknownIndex", false,
     [](Table& t) {
         t.SetIndexName("Index_Totalen");
         t.Open();
     },
     DataSetState::Inactive},
    {"OpenAnUnknownAlias", false,
     [](Table& t) {
         t.SetDatabaseName("GEEN_ALIAS");
         t.Open();
     },
     DataSetState::Inactive},
};

class IllegalCallTest : public StoreTest, public ::testing::WithParamInterface<IllegalCase> {};

// After the error the set must be in the expected state and consistent within itself, so that a
// refused call leaves it usable.
TEST_P(IllegalCallTest, IsADatabaseError)
{
    auto lines = ExpenseLines();
    if (GetParam().open) {
        AddLine(7, "1", "a", 1);
        lines->Open();
    }
    EXPECT_THROW(GetParam().call(*lines), DatabaseError);
    EXPECT_EQ(lines->State(), GetParam().state);
    EXPECT_NO_THROW(lines->CheckConsistency());
}

// The case's name becomes part of the test's name, for which GoogleTest takes letters and digits
// and wants each one different.
INSTANTIATE_TEST_SUITE_P(Calls, IllegalCallTest, ::testing::ValuesIn(illegalCases),
                         [](const ::testing::TestParamInfo<IllegalCase>& param) { return std::string(param.param.name); });

TEST_F(StoreTest, AHandlerThatMovesTheSetDuringItsPostIsRefused)
{
    AddLine(7, "1", "a", 1);
    AddLine(7, "1", "b", 2);
    auto lines = ExpenseLines();
    // Moving on normally posts a changed row first. From within a post this would start the same
    // post again, so the move is refused and the error comes out of Post.
    lines->BeforePost = [](Table& table) { table.Next(); };
    lines->Open();
    lines->Edit();
    lines->FieldByName("OMSCHRIJVING").SetText("a2");
    EXPECT_THROW(lines->Post(), DatabaseError);
    EXPECT_EQ(lines->State(), DataSetState::Edit);
    EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "a2");
    // After the write the set may be used again: here the next line is edited.
    lines->BeforePost = nullptr;
    // The Post in this handler calls the handler again. The test on "a2" ends that: in the nested
    // call the current line holds "b2", so it returns at once.
    lines->AfterPost = [](Table& table) {
        if (table.FieldByName("OMSCHRIJVING").AsString() != "a2") return;
        table.Next();
        table.Edit();
        table.FieldByName("OMSCHRIJVING").SetText("b2");
        table.Post();
    };
    lines->Post();
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("a2", "b2"));
    EXPECT_NO_THROW(lines->CheckConsistency());
}

// Text from a user is data wherever it goes. Pasted into a statement, one of these would end a
// string, start a comment or be taken for a parameter.
TEST_F(StoreTest, HostileTextIsStoredAndReadVerbatim)
{
    const std::vector<std::string> texts = {
        "O'Brien's \"boeken\"",
        "a'; DROP TABLE \"Pga_Scholings.db\"; --",
        "SELECT * FROM \"Belplichtige.db\" WHERE 1=1 OR ''=''",
        ":IDD ?1 @x $y %_ \\ /* */",
        "\\'; $$ E'\\x27' \u00e9\u20ac",
        "DELETE",
    };
    // Once alone, once inside a transaction, where a server gets the values with the lock.
    std::vector<std::string> stored;
    for (const bool inTransaction : {false, true}) {
        auto lines = ExpenseLines();
        lines->Open();
        std::optional<Transaction> transaction;
        // Declared after the table and therefore destroyed first: if a post fails, the transaction
        // ends while the table still exists.
        if (inTransaction) transaction.emplace(TestSession().ForAlias(Alias), 7);
        for (const std::string& text : texts) {
            lines->Append();
            lines->FieldByName("OMSCHRIJVING").SetText(text);
            // A single quote by itself, in a field that holds one character.
            lines->FieldByName("CAT").SetText("'");
            lines->Post();
            stored.push_back(text);
        }
        if (transaction) transaction->Commit();
    }
    // Six texts in two rounds make twelve rows, in the order they were posted. This reads them
    // through a statement and the loop below through a table, so an error that undoes itself in
    // the table would show here.
    EXPECT_EQ(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" ORDER BY NR"), stored);
    auto lines = ExpenseLines();
    lines->Open();
    std::vector<std::string> read;
    for (; !lines->Eof(); lines->Next()) {
        read.push_back(lines->FieldByName("OMSCHRIJVING").AsString());
        EXPECT_EQ(lines->FieldByName("CAT").AsString(), "'");
    }
    EXPECT_EQ(read, stored);
}

// The child posts a row and is killed at once, before anything could be flushed or closed.
[[noreturn]] void PostAndBeKilled()
{
    Table lines("Tbl_Pga_Scholing");
    lines.SetSession(&TestSession());
    lines.SetDatabaseName("TESTSTORE");
    lines.SetTableName("Pga_Scholings");
    lines.AddField("NR", FieldType::AutoIncrement);
    lines.AddField("ID", FieldType::Integer);
    lines.AddField("OMSCHRIJVING", FieldType::Text, 70);
    lines.Open();
    lines.Append();
    lines.FieldByName("ID").SetInteger(7);
    lines.FieldByName("OMSCHRIJVING").SetText("voor de kill");
    // Post has to have committed the row by the time it returns, for nothing comes after it that
    // could still save it.
    lines.Post();
#ifdef _WIN32
    std::_Exit(9);  // no SIGKILL: ends the process as abruptly, no handler or destructor runs
#else
    // SIGKILL cannot be caught, so no destructor, exit handler or flush of a buffer runs. The line
    // after it keeps the promise never to return should raise come back.
    std::raise(SIGKILL);
    std::_Exit(1);
#endif
}

TEST_F(StoreTest, APostedRowSurvivesTheKillOfItsProcess)
{
    // A child that starts the test program anew gets the parent's directory through the
    // environment.
    constexpr const char* handOver = "SCHOLING_TEST_KILLED_DIRECTORY";
    const char* inherited = std::getenv(handOver);
    // In the parent the variable is not set and the fixture's own directory is used. In a child
    // started anew the fixture has made a directory of its own, which the parent would never look
    // in.
    const std::string directory = inherited && *inherited ? std::string(inherited) : directory_;
    // The child finds the store through the alias, so the alias must lead to the chosen directory
    // before the child posts.
    RegisterAlias(TestAliasFile(), Alias, directory);
    SetEnvironment(handOver, directory);
#ifdef _WIN32
    EXPECT_EXIT(PostAndBeKilled(), ::testing::ExitedWithCode(9), "");
#else
    EXPECT_EXIT(PostAndBeKilled(), ::testing::KilledBySignal(SIGKILL), "");
#endif
    // An empty value counts as none above, so a later run of this test starts from its own
    // directory again.
    SetEnvironment(handOver, "");
    auto lines = ExpenseLines();
    lines->Open();
    // One row, neither lost nor doubled. Opening the file after the kill also gives SQLite the
    // occasion to undo a half-finished write, and the check below asks whether the file is sound.
    EXPECT_EQ(lines->RecordCount(), 1);
    EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), "voor de kill");
    EXPECT_THAT(Column("PRAGMA integrity_check"), ElementsAre("ok"));
}

}  // namespace

}  // namespace scholing
