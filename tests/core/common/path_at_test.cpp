// Paths at PATH_MAX, byte for byte: below it a path is handed to the system as it is; from it
// on (the system refuses such a path with ENAMETOOLONG) it is walked a stretch of directories at
// a time, and each stretch must itself stay below PATH_MAX.

#include "core/common/path_at.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/catalogue/member_path.h"
#include "core/common/whole_file.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

constexpr std::size_t kPathMax = PATH_MAX;

// Directories below `directory` (a descriptor it closes) until `path` is `length` bytes long,
// in names of at most 200 bytes; returns the descriptor of the deepest.
int GrowTo(int directory, std::string& path, std::size_t length) {
    while (path.size() < length) {
        std::size_t name = std::min<std::size_t>(200, length - path.size() - 1);
        if (length - path.size() - 1 - name == 1) --name;  // no step of a slash alone
        const std::string step(name, 'd');
        EXPECT_EQ(::mkdirat(directory, step.c_str(), 0755), 0);
        const int next = ::openat(directory, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(next, 0);
        ::close(directory);
        directory = next;
        path += "/" + step;
    }
    return directory;
}

// Removes everything inside `directory` (a descriptor it closes), at any depth.
void EmptyDirectoryAt(int directory) {
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::unlinkat(directory, name.c_str(), 0) == 0) continue;
        const int inner = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (inner >= 0) EmptyDirectoryAt(inner);
        ::unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(listing);
}

struct LengthCase {
    const char* name;
    std::size_t directory;   // the length of the file's directory path, its leading '/' included
    std::size_t path;        // and of the file's path: the name fills what is left
    std::size_t slashAfter;  // 0, or a '/' just after this many bytes of the directory path
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class PathAtLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PathAtLength, aFileThereIsTestedAndRead) {
    const LengthCase& c = GetParam();
    tarnwick_test::TempDir top;
    ASSERT_EQ(top.path().front(), '/');
    std::string path = top.path();
    int directory = ::open(top.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (c.slashAfter > 0) directory = GrowTo(directory, path, c.slashAfter);
    directory = GrowTo(directory, path, c.directory);
    ASSERT_EQ(path.size(), c.directory);
    const std::string name(c.path - c.directory - 1, 'f');
    ASSERT_LE(name.size(), 255u);
    const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "int x;\n", 7), 7);
    ::close(fd);
    ::close(directory);
    path += "/" + name;
    ASSERT_EQ(path.size(), c.path);

    {
        const PathAt at(path);
        EXPECT_EQ(at.error(), 0);
        EXPECT_TRUE(PassesReadabilityTest(path));
        ByteBlock block;
        const Done read = ReadWholeFileBlock(path, block);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(std::string(block.data(), block.size()), "int x;\n");
        FileBuffer buffer;
        EXPECT_EQ(ReadMemberInto(kNoDirectory, name.c_str(), path, buffer).outcome,
                  MemberRead::Read);
        EXPECT_EQ(buffer.view(), "int x;\n");
    }
    EmptyDirectoryAt(::open(top.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathAtLength,
    ::testing::Values(
        // The longest path the system takes as it is, and the shortest it refuses.
        LengthCase{"pathOfPathMaxLessOne", kPathMax - 200, kPathMax - 1, 0},
        LengthCase{"pathOfPathMax", kPathMax - 200, kPathMax, 0},
        // A stretch of the walk: after the root's '/', the directories are one byte short of
        // PATH_MAX (one stretch), or PATH_MAX long (cut at a '/' before it).
        LengthCase{"directoriesOfPathMaxLessOne", kPathMax, kPathMax + 100, 0},
        LengthCase{"directoriesOfPathMax", kPathMax + 1, kPathMax + 100, 0},
        // A '/' right at PATH_MAX after the root's: the stretch before it is too long.
        LengthCase{"slashAtPathMax", kPathMax + 150, kPathMax + 250, kPathMax + 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
