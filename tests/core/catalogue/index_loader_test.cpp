/*
 * Runs LoadIndexFile on real files and checks what a caller gets back: a catalogue with the path
 * its members are found from, or a refusal text that says why there is none. Indexes with known
 * contents come from the data directory, while missing, unreadable or oversized ones are set up in
 * a TempDir. The current directory and the two test hooks belong to the whole process, so a test
 * that sets a hook resets it before checking the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/member_path.h"
#include "core/common/large_buffer.h"
#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"
#include "tests/core/support/data_file.h"
#include "tests/core/support/same_catalogue.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

const std::string DataDir = tarnwick_test::DataFile("catalogue/");

using tarnwick_test::ExpectSameCatalogue;
using tarnwick_test::TempDir;

TEST(LoadIndexFile, crLfAndCtrlZCopiesGiveTheWorkedExampleLists) {
    const LoadResult plain = LoadIndexFile(DataDir + "worked_example.ndx");
    // The plain copy is the reference for both others, so the test stops here if it has no
    // catalogue to compare with.
    ASSERT_TRUE(plain.loaded());
    for (const char* name : {"worked_example_crlf.ndx", "worked_example_ctrl_z.ndx"}) {
        SCOPED_TRACE(name);
        const LoadResult other = LoadIndexFile(DataDir + name);
        ASSERT_TRUE(other.loaded()) << other.refusalText;
        ExpectSameCatalogue(*other.catalogue, *plain.catalogue);
    }
}

TEST(LoadIndexFile, refusesAnIncompleteIndexAtTheReadThatMetTheEnd) {
    const LoadResult result = LoadIndexFile(DataDir + "ends_inside_group_block.ndx");
    EXPECT_FALSE(result.loaded());
    // An index that was read but is malformed carries a refusal value; a file that could not be
    // read leaves it empty and gives only the text (see LoadIndexUnreadable).
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_EQ(result.refusalText, "file ends at line 26: inside a group header block");
    EXPECT_TRUE(result.IndexPath.empty());
}

struct UnreadableCase {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and get the directory as
    // their argument.
    std::string (*make)(const TempDir&);  // returns the path to load
    const char* reason;
};

class LoadIndexUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(LoadIndexUnreadable, refusesWithAMessageNamingTheFile) {
    TempDir dir;
    // With an empty directory path the cases would work at the root, "/none.ndx" for one.
    ASSERT_FALSE(dir.path().empty());
    const std::string path = GetParam().make(dir);
    const LoadResult result = LoadIndexFile(path);  // a FIFO must not block here
    EXPECT_FALSE(result.loaded());
    EXPECT_FALSE(result.refusal.has_value());
    EXPECT_TRUE(result.IndexPath.empty());
    // The path is quoted exactly as it was passed in, even when empty: that case expects Cannot
    // read file "": no file name was given.
    EXPECT_EQ(result.refusalText, "Cannot read file \"" + path + "\": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    LoadIndexFile, LoadIndexUnreadable,
    testing::Values(
        UnreadableCase{"missingFile", [](const TempDir& d) { return d.path() + "/none.ndx"; },
                       "No such file or directory"},
        UnreadableCase{"directory", [](const TempDir& d) { return d.path(); }, "it is a directory"},
        UnreadableCase{"fifo",
                       [](const TempDir& d) {
                           const std::string path = d.path() + "/fifo.ndx";
                           // If the FIFO cannot be made, the empty path brings the wrong reason,
                           // so the case fails instead of passing untested.
                           return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
                       },
                       "it is not a regular file"},
        UnreadableCase{"emptyPath", [](const TempDir&) { return std::string(); },
                       "no file name was given"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadIndexFile, relativePathIsPlacedByTheCurrentDirectoryAtLoadTime) {
    ASSERT_EQ(::chdir((DataDir + "..").c_str()), 0);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);

    // Folding drops "./", cancels "catalogue/.." and joins the double slash, which leaves
    // catalogue/worked_example.ndx under the current directory.
    const LoadResult result = LoadIndexFile("./catalogue/../catalogue//worked_example.ndx");
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    EXPECT_EQ(result.IndexPath, std::string(cwd) + "/catalogue/worked_example.ndx");

    // Moving away afterwards does not move the members.
    IndexLocation location;
    location.SetIndexPath(result.IndexPath);
    ASSERT_EQ(::chdir("/"), 0);
    // Resolving replaces the location's IndexPath with the member's own path, in the directory of
    // the index.
    location.ResolveMemberPath(result.catalogue->Files[0]);
    EXPECT_EQ(location.IndexPath, std::string(cwd) + "/catalogue/QSORT3.C");
}

// "link/../x.ndx" opens x.ndx beside the link's target, not beside the link: the members must
// be looked for where the index really is, even where a same-named index stands beside the link.
TEST(LoadIndexFile, symlinkBeforeDotDotPlacesTheIndexWhereItWasRead) {
    TempDir dir;
    // The link leads to real/sub, so the system reads link/../x.ndx as real/x.ndx, while folding
    // the text alone would give x.ndx in the temporary directory. Both files exist and load, so
    // only the resulting path tells them apart.
    const std::string real = dir.path() + "/real";
    ASSERT_TRUE(std::filesystem::create_directories(real + "/sub"));
    std::filesystem::copy_file(DataDir + "worked_example.ndx", real + "/x.ndx");
    std::filesystem::copy_file(DataDir + "worked_example.ndx", dir.path() + "/x.ndx");
    std::filesystem::create_directory_symlink(real + "/sub", dir.path() + "/link");

    const LoadResult result = LoadIndexFile(dir.path() + "/link/../x.ndx");
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    // The expected path is canonical too, since the temporary directory may itself be reached
    // through a symlink.
    EXPECT_EQ(result.IndexPath, std::filesystem::canonical(real).string() + "/x.ndx");

    // Without a symlink in the way the path stays as it was folded, symlinks unresolved.
    EXPECT_EQ(LoadIndexFile(dir.path() + "/real/sub/../x.ndx").IndexPath, real + "/x.ndx");
}

// An index is read whole before its first line is looked at: one past the limit is refused
// without a byte of it read (the file is sparse, so this costs nothing).
TEST(LoadIndexFile, anIndexPastItsMemoryLimitIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string path = dir.path() + "/Huge.ndx";
    // Creates the empty file first, because resize_file works only on one that exists.
    std::ofstream(path).flush();
    std::filesystem::resize_file(path, IndexMemoryLimit());
    bool read = false;
    SetWholeFileReadHookForTesting([&](std::size_t) { read = true; });
    const LoadResult result = LoadIndexFile(path);
    // The hook refers to the local `read`, so it must be gone before this test returns.
    SetWholeFileReadHookForTesting({});
    EXPECT_FALSE(read);
    EXPECT_FALSE(result.loaded());
    EXPECT_EQ(result.refusalText, TooLargeError(path));
}

TEST(LoadIndexFile, anAllocationFailureAnywhereInTheLoadIsTooLargeNotACrash) {
    const std::string path = tarnwick_test::DataFile("catalogue/worked_example.ndx");
    std::size_t allowed = 0;
    // Lets 0, 1, 2... allocations succeed until the load goes through; `allowed` then tells how
    // many it needed. Each smaller number must give the too-large refusal.
    for (;; ++allowed) {
        FailAllocationsAfterForTesting(allowed);
        const LoadResult result = LoadIndexFile(path);
        // The largest size_t in effect lifts the limit, and does so before the checks, so that a
        // failed assertion cannot leave it on for later tests.
        FailAllocationsAfterForTesting(static_cast<std::size_t>(-1));
        if (result.loaded()) break;
        EXPECT_EQ(result.refusalText, TooLargeError(path)) << allowed;
        // Keeps the loop finite if the load never succeeds: a refusal with 10 allocations allowed
        // ends the test.
        ASSERT_LT(allowed, 10u);
    }
    EXPECT_GE(allowed, 2u);  // the file's block and the Files table at least
}

}  // namespace
}  // namespace tarnwick
