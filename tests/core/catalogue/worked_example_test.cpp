/*
 * Runs one sample index through the loader, the dump printer and the member path code, and
 * compares the dump with a stored one. Loading from a file and loading from bytes must give the
 * same catalogue, but bytes carry no index path. The path in the result of a file load then feeds
 * an IndexLocation, which turns lines of the Files list into member paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/member_path.h"
#include "core/cli/catalogue_dump.h"
#include "tests/core/support/data_file.h"

namespace tarnwick {
namespace {

// The trailing slash lets file names be appended directly and makes the size of this string the
// offset at which a file name begins.
const std::string DataDir = tarnwick_test::DataFile("catalogue/");

using tarnwick_test::ReadFileBytes;

TEST(WorkedExample, loadsTheListsAndTablesOfTheDump) {
    const LoadResult result = LoadIndexFile(DataDir + "worked_example.ndx");
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    EXPECT_EQ(FormatCatalogueDump(*result.catalogue),
              ReadFileBytes(DataDir + "worked_example.dump"));
    EXPECT_FALSE(result.refusal.has_value());
}

TEST(WorkedExample, bytesLoadTheSameAsTheFile) {
    const LoadResult fromBytes = LoadIndexBytes(ReadFileBytes(DataDir + "worked_example.ndx"));
    ASSERT_TRUE(fromBytes.loaded());
    EXPECT_EQ(FormatCatalogueDump(*fromBytes.catalogue),
              ReadFileBytes(DataDir + "worked_example.dump"));
    EXPECT_TRUE(fromBytes.IndexPath.empty());
}

TEST(WorkedExample, membersResolveInTheIndexDirectory) {
    const LoadResult result = LoadIndexFile(DataDir + "worked_example.ndx");
    ASSERT_TRUE(result.loaded());
    EXPECT_EQ(result.IndexPath, DataDir + "worked_example.ndx");

    IndexLocation location;
    location.SetIndexPath(result.IndexPath);
    EXPECT_EQ(location.IndexNamePart, DataDir.size());
    EXPECT_EQ(location.MemberName(), "worked_example.ndx");

    const TextLines& files = result.catalogue->Files;
    location.ResolveMemberPath(files[1]);
    EXPECT_EQ(location.IndexPath, DataDir + "MERGE.C");
    EXPECT_EQ(location.MemberName(), "MERGE.C");

    // The line of asterisks names twelve asterisks, which is not there.
    location.ResolveMemberPath(files[3]);
    EXPECT_EQ(location.MemberName(), "************");
    EXPECT_FALSE(location.MemberPassesReadabilityTest());
}

}  // namespace
}  // namespace tarnwick
