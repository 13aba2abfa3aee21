// Hostile member files: each case is a Files line whose member no one should give the viewer,
// with what resolving it, the readability test and reading it do written beside it. None may
// crash, hang or read without bound; after each, a good member of the same index reads as always.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/catalogue/member_path.h"
#include "core/common/whole_file.h"
#include "core/test_entry_points.h"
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
    std::string name;  // the member name resolved
    bool readable;     // the readability test
    MemberLines read;  // the read, when the test passed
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
            EXPECT_FALSE(outcome.read.ok);
            EXPECT_NE(outcome.read.error.find(c.detail), std::string::npos) << outcome.read.error;
            EXPECT_NE(outcome.read.error.find(index.IndexPath), std::string::npos);
            EXPECT_FALSE(read);
            break;
        case Expect::Reads:
            EXPECT_EQ(outcome.name, c.detail);
            ASSERT_TRUE(outcome.readable);
            EXPECT_TRUE(outcome.read.ok) << outcome.read.error;
            EXPECT_EQ(outcome.read.lines.size(), 1u);
            break;
    }

    const Outcome good = Open(index, "  GOOD.C      good");
    ASSERT_TRUE(good.readable);
    ASSERT_TRUE(good.read.ok);
    EXPECT_EQ(LineVector(good.read.lines), std::vector<std::string>{"int good;"});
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
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("No such file or directory"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(index.IndexPath), std::string::npos) << read.error;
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
        if (read.ok || read.error.find("Permission denied") == std::string::npos) return 11;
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

}  // namespace
