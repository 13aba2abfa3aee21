/*
 * Checks how an index path is made absolute and how a member's file path is derived from it.
 * FullPath works on the text alone, and the current directory matters only to relative paths.
 * IndexLocation keeps one path string and the offset IndexNamePart at which its name begins:
 * SetIndexPath sets both, and ResolveMemberPath then replaces what stands after the offset with
 * the name field of a Files line. Some tests change the working directory of the whole process and
 * do not change it back, so a test that uses relative paths must enter its own directory first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/catalogue/member_path.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

std::string CurrentDirectory() {
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
}

using tarnwick_test::TempDir;

struct FullPathCase {
    const char* path;
    const char* expected;  // "~" stands for the current directory /work/x/y below
};

class FullPathCases : public testing::TestWithParam<FullPathCase> {};

TEST_P(FullPathCases, foldsThePathLexically) {
    TempDir dir;
    const std::string base = dir.path() + "/x/y";
    std::filesystem::create_directories(base);
    ASSERT_EQ(::chdir(base.c_str()), 0);
    // getcwd gives the path with symbolic links resolved, which may differ from base, so the
    // expected paths are built on this name and not on base.
    const std::string cwd = CurrentDirectory();  // as the system names it

    std::string expected = GetParam().expected;
    if (expected.starts_with("~")) expected = cwd + expected.substr(1);
    // A caret stands for the parent of the current directory: with /work/x/y, "^/a.ndx" becomes
    // /work/x/a.ndx.
    if (expected.starts_with("^")) expected = cwd.substr(0, cwd.rfind('/')) + expected.substr(1);
    EXPECT_EQ(FullPath(GetParam().path).value(), expected);
}

// Going above the root stays at the root, so /a/../../b.ndx gives /b.ndx. A backslash is an
// ordinary character of a name and separates nothing.
INSTANTIATE_TEST_SUITE_P(
    FullPath, FullPathCases,
    testing::Values(FullPathCase{"a.ndx", "~/a.ndx"}, FullPathCase{"../a.ndx", "^/a.ndx"},
                    FullPathCase{"./a/./b.ndx", "~/a/b.ndx"}, FullPathCase{".", "~"},
                    FullPathCase{"a//b///c.ndx", "~/a/b/c.ndx"}, FullPathCase{"//a//b/", "/a/b"},
                    FullPathCase{"/a/../../b.ndx", "/b.ndx"}, FullPathCase{"/..", "/"},
                    FullPathCase{"a\\b.ndx", "~/a\\b.ndx"}));

// Folding the text drops link together with the ".." after it and leaves x.ndx in the temporary
// directory; following the link into /usr/share first would give /usr/x.ndx.
TEST(FullPath, doesNotResolveSymbolicLinks) {
    TempDir dir;
    const std::string link = dir.path() + "/link";
    std::filesystem::create_directory_symlink("/usr/share", link);
    EXPECT_EQ(FullPath(link + "/../x.ndx").value(), dir.path() + "/x.ndx");
    EXPECT_EQ(FullPath(link + "/x.ndx").value(), link + "/x.ndx");
}

// Each name of 300 characters is longer than the 255 bytes that common file systems allow, so the
// result cannot come from looking the path up on disk.
TEST(FullPath, hasNoLengthLimit) {
    const std::string longPath = "/" + std::string(300, 'n') + "/" + std::string(300, 'm');
    EXPECT_EQ(FullPath(longPath + "/./").value(), longPath);
}

TEST(FullPath, isAbsentWhenTheCurrentDirectoryIsGone) {
    TempDir dir;
    const std::string gone = dir.path() + "/gone";
    std::filesystem::create_directory(gone);
    // The directory must be entered before it is removed: the process then stands in a directory
    // that no longer has a path, and getcwd fails.
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    std::filesystem::remove(gone);
    const Result<std::string> relative = FullPath("a.ndx");
    EXPECT_FALSE(relative.ok());
    EXPECT_EQ(relative.error(),
              "Cannot form the full path of \"a.ndx\": the current directory cannot be read");
    EXPECT_EQ(FullPath("/abs/a.ndx").value(), "/abs/a.ndx");  // needs no current directory
}

TEST(IndexLocation, namePartFollowsTheLastSlashOnly) {
    IndexLocation location;
    EXPECT_EQ(location.IndexNamePart, 0u);
    location.SetIndexPath("/data/co\\de/sample.ndx");
    EXPECT_EQ(location.MemberName(), "sample.ndx");
    location.SetIndexPath("/data/code\\sample.ndx");  // a backslash is a name character here
    EXPECT_EQ(location.MemberName(), "code\\sample.ndx");
    location.SetIndexPath("sample.ndx");
    EXPECT_EQ(location.IndexNamePart, 0u);
}

struct ResolveCase {
    const char* name;
    std::string line;
    std::string member;
};

class ResolveMemberPathCases : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveMemberPathCases, writesTheNameAfterTheIndexDirectory) {
    IndexLocation location;
    location.SetIndexPath("/data/code/sample.ndx");
    // A longer name, AVERYLONGNAM, is resolved first, so a case fails if any of it is left behind
    // a shorter one such as AB.
    location.ResolveMemberPath("+ AVERYLONGNAM.C  an earlier member");
    location.ResolveMemberPath(GetParam().line);
    EXPECT_EQ(location.MemberName(), GetParam().member);
    EXPECT_EQ(location.IndexPath, "/data/code/" + GetParam().member);
    EXPECT_EQ(location.IndexNamePart, 11u);
}

// The name field is columns 3 to 14, so "  ABCDEFGHIJKLdescription" gives ABCDEFGHIJKL. The space
// in "MY FILE.C" ends the name, but " LEADING.C" keeps its first space and a field of 12 blanks
// stays whole. The explicit length 12 in the last case keeps the bytes after the NUL, which a
// plain literal would lose.
INSTANTIATE_TEST_SUITE_P(
    ResolveMemberPath, ResolveMemberPathCases,
    testing::Values(ResolveCase{"nameEndsAtASpace", "+ QSORT3.C    Three-way", "QSORT3.C"},
                    ResolveCase{"twelveCharactersAreTakenWhole", "  ABCDEFGHIJKLdescription",
                                "ABCDEFGHIJKL"},
                    ResolveCase{"spaceInsideKeepsWhatStandsBefore", "- MY FILE.C   x", "MY"},
                    ResolveCase{"leadingSpaceStays", "-  LEADING.C  x", " LEADING.C"},
                    ResolveCase{"shortLineGivesAShortName", "+ AB", "AB"},
                    ResolveCase{"lineEndingAtTheNameField", "+ ", ""},
                    ResolveCase{"emptyLine", "", ""},
                    ResolveCase{"blankNameFieldIsNotCut", "+             desc", "            "},
                    ResolveCase{"nulEndsTheName", std::string("+ AB\0CD.C  x", 12), "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexLocation, beforeAnyLoadTheNameIsTheWholePath) {
    IndexLocation location;
    location.ResolveMemberPath("+ QSORT3.C    x");
    EXPECT_EQ(location.IndexPath, "QSORT3.C");
    EXPECT_EQ(location.MemberName(), "QSORT3.C");
}

struct ReadableCase {
    const char* name;
    const char* line;
    bool readable;
};

class MemberReadability : public testing::TestWithParam<ReadableCase> {};

// SUB/FILE.C is really created, so its refusal shows that the name is turned down and not merely
// missed. The same goes for "." and "..", which exist as directories and would pass the plain
// PassesReadabilityTest.
TEST_P(MemberReadability, isConfinedToTheIndexDirectory) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() + "/SUB");
    std::ofstream(dir.path() + "/MEMBER.C") << "x\n";
    std::ofstream(dir.path() + "/SUB/FILE.C") << "x\n";

    IndexLocation location;
    location.SetIndexPath(dir.path() + "/index.ndx");
    location.ResolveMemberPath(GetParam().line);
    EXPECT_EQ(location.MemberPassesReadabilityTest(), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    IndexLocation, MemberReadability,
    testing::Values(ReadableCase{"presentMember", "+ MEMBER.C    x", true},
                    ReadableCase{"missingMember", "+ MISSING.C   x", false},
                    ReadableCase{"leadingSpaceIsNotFound", "+  MEMBER.C   x", false},
                    ReadableCase{"subdirectoryPathIsRefused", "+ SUB/FILE.C  x", false},
                    ReadableCase{"absolutePathIsRefused", "+ /etc/hosts  x", false},
                    ReadableCase{"dotIsRefused", "+ .           x", false},
                    ReadableCase{"dotDotIsRefused", "+ ..          x", false},
                    ReadableCase{"emptyNameIsRefused", "+ ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PassesReadabilityTest, holdsForWhatExists) {
    TempDir dir;
    std::ofstream(dir.path() + "/present") << "x\n";
    EXPECT_TRUE(PassesReadabilityTest(dir.path() + "/present"));
    EXPECT_TRUE(PassesReadabilityTest(dir.path()));  // a directory passes, as the system's does
    EXPECT_FALSE(PassesReadabilityTest(dir.path() + "/absent"));
    EXPECT_FALSE(PassesReadabilityTest(""));
}

}  // namespace
}  // namespace tarnwick
