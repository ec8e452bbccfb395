// Aliases and the session.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HostileFiles.h"
#include "base/Errors.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/SqliteDatabase.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Session.h"
#include "tablestore/StoreFixture.h"
#include "TestSession.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// An alias file of this test's own, and a session that reads it.
class AliasFileTest : public ::testing::Test {
protected:
    // The session is given the path before the file exists. Each test writes the text later with
    // Write, so the file must be read when an alias is asked for and not here.
    AliasFileTest() { session_.SetAliasFile(file_); }
    ~AliasFileTest() override
    {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    // Binary mode keeps the line ends as the test spells them on Windows too. The temporary stream
    // is closed at the end of the statement, so the text is on disk before the next read, and
    // earlier text is replaced.
    void Write(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }
    std::optional<AliasDescription> Describe(const std::string& alias) const { return DescribeAlias(file_, alias); }

    std::string directory_ = UniqueDirectory("scholing-aliasfile");
    // Built from directory_, so it has to be declared after it.
    std::string file_ = (fs::path(directory_) / "aliases.ini").string();
    Session session_;
};

// One set of places to look in and the path that must come out of it.
struct LocationCase {
    AliasFileLocation location;
    const char* expected;
};

TEST(AliasFileLocationTest, TheNamedFileElseTheUsersDefault)
{
#ifdef _WIN32
    const LocationCase cases[] = {
        {{"C:\\a\\aliases.ini", "C:\\Users\\x\\AppData", "", ""}, "C:\\a\\aliases.ini"},
        {{"", "C:\\Users\\x\\AppData", "", ""}, "C:\\Users\\x\\AppData\\Scholing\\aliases.ini"},
        {{"", "", "", ""}, ".\\Scholing\\aliases.ini"},
    };
#else
    // The first part wins over the others. Without it the third part is used as it stands, and
    // only when that is missing too does the fourth get "/.config" added: "/home/x" gives
    // "/home/x/.config/scholing/aliases.ini". With none of them the path starts at the current
    // directory.
    const LocationCase cases[] = {
        {{"/a/aliases.ini", "", "/home/x/.cfg", "/home/x"}, "/a/aliases.ini"},
        {{"", "", "/home/x/.cfg", "/home/x"}, "/home/x/.cfg/scholing/aliases.ini"},
        {{"", "", "", "/home/x"}, "/home/x/.config/scholing/aliases.ini"},
        {{"", "", "", ""}, "./.config/scholing/aliases.ini"},
    };
#endif
    for (const LocationCase& c : cases) EXPECT_EQ(AliasFilePath(c.location), c.expected);
}

TEST_F(AliasFileTest, TheSessionsFileIsRead)
{
    // The text mixes a comment line, a blank line, carriage returns and spaces around the key and
    // the value. The space inside "/data/zor 2008" belongs to the value and must stay.
    Write("; host aliases\r\n[OTHER]\r\nPATH=/elders\r\n\r\n[zor08]\r\nTYPE=PARADOX\r\n PATH = /data/zor 2008 \r\n");
    const auto described = session_.DescribeAlias("ZOR08");
    ASSERT_TRUE(described);
    // Section names match without regard to case, and the description carries the file's spelling,
    // not the caller's.
    EXPECT_EQ(described->name, "zor08");
    EXPECT_EQ(described->path, "/data/zor 2008");
    // The type follows from the alias having a PATH. The TYPE line in the file says PARADOX and
    // has no say in it.
    EXPECT_EQ(described->type, "SQLITE");
    EXPECT_EQ(Describe("other")->path, "/elders");
}

TEST_F(AliasFileTest, AServerAliasNamesItsConnectionAndWhereItsPasswordIs)
{
    const std::string password = (fs::path(directory_) / "wachtwoord").string();
    // The connection text itself contains "=" and ";", so a line may be split at its first "="
    // only.
    Write("[ZOR08]\nODBC=Driver={PostgreSQL Unicode};Server=db;Database=zor;Uid=adviseur\nPASSWORDFILE=" + password +
          "\n[DSN]\nODBC=DSN=zor08\n");
    const auto described = Describe("ZOR08");
    ASSERT_TRUE(described);
    EXPECT_EQ(described->type, "ODBC");
    EXPECT_EQ(described->path, "");
    EXPECT_EQ(described->connection, "Driver={PostgreSQL Unicode};Server=db;Database=zor;Uid=adviseur");
    // The password file does not exist yet. Describing the alias succeeded all the same, so the
    // file is opened only when the password is asked for, and the error then names it.
    EXPECT_THAT([&] { AliasPassword(*described); }, ::testing::ThrowsMessage<DatabaseError>(HasSubstr(password)));
    // Of this file the password is the first line without the byte order mark and the carriage
    // return. The ";}" stays in it, although both characters have a meaning in a connection text.
    std::ofstream(password, std::ios::binary) << "\xEF\xBB\xBFgeheim;}\r\ntweede regel\n";
    EXPECT_EQ(AliasPassword(*described), "geheim;}");
    EXPECT_EQ(AliasPassword(*Describe("DSN")), "") << "the data source's own settings hold it";
}

// An error text may end up on a screen or in a log, so it names the alias file and leaves the
// password out.
TEST_F(AliasFileTest, APasswordInTheAliasFileIsRefusedWithoutShowingIt)
{
    // Two spellings of the key in different case, one value plain and one in braces: recognising
    // just "PWD=" would let the second through.
    for (const char* line : {"ODBC=Driver={PostgreSQL Unicode};Uid=a;PWD=geheim1", "ODBC=DSN=x;password={geheim1;}"}) {
        Write(std::string("[ZOR08]\n") + line + "\n");
        try {
            Describe("ZOR08");
            FAIL() << line;
        } catch (const DatabaseError& error) {
            EXPECT_THAT(error.what(), HasSubstr(file_));
            EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("geheim1")));
        }
    }
}

// Describing an unknown alias gives an empty result, while asking the session for its connection
// raises an error.
TEST_F(AliasFileTest, AnUnknownAliasOrAnUnreadableFileIsAFailure)
{
    EXPECT_FALSE(Describe("ZOR08")) << "no file";
    // ZOR08 has a section but no PATH, and LEEG has a PATH without a value. Both count as unknown.
    Write("[ZOR08]\nTYPE=PARADOX\n[LEEG]\nPATH=\n");
    EXPECT_FALSE(Describe("ZOR08")) << "no PATH";
    EXPECT_FALSE(Describe("LEEG"));
    // The beginning of a section's name is no match for that section.
    EXPECT_FALSE(Describe("ZOR0"));
    try {
        session_.ForAlias("ZOR08");
        FAIL();
    } catch (const DatabaseError& error) {
        // The message names both the alias and the file, which tells the user where to add it.
        EXPECT_THAT(error.what(), HasSubstr("ZOR08"));
        EXPECT_THAT(error.what(), HasSubstr(file_));
    }
}

TEST_F(AliasFileTest, OnlyARegularFileIsReadWithoutItsByteOrderMarkAndNoneWaits)
{
    using test::Hostile;
    test::HostileFiles files("[ZOR08]\nPATH=/data/zor\n");
    for (const Hostile file : test::AllHostile) {
        const std::string path = files.Path(file);
        // Described, then registered anew; each outcome a path or what was raised.
        const auto outcome = test::ReturnsWithinLimit([path] {
            // The call builds one string, so that a single comparison below covers both the
            // reading and the registering.
            std::string told;
            try {
                const auto described = DescribeAlias(path, "ZOR08");
                told = described ? described->path : "onbekend";
            } catch (const DatabaseError& error) {
                told = error.what();
            }
            // Registering has to keep the aliases already there, so it must read the file first
            // and meets the same refusal as describing does. This part catches the wider Error.
            try {
                RegisterAlias(path, "ANDER", "/ander");
                told += " | " + DescribeAlias(path, "ZOR08")->path + " " + DescribeAlias(path, "ANDER")->path;
            } catch (const Error& error) {
                told += std::string(" | ") + error.what();
            }
            return told;
        });
        const char* refused = test::HostileRefusal(file);
        const std::string refusal = refused ? "Het bestand '" + path + "' " + refused : "";
        // A file that is refused gives its refusal twice, once for each half. One that can be read
        // gives "/data/zor", then after the bar the old alias still in place and the new one
        // beside it.
        EXPECT_EQ(outcome, refused ? refusal + " | " + refusal : "/data/zor | /data/zor /ander")
            << test::HostileName(file);
    }
}

TEST_F(AliasFileTest, RegisteringReplacesTheAliasAndKeepsTheOthers)
{
    // The directory "nieuw" does not exist, so the first registration has to make it.
    const std::string file = (fs::path(directory_) / "nieuw" / "aliases.ini").string();
    RegisterAlias(file, "ZOR08", "/eerst");
    RegisterAlias(file, "ANDER", "/ander");
    RegisterServerAlias(file, "SERVER", "DSN=zor", "/w");
    // The other case of the name replaces ZOR08 and adds no second section, so asking for "ZOR08"
    // gives the new path.
    RegisterAlias(file, "zor08", "/daarna");
    EXPECT_EQ(DescribeAlias(file, "ZOR08")->path, "/daarna");
    EXPECT_EQ(DescribeAlias(file, "ANDER")->path, "/ander");
    EXPECT_EQ(DescribeAlias(file, "SERVER")->connection, "DSN=zor");
    EXPECT_EQ(DescribeAlias(file, "SERVER")->passwordFile, "/w");
    // Registering a directory over a server alias must drop its connection, or the alias would
    // still be described as ODBC.
    RegisterAlias(file, "SERVER", "/map");
    EXPECT_EQ(DescribeAlias(file, "SERVER")->type, "SQLITE");
}

// The open table holds the connection, and the session hands out that same one until the last
// holder lets go. Changing the alias file meanwhile moves nobody to another database halfway.
TEST_F(StoreTest, AnAliasIsReadAgainOnceNoConnectionThroughItIsHeld)
{
    const std::string elsewhere = UniqueDirectory("scholing-elsewhere");
    CreateHouseholdSchema(elsewhere);
    auto lines = ExpenseLines();
    lines->Open();
    RegisterAlias(TestAliasFile(), Alias, elsewhere);
    EXPECT_EQ(TestSession().ForAlias(Alias)->Path(), DatabaseFile()) << "held: the directory it was opened on";
    // The table was the last holder. The next request reads the alias file again and finds the
    // other directory.
    lines->Close();
    EXPECT_EQ(TestSession().ForAlias(Alias)->Path(), (fs::path(elsewhere) / SqliteDatabase::FileName).string());
    // Points the alias back before the directory it names is removed.
    RegisterAlias(TestAliasFile(), Alias, directory_);
    std::error_code ignored;
    fs::remove_all(elsewhere, ignored);
}

TEST_F(StoreTest, TheNetworkControlDirectoryAppliesToConnectionsOpenedAfterwards)
{
    // Declared before the tables that keep a pointer to it, so that it is destroyed after them.
    Session session;
    session.SetAliasFile(TestAliasFile());
    session.SetNetworkControlDirectory("/net/eerst");
    auto first = ExpenseLines();
    first->SetSession(&session);
    first->Open();
    session.SetNetworkControlDirectory("/net/daarna");
    auto second = ExpenseLines();
    second->SetSession(&session);
    // The second table joins the connection the first one opened, so the new setting does not
    // reach it either.
    second->Open();
    EXPECT_EQ(session.ForAlias(Alias)->NetworkControlDirectory(), "/net/eerst") << "an open connection keeps its value";
    first->Close();
    // Both tables have to be closed. With one still open, the reopened table would join the old
    // connection and its old value.
    second->Close();
    second->Open();
    EXPECT_EQ(session.ForAlias(Alias)->NetworkControlDirectory(), "/net/daarna");
    second->Close();
}

}  // namespace

}  // namespace scholing
