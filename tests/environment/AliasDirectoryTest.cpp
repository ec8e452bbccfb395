#include "environment/AliasDirectory.h"

#include <gtest/gtest.h>

#include "environment/Scaffolding.h"

namespace scholing {
namespace {

using test::ScopedEnvironmentVariable;
using test::TemporaryFolder;

TEST(AliasDirectoryTest, TheAliasPathOrEmptyText)
{
    TemporaryFolder folder("aliases");
    ScopedEnvironmentVariable aliases("SCHOLING_ALIASES", folder.File("aliases.ini"));
    EXPECT_EQ(AliasDirectory("ZOR08"), "") << "no alias file yet";

    test::WriteTextFile(folder.File("aliases.ini"),
                        "[ZOR08]\nPATH=" + folder.File("data") + "\n[EMPTY]\nPATH=\n[NOPATH]\nTYPE=SQLITE\n");
    EXPECT_EQ(AliasDirectory("ZOR08"), folder.File("data"));
    EXPECT_EQ(AliasDirectory("zor08"), folder.File("data"));
    EXPECT_EQ(AliasDirectory("ZOR07"), "");
    EXPECT_EQ(AliasDirectory("EMPTY"), "");
    EXPECT_EQ(AliasDirectory("NOPATH"), "");
    EXPECT_EQ(AliasDirectory(""), "");
}

TEST(AliasDirectoryTest, AnUnreadableRegistryGivesEmptyText)
{
    TemporaryFolder folder("aliases");
    // A folder where the file should be: it cannot be read as one.
    ScopedEnvironmentVariable aliases("SCHOLING_ALIASES", folder.Text());
    EXPECT_EQ(AliasDirectory("ZOR08"), "");
}

}  // namespace
}  // namespace scholing
