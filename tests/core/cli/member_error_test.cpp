#include "core/cli/member_error.h"
#include "core/search/searched_file.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

TEST(MemberErrorLine, namesTheMemberByItsShellPathOnOneLine) {
    EXPECT_EQ(MemberErrorLine("Cannot read file \"/data/c/A.C\": it is a directory", "/data/c/A.C",
                              "c/A.C"),
              "Cannot read file \"c/A.C\": it is a directory");
    EXPECT_EQ(MemberErrorLine("Cannot read file \"/d/\x1b[2J.C\": it is a directory",
                              "/d/\x1b[2J.C", "\x1b[2J.C"),
              "Cannot read file \"\\x1B[2J.C\": it is a directory");
    // Another form of error keeps its text, escaped all the same.
    EXPECT_EQ(MemberErrorLine("Out of memory at\n/d/A.C", "/d/A.C", "A.C"),
              "Out of memory at\\n/d/A.C");
}

TEST(ExistingMemberError, speaksOnlyOfAMemberThatIsThere) {
    tarnwick_test::TempDir dir;
    IndexLocation where;
    where.SetIndexPath(dir.path() + "/x.ndx");
    // As the pass meets it: its read, and the reason that read gives when it refuses one.
    const auto member = [&where](const char* name) -> std::optional<std::string> {
        where.IndexPath.replace(where.IndexNamePart, std::string::npos, name);
        SearchedFile content;
        const MemberReadResult read = content.ReadMember(where);
        if (read.outcome != MemberRead::Unreadable) return std::nullopt;
        return ExistingMemberError(where.IndexPath, SkippedFor(read.refusal));
    };
    std::ofstream(dir.path() + "/R.C") << "x\n";
    std::filesystem::create_symlink("nowhere", dir.path() + "/LINK.C");
    EXPECT_EQ(member("R.C"), std::nullopt);  // readable: the search would have read it
    EXPECT_EQ(member("GONE.C"), std::nullopt);
    EXPECT_EQ(member("LINK.C"), std::nullopt);  // a link to nowhere is no file
    EXPECT_EQ(member(".."), std::nullopt);      // outside the directory: never looked at
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its mode";
    std::filesystem::permissions(dir.path() + "/R.C", std::filesystem::perms::none);
    EXPECT_EQ(member("R.C"), "Cannot read file \"" + dir.path() + "/R.C\": Permission denied");
}

}  // namespace
}  // namespace tarnwick
