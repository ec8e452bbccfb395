/*
 * Checks that looking up an alias gives its folder from the session's alias file, and empty text
 * instead of an error whenever there is no folder to give.
 */
#include "environment/AliasDirectory.h"

#include <gtest/gtest.h>

#include "environment/Scaffolding.h"
#include "tablestore/Session.h"

namespace scholing {
namespace {

using test::TemporaryFolder;

TEST(AliasDirectoryTest, TheAliasPathOrEmptyText)
{
    TemporaryFolder folder("aliases");
    Session session;
    session.SetAliasFile(folder.File("aliases.ini"));
    EXPECT_EQ(AliasDirectory(session, "ZOR08"), "") << "no alias file yet";

    // Written after the session was given the name and had already looked in vain: the same
    // session must now find the entries.
    test::WriteTextFile(folder.File("aliases.ini"), "[ZOR08]\nPATH=" + folder.File("data") +
                                                        "\n[EMPTY]\nPATH=\n[NOPATH]\nTYPE=SQLITE\n[SERVER]\nODBC=DSN=zor\n");
    EXPECT_EQ(AliasDirectory(session, "ZOR08"), folder.File("data"));
    // Alias names match whatever their case.
    EXPECT_EQ(AliasDirectory(session, "zor08"), folder.File("data"));
    EXPECT_EQ(AliasDirectory(session, "ZOR07"), "");
    EXPECT_EQ(AliasDirectory(session, "EMPTY"), "");
    EXPECT_EQ(AliasDirectory(session, "NOPATH"), "");
    EXPECT_EQ(AliasDirectory(session, "SERVER"), "") << "a server has no folder";
    EXPECT_EQ(AliasDirectory(session, ""), "");
}

TEST(AliasDirectoryTest, AnUnreadableRegistryGivesEmptyText)
{
    TemporaryFolder folder("aliases");
    // A folder where the file should be: it cannot be read as one.
    Session session;
    // The path exists but is a folder, which differs from the missing file of the test above.
    session.SetAliasFile(folder.Text());
    EXPECT_EQ(AliasDirectory(session, "ZOR08"), "");
}

}  // namespace
}  // namespace scholing
