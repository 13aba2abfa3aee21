// Hostile member files: each case is a Files line whose member no one should give the viewer,
// with what resolving it, the readability test and reading it do written beside it. None may
// crash, hang or read without bound; after each, a good member of the same index reads as always.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/member_path.h"
#include "core/common/path_at.h"
#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"
#include "core/search/find_step.h"
#include "core/viewer/member_lines.h"
#include "tests/core/hostile/hostile_files.h"
#include "tests/core/support/line_vector.h"
#include "tests/core/support/temp_dir.h"

namespace {

using tarnwick::IndexLocation;
using tarnwick::MemberLines;
using tarnwick::ReadMemberLines;
using tarnwick_test::Expect;
using tarnwick_test::kMemberCases;
using tarnwick_test::LineVector;
using tarnwick_test::MemberCase;
using tarnwick_test::TempDir;
using tarnwick_test::Write;

// What became of one Files line.
struct Outcome {
    std::string name;                                  // the member name resolved
    bool readable;                                     // the readability test
    MemberLines read = tarnwick::Failure{"not read"};  // the read, when the test passed
};

Outcome Open(IndexLocation& index, const std::string& filesLine) {
    Outcome outcome;
    index.ResolveMemberPath(filesLine);
    outcome.name = std::string(index.MemberName());
    outcome.readable = index.MemberPassesReadabilityTest();
    if (outcome.readable) outcome.read = ReadMemberLines(index.IndexPath);
    return outcome;
}

class HostileMember : public testing::TestWithParam<MemberCase> {};

TEST_P(HostileMember, isHandledAsWrittenAndTheNextMemberReads) {
    const MemberCase& c = GetParam();
    TempDir top;
    const std::string dir = top.path() + "/index";
    std::filesystem::create_directory(dir);
    Write(dir + "/GOOD.C", "int good;\r\n");
    c.make(dir);
    IndexLocation index;
    index.SetIndexPath(dir + "/Pellicor.ndx");

    // The member limit is half of what may still be used: fixed here, so that it cannot move
    // between making a file just over it and reading that file.
    tarnwick::SetUsableMemoryForTesting(std::size_t{1} << 30);
    bool read = false;
    tarnwick::SetWholeFileReadHookForTesting([&](std::size_t) { read = true; });
    const Outcome outcome = Open(index, c.filesLine);
    tarnwick::SetWholeFileReadHookForTesting({});
    switch (c.expect) {
        case Expect::NotReadable:
            EXPECT_EQ(outcome.name, c.detail);
            EXPECT_FALSE(outcome.readable);
            break;
        case Expect::ReadFails:
            ASSERT_TRUE(outcome.readable);
            EXPECT_FALSE(outcome.read.ok());
            EXPECT_NE(outcome.read.error().find(c.detail), std::string::npos)
                << outcome.read.error();
            EXPECT_NE(outcome.read.error().find(index.IndexPath), std::string::npos);
            EXPECT_FALSE(read);
            break;
        case Expect::Reads:
            EXPECT_EQ(outcome.name, c.detail);
            ASSERT_TRUE(outcome.readable);
            EXPECT_TRUE(outcome.read.ok()) << outcome.read.error();
            EXPECT_EQ(outcome.read.value().size(), 1u);
            break;
    }

    const Outcome good = Open(index, "  GOOD.C      good");
    tarnwick::SetUsableMemoryForTesting(std::nullopt);
    ASSERT_TRUE(good.readable);
    ASSERT_TRUE(good.read.ok());
    EXPECT_EQ(LineVector(good.read.value()), std::vector<std::string>{"int good;"});
}

INSTANTIATE_TEST_SUITE_P(Member, HostileMember, testing::ValuesIn(kMemberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A member that goes between the readability test and the read: the read fails with the
// reason, naming the file; nothing is left half done.
TEST(HostileMemberTiming, aMemberThatVanishesAfterTheTestIsAReadError) {
    TempDir dir;
    IndexLocation index;
    index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    Write(dir.path() + "/GONE.C", "here a moment ago\n");
    index.ResolveMemberPath("  GONE.C      vanishing");
    ASSERT_TRUE(index.MemberPassesReadabilityTest());
    std::filesystem::remove(index.IndexPath);
    const MemberLines read = ReadMemberLines(index.IndexPath);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error().find("No such file or directory"), std::string::npos) << read.error();
    EXPECT_NE(read.error().find(index.IndexPath), std::string::npos) << read.error();
}

// A member its reader may not read. Root reads every file, so under root the case runs in a
// child that has become the unprivileged user "nobody" (65534) for good.
TEST(HostileMemberPermission, aMemberThatMayNotBeReadFailsTheTest) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string path = dir.path() + "/SECRET.C";
    Write(path, "secret\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);

    const auto check = [&]() -> int {
        IndexLocation index;
        index.SetIndexPath(dir.path() + "/Pellicor.ndx");
        index.ResolveMemberPath("  SECRET.C    not for you");
        if (index.MemberPassesReadabilityTest()) return 10;  // must fail the test
        const MemberLines read = ReadMemberLines(index.IndexPath);
        if (read.ok() || read.error().find("Permission denied") == std::string::npos) return 11;
        return 0;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(12);
        ::_exit(check());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: passed the test, 11: read, 12: could not drop root";
}

// A sparse member of a gigabyte whose text is its first line, a NUL after it: the text ends
// at the NUL, so the read stops there and what follows is never held. The read runs in a
// child, whose peak memory is its own: before, the view read and the Find read each held the
// whole gigabyte.
TEST(HostileMemberSize, aSparseGigabyteWithItsTextFirstIsReadOnlyUpToItsNul) {
    TempDir dir;
    const std::string path = dir.path() + "/SPARSE.C";
    Write(path, "int sparse;\n");
    std::filesystem::resize_file(path, std::size_t{1} << 30);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const MemberLines read = ReadMemberLines(path);
        if (!read.ok() || read.value().size() != 1 || read.value()[0] != "int sparse;") ::_exit(10);
        tarnwick::SearchedFile searched;
        if (!searched.Read(path).ok() || searched.Text() != "int sparse;\n") ::_exit(11);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the view read, 11: the Find read";
    struct rusage usage {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "peak kilobytes of the reading child";
}

// Files that are refused without being opened at all: opening a device can act on it (a
// serial line's modem lines drop, a tape rewinds). inotify sees every open of the file, by
// any name, so each of the program's ways to a file is watched.
struct UnopenedCase {
    const char* name;
    // Makes the file at `path`; false when this system does not let the test make it.
    bool (*make)(const std::string& path);
};

const UnopenedCase kUnopenedCases[] = {
    {"fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
    {"fifoBehindASymlink",
     [](const std::string& path) {
         return ::mkfifo((path + ".fifo").c_str(), 0600) == 0 &&
                ::symlink((path + ".fifo").c_str(), path.c_str()) == 0;
     }},
    // A twin of /dev/null of the test's own, so that no one else's opens are seen.
    {"characterDevice",
     [](const std::string& path) {
         return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     }},
};

class HostileUnopened : public testing::TestWithParam<UnopenedCase> {};

TEST_P(HostileUnopened, isRefusedByEveryReadWithoutBeingOpened) {
    TempDir dir;
    const std::string path = dir.path() + "/DEVICE.C";
    if (!GetParam().make(path)) GTEST_SKIP() << "this system does not let the test make it";
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);

    EXPECT_TRUE(tarnwick::PassesReadabilityTest(path));
    const MemberLines member = ReadMemberLines(path);
    EXPECT_FALSE(member.ok());
    EXPECT_NE(member.error().find("it is not a regular file"), std::string::npos) << member.error();
    tarnwick::SearchedFile searched;
    EXPECT_FALSE(searched.Read(path).ok());
    tarnwick::IndexLocation location;
    location.SetIndexPath(path);
    EXPECT_EQ(searched.ReadMember(location).outcome, tarnwick::MemberRead::Failed);
    EXPECT_FALSE(tarnwick::LoadIndexFile(path).loaded());

    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the file was opened";
    EXPECT_EQ(errno, EAGAIN);
    ::close(watch);
}

INSTANTIATE_TEST_SUITE_P(Member, HostileUnopened, testing::ValuesIn(kUnopenedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An index deeper than PATH_MAX, loaded by a relative name from its own directory: its members
// pass the readability test and read as anywhere else (open() and access() alone refuse such
// a path); a missing one still fails the test, and a FIFO there is still refused.
TEST(HostileMemberDepth, theMembersOfAnIndexDeeperThanPathMaxAreTestedAndRead) {
    TempDir top;
    const std::string deep = tarnwick_test::MakeDeepDirectory(top.path(), PATH_MAX + 500);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    {
        const tarnwick::PathAt at(deep + "/Pellicor.ndx");
        ASSERT_EQ(at.error(), 0);
        tarnwick_test::WriteAt(at.directory(), "Pellicor.ndx",
                               "| +++ Deep +++\n| ~~~ Edition 1 ~~~\n|NOTES: Deep.\n\n***\n"
                               "*  Members\n***\n=== Files ===\n===\n"
                               "  GOOD.C      good\n  PIPE.C      a fifo\n");
        tarnwick_test::WriteAt(at.directory(), "GOOD.C", "int good;\r\nint pivot;\n");
        ASSERT_EQ(::mkfifoat(at.directory(), "PIPE.C", 0600), 0);

        const int back = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::fchdir(at.directory()), 0);
        const tarnwick::LoadResult loaded = tarnwick::LoadIndexFile("Pellicor.ndx");
        ASSERT_EQ(::fchdir(back), 0);
        ::close(back);
        ASSERT_TRUE(loaded.loaded()) << loaded.refusalText;
        EXPECT_EQ(loaded.IndexPath, deep + "/Pellicor.ndx");
    }

    IndexLocation index;
    index.SetIndexPath(deep + "/Pellicor.ndx");
    index.ResolveMemberPath("  GOOD.C      good");
    ASSERT_TRUE(index.MemberPassesReadabilityTest());
    const MemberLines good = ReadMemberLines(index.IndexPath);
    ASSERT_TRUE(good.ok()) << good.error();
    EXPECT_EQ(LineVector(good.value()), (std::vector<std::string>{"int good;", "int pivot;"}));
    tarnwick::SearchedFile searched;
    const tarnwick::Done read = searched.Read(index.IndexPath);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(searched.Line(1), "int pivot;");

    index.ResolveMemberPath("  NONE.C      missing");
    EXPECT_FALSE(index.MemberPassesReadabilityTest());
    index.ResolveMemberPath("  PIPE.C      a fifo");
    ASSERT_TRUE(index.MemberPassesReadabilityTest());
    const MemberLines pipe = ReadMemberLines(index.IndexPath);
    EXPECT_FALSE(pipe.ok());
    EXPECT_NE(pipe.error().find("it is not a regular file"), std::string::npos) << pipe.error();

    tarnwick_test::EmptyDirectoryAt(::open(top.path().c_str(), O_RDONLY | O_DIRECTORY));
}

}  // namespace
