// Aliases and the default session.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HostileFiles.h"
#include "base/Errors.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Session.h"
#include "tablestore/StoreFixture.h"

namespace scholing {

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Points SCHOLING_ALIASES at a file of this test's own for its duration.
class AliasFileTest : public ::testing::Test {
protected:
    AliasFileTest() : previous_(std::getenv("SCHOLING_ALIASES") ? std::getenv("SCHOLING_ALIASES") : "")
    {
        SetEnvironment("SCHOLING_ALIASES", file_);
    }
    ~AliasFileTest() override
    {
        SetEnvironment("SCHOLING_ALIASES", previous_);
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    void Write(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }

    std::string previous_;
    std::string directory_ = UniqueDirectory("scholing-aliasfile");
    std::string file_ = (fs::path(directory_) / "aliases.ini").string();
};

TEST_F(AliasFileTest, TheFileNamedByTheEnvironmentIsRead)
{
    EXPECT_EQ(AliasFilePath(), file_);
    Write("; host aliases\r\n[OTHER]\r\nPATH=/elders\r\n\r\n[zor08]\r\nTYPE=PARADOX\r\n PATH = /data/zor 2008 \r\n");
    const auto described = DescribeAlias("ZOR08");
    ASSERT_TRUE(described);
    EXPECT_EQ(described->name, "zor08");
    EXPECT_EQ(described->path, "/data/zor 2008");
    EXPECT_EQ(DescribeAlias("other")->path, "/elders");
}

TEST_F(AliasFileTest, AnUnknownAliasOrAnUnreadableFileIsAFailure)
{
    EXPECT_FALSE(DescribeAlias("ZOR08")) << "no file";
    Write("[ZOR08]\nTYPE=PARADOX\n[LEEG]\nPATH=\n");
    EXPECT_FALSE(DescribeAlias("ZOR08")) << "no PATH";
    EXPECT_FALSE(DescribeAlias("LEEG"));
    EXPECT_FALSE(DescribeAlias("ZOR0"));
    try {
        Database::ForAlias("ZOR08");
        FAIL();
    } catch (const DatabaseError& error) {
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
        SetEnvironment("SCHOLING_ALIASES", path);
        // Described, then registered anew; each outcome a path or what was raised.
        const auto outcome = test::ReturnsWithinLimit([] {
            std::string told;
            try {
                const auto described = DescribeAlias("ZOR08");
                told = described ? described->path : "onbekend";
            } catch (const DatabaseError& error) {
                told = error.what();
            }
            try {
                RegisterAlias("ANDER", "/ander");
                told += " | " + DescribeAlias("ZOR08")->path + " " + DescribeAlias("ANDER")->path;
            } catch (const Error& error) {
                told += std::string(" | ") + error.what();
            }
            return told;
        });
        const char* refused = test::HostileRefusal(file);
        const std::string refusal = refused ? "Het bestand '" + path + "' " + refused : "";
        EXPECT_EQ(outcome, refused ? refusal + " | " + refusal : "/data/zor | /data/zor /ander")
            << test::HostileName(file);
    }
}

TEST_F(AliasFileTest, RegisteringReplacesTheAliasAndKeepsTheOthers)
{
    SetEnvironment("SCHOLING_ALIASES", (fs::path(directory_) / "nieuw" / "aliases.ini").string());
    RegisterAlias("ZOR08", "/eerst");
    RegisterAlias("ANDER", "/ander");
    RegisterAlias("zor08", "/daarna");
    EXPECT_EQ(DescribeAlias("ZOR08")->path, "/daarna");
    EXPECT_EQ(DescribeAlias("ANDER")->path, "/ander");
}

TEST_F(StoreTest, AnAliasIsReadAgainOnceNoConnectionThroughItIsHeld)
{
    const std::string elsewhere = UniqueDirectory("scholing-elsewhere");
    CreateHouseholdSchema(elsewhere);
    auto lines = ExpenseLines();
    lines->Open();
    RegisterAlias(Alias, elsewhere);
    EXPECT_EQ(Database::ForAlias(Alias)->Path(), DatabaseFile()) << "held: the directory it was opened on";
    lines->Close();
    EXPECT_EQ(Database::ForAlias(Alias)->Path(), (fs::path(elsewhere) / Database::FileName).string());
    RegisterAlias(Alias, directory_);
    std::error_code ignored;
    fs::remove_all(elsewhere, ignored);
}

TEST_F(StoreTest, TheNetworkControlDirectoryAppliesToConnectionsOpenedAfterwards)
{
    Session session;
    session.SetNetworkControlDirectory("/net/eerst");
    auto first = ExpenseLines();
    first->SetSession(&session);
    first->Open();
    session.SetNetworkControlDirectory("/net/daarna");
    auto second = ExpenseLines();
    second->SetSession(&session);
    second->Open();
    EXPECT_EQ(Database::ForAlias(Alias)->NetworkControlDirectory(), "/net/eerst") << "an open connection keeps its value";
    first->Close();
    second->Close();
    second->Open();
    EXPECT_EQ(Database::ForAlias(Alias)->NetworkControlDirectory(), "/net/daarna");
    second->Close();
}

}  // namespace

}  // namespace scholing
