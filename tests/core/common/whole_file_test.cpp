#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "core/common/whole_file.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

using tarnwick_test::TempDir;

TEST(ReadWholeFile, readsARegularFileByteForByte) {
    TempDir dir;
    const std::string bytes("a\r\nb\0c\x1A\xFF", 8);
    std::ofstream(dir.path() + "/f", std::ios::binary) << bytes;
    const WholeFile file = ReadWholeFile(dir.path() + "/f");
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.bytes, bytes);
}

TEST(ReadWholeFile, readsAnEmptyFile) {
    TempDir dir;
    std::ofstream(dir.path() + "/empty");
    const WholeFile file = ReadWholeFile(dir.path() + "/empty");
    EXPECT_TRUE(file.ok);
    EXPECT_TRUE(file.bytes.empty());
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
    const WholeFile file = ReadWholeFile(path);  // a FIFO without a writer must not block
    EXPECT_FALSE(file.ok);
    EXPECT_EQ(file.error, "Cannot read file \"" + path + "\": " + GetParam().reason);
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

}  // namespace
}  // namespace tarnwick
