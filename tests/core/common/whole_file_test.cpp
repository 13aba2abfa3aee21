#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

using tarnwick_test::TempDir;

TEST(ReadWholeFile, readsARegularFileByteForByte) {
    TempDir dir;
    const std::string bytes("a\r\nb\0c\x1A\xFF", 8);
    std::ofstream(dir.path() + "/f", std::ios::binary) << bytes;
    const Result<std::string> file = ReadWholeFile(dir.path() + "/f");
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file.value(), bytes);
}

TEST(ReadWholeFile, readsAnEmptyFile) {
    TempDir dir;
    std::ofstream(dir.path() + "/empty");
    const Result<std::string> file = ReadWholeFile(dir.path() + "/empty");
    EXPECT_TRUE(file.ok());
    EXPECT_TRUE(file.value().empty());
}

struct RefusedCase {
    const char* name;
    std::string (*make)(const TempDir&);
    const char* reason;
};

class ReadWholeFileRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(ReadWholeFileRefuses, withAnErrorNamingTheFile) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    const Result<std::string> file = ReadWholeFile(path);  // a FIFO without a writer must not block
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.error(), "Cannot read file \"" + path + "\": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    ReadWholeFile, ReadWholeFileRefuses,
    testing::Values(
        RefusedCase{"missingFile", [](const TempDir& d) { return d.path() + "/absent"; },
                    "No such file or directory"},
        RefusedCase{"directory", [](const TempDir& d) { return d.path(); }, "it is a directory"},
        RefusedCase{"fifo",
                    [](const TempDir& d) {
                        const std::string path = d.path() + "/fifo";
                        return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
                    },
                    "it is not a regular file"},
        RefusedCase{"characterDevice", [](const TempDir&) { return std::string("/dev/zero"); },
                    "it is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937_64 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    for (std::size_t i = size / 8 * 8; i < size; ++i) bytes[i] = static_cast<char>(random());
    return bytes;
}

std::string PlainRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sizes on both sides of the threaded read's threshold, and of its slices' huge-page steps.
TEST(ReadWholeFile, agreesWithAPlainReadBelowAndAboveTheThreadThreshold) {
    TempDir dir;
    const std::string path = dir.path() + "/f";
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{65537}, kThreadedReadFrom - 1, kThreadedReadFrom,
          kThreadedReadFrom + 1, kThreadedReadFrom + (std::size_t{2} << 20) + 4093}) {
        Write(path, RandomBytes(size, static_cast<unsigned>(size)));
        const Result<std::string> file = ReadWholeFile(path);
        ASSERT_TRUE(file.ok()) << file.error();
        ASSERT_EQ(file.value().size(), size);
        EXPECT_TRUE(file.value() == PlainRead(path)) << size;
    }
}

// The file changes between fstat and the read: what the file holds when it is read is what
// comes back, cut where it ends, whichever of the threaded slices that is in.
TEST(ReadWholeFile, aFileThatShrinksOrGrowsWhileReadGivesWhatItHoldsThen) {
    TempDir dir;
    const std::string path = dir.path() + "/f";
    const std::size_t big = kThreadedReadFrom + (std::size_t{3} << 20);
    struct Case {
        std::size_t size;  // at fstat
        std::size_t then;  // when read
    };
    const Case cases[] = {
        {big, big / 2 + 12345},  // shrinks into a middle slice
        {big, big / 4},          // to a slice boundary or near one
        {big, 0},                // to nothing
        {big, big - 1},          // loses its last byte
        {big, big + 70000},      // grows past what fstat said
        {1000, 10},              // small files take the plain read
        {1000, 300000},
    };
    for (const Case& c : cases) {
        const std::string before = RandomBytes(std::max(c.size, c.then), 99);
        Write(path, before.substr(0, c.size));
        SetWholeFileReadHookForTesting([&](std::size_t size) {
            EXPECT_EQ(size, c.size);
            if (c.then < c.size)
                std::filesystem::resize_file(path, c.then);
            else
                std::ofstream(path, std::ios::binary | std::ios::app) << before.substr(c.size);
        });
        const Result<std::string> file = ReadWholeFile(path);
        SetWholeFileReadHookForTesting({});
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_EQ(file.value().size(), c.then) << c.size << " -> " << c.then;
        EXPECT_TRUE(file.value() == before.substr(0, c.then)) << c.size << " -> " << c.then;
    }
}

// The limit holds for what the file holds when it is read, not only for what fstat said: a
// file that grows past it between the two is refused, the block left empty.
TEST(ReadWholeFile, aFileThatGrowsPastTheLimitWhileReadIsTooLarge) {
    TempDir dir;
    const std::string path = dir.path() + "/f";
    const std::size_t big = kThreadedReadFrom + 4093;
    struct Case {
        std::size_t size;   // at fstat
        std::size_t then;   // when read
        std::size_t limit;  // the caller's
        bool refused;
    };
    const Case cases[] = {
        {10, 200'010, 1000, true},              // several growths of the buffer past the limit
        {10, 60'000, 1000, true},               // past the limit within the buffer's first growth
        {10, 1000, 1000, true},                 // to the limit itself, which fstat would refuse
        {10, 999, 1000, false},                 // still below it
        {big, big + 70'000, big + 1000, true},  // the threaded read, then the rest
        {big, big + 999, big + 1000, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = RandomBytes(c.then, 7);
        Write(path, bytes.substr(0, c.size));
        SetWholeFileReadHookForTesting([&](std::size_t) {
            std::ofstream(path, std::ios::binary | std::ios::app) << bytes.substr(c.size);
        });
        ByteBlock block;
        const Done read = ReadWholeFileBlock(path, block, c.limit);
        SetWholeFileReadHookForTesting({});
        const std::string what = std::to_string(c.size) + " -> " + std::to_string(c.then);
        if (c.refused) {
            EXPECT_FALSE(read.ok()) << what;
            EXPECT_EQ(read.error(), TooLargeError(path)) << what;
            EXPECT_EQ(block.size(), 0u) << what;
        } else {
            ASSERT_TRUE(read.ok()) << what << ": " << read.error();
            EXPECT_TRUE(std::string_view(block.data(), block.size()) == bytes) << what;
        }
    }
}

TEST(ReadWholeFile, aFileAboveTheLimitIsTooLargeBeforeAnyOfItIsRead) {
    TempDir dir;
    const std::string path = dir.path() + "/f";
    Write(path, std::string(4096, 'x'));
    ByteBlock block;
    bool read = false;
    SetWholeFileReadHookForTesting([&](std::size_t) { read = true; });
    const Done refused = ReadWholeFileBlock(path, block, 4096);
    EXPECT_FALSE(refused.ok());
    SetWholeFileReadHookForTesting({});
    EXPECT_FALSE(read);
    EXPECT_EQ(refused.error(), TooLargeError(path));
    EXPECT_EQ(refused.error(),
              "Cannot read file \"" + path + "\": it is too large to hold in memory");
    EXPECT_TRUE(ReadWholeFileBlock(path, block, 4097).ok());
    EXPECT_EQ(block.size(), 4096u);
}

TEST(ReadWholeFile, anAllocationThatFailsIsTooLargeNotACrash) {
    TempDir dir;
    const std::string path = dir.path() + "/f";
    Write(path, RandomBytes(kThreadedReadFrom + 5, 3));
    FailAllocationsAfterForTesting(0);
    const Result<std::string> file = ReadWholeFile(path);
    FailAllocationsAfterForTesting(static_cast<std::size_t>(-1));
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.error(), TooLargeError(path));
}

// One buffer for many files: each read replaces the content, larger or smaller.
TEST(ReadWholeFileInto, reusesOneBufferForFilesOfAnySize) {
    TempDir dir;
    FileBuffer buffer;
    for (const std::size_t size : {std::size_t{100}, kThreadedReadFrom + 100, std::size_t{7},
                                   std::size_t{0}, kThreadedReadFrom * 2}) {
        const std::string path = dir.path() + "/f" + std::to_string(size);
        // No NUL: a member's read ends at its first one, and the whole file is to be read.
        std::string bytes = RandomBytes(size, static_cast<unsigned>(size) + 1);
        std::replace(bytes.begin(), bytes.end(), '\0', '\1');
        Write(path, bytes);
        const Done read = ReadWholeFileInto(path, buffer);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_TRUE(buffer.view() == PlainRead(path)) << size;
    }
    const Done refused = ReadWholeFileInto(dir.path(), buffer);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(refused.error(), "Cannot read file \"" + dir.path() + "\": it is a directory");
}

// A stop given to a large member's read abandons it between its pieces: Stop in the middle of
// a member of a GB need not wait for the whole read.
TEST(ReadMemberInto, aLargeMembersReadIsAbandonedOnceStopIsSet) {
    TempDir dir;
    Write(dir.path() + "/BIG.C", std::string(kThreadedReadFrom + 4096, 'a'));
    const std::string path = dir.path() + "/BIG.C";
    FileBuffer buffer;
    std::atomic<bool> stop{false};
    EXPECT_EQ(ReadMemberInto(kNoDirectory, "BIG.C", path, buffer, nullptr, &stop).outcome,
              MemberRead::Read);
    EXPECT_EQ(buffer.size(), kThreadedReadFrom + 4096);
    stop = true;
    const MemberReadResult stopped =
        ReadMemberInto(kNoDirectory, "BIG.C", path, buffer, nullptr, &stop);
    EXPECT_EQ(stopped.outcome, MemberRead::Failed);
    EXPECT_EQ(stopped.error, "");
    EXPECT_EQ(buffer.size(), 0u);
}

// The pass's read: the readability test's verdict and the read's in one, by a directory
// descriptor and a name or by the path, as the test and ReadWholeFileInto give them apart.
TEST(ReadMemberInto, tellsReadFromUnreadableFromFailed) {
    TempDir dir;
    Write(dir.path() + "/TEXT.C", std::string("ab\ncd\0ef", 8));
    Write(dir.path() + "/EMPTY.C", "");
    Write(dir.path() + "/CLOSED.C", "x");
    ::chmod((dir.path() + "/CLOSED.C").c_str(), 0);
    const bool closedReadable = ::access((dir.path() + "/CLOSED.C").c_str(), R_OK) == 0;  // root
    std::filesystem::create_directory(dir.path() + "/DIR.C");
    ASSERT_EQ(::mkfifo((dir.path() + "/PIPE.C").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.path() + "/NOWHERE", dir.path() + "/LINK.C");
    struct Case {
        const char* name;
        MemberRead read;
        const char* content;  // or the reason of the failure
    };
    const Case cases[] = {
        {"TEXT.C", MemberRead::Read, "ab\ncd"},
        {"EMPTY.C", MemberRead::Read, ""},
        {"CLOSED.C", closedReadable ? MemberRead::Read : MemberRead::Unreadable,
         closedReadable ? "x" : ""},
        {"MISSING.C", MemberRead::Unreadable, nullptr},
        {"LINK.C", MemberRead::Unreadable, nullptr},
        {"DIR.C", MemberRead::Failed, "it is a directory"},
        {"PIPE.C", MemberRead::Failed, "it is not a regular file"},
    };
    const int directory = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    FileBuffer buffer;
    for (const int at : {directory, kNoDirectory}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (at == kNoDirectory ? " by path" : " by name"));
            const std::string path = dir.path() + "/" + c.name;
            buffer.Assign("left over");
            const MemberReadResult read = ReadMemberInto(at, c.name, path, buffer);
            EXPECT_EQ(read.outcome, c.read);
            if (c.read == MemberRead::Failed) {
                EXPECT_EQ(read.error, "Cannot read file \"" + path + "\": " + c.content);
                EXPECT_EQ(buffer.size(), 0u);
            } else if (c.read == MemberRead::Unreadable) {
                // A search passes over it and keeps what the buffer held.
                EXPECT_EQ(buffer.view(), "left over");
            } else {
                EXPECT_EQ(buffer.view(), c.content);
            }
        }
    }
    ::close(directory);
}

}  // namespace
}  // namespace tarnwick
