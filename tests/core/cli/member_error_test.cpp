#include "core/cli/member_error.h"
#include "core/search/searched_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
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
    EXPECT_EQ(
        MemberErrorLine("Cannot search file \"/data/BIG.C\": it is too large to hold in memory",
                        "/data/BIG.C", "d/BIG.C"),
        "Cannot search file \"d/BIG.C\": it is too large to hold in memory");
    // Another form of error keeps its text, escaped all the same.
    EXPECT_EQ(MemberErrorLine("Out of memory at\n/d/A.C", "/d/A.C", "A.C"),
              "Out of memory at\\n/d/A.C");
}

// What `ask` answers when the unprivileged user "nobody" asks it: root reads a file whatever its
// mode, so under root it is asked in a child process that has become nobody.
std::optional<std::string> AskedByNobody(const std::function<std::optional<std::string>()>& ask) {
    if (::geteuid() != 0) return ask();
    int pipe[2];
    if (::pipe(pipe) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        const std::optional<std::string> answer = ask();
        const std::string out = answer ? "=" + *answer : "-";
        const bool written =
            ::write(pipe[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty())
        return "(the child as nobody failed: " + std::to_string(status) + ")";
    if (out == "-") return std::nullopt;
    return out.substr(1);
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
    namespace fs = std::filesystem;
    // The directory open to nobody, the member to no one but by its mode.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read |
                                    fs::perms::others_exec | fs::perms::group_read |
                                    fs::perms::group_exec);
    fs::permissions(dir.path() + "/R.C", fs::perms::none);
    EXPECT_EQ(AskedByNobody([&] { return member("R.C"); }),
              "Cannot read file \"" + dir.path() + "/R.C\": Permission denied");
    // Nobody reads what its mode lets others read.
    fs::permissions(dir.path() + "/R.C", fs::perms::owner_read | fs::perms::others_read);
    EXPECT_EQ(AskedByNobody([&] { return member("R.C"); }), std::nullopt);
}

}  // namespace
}  // namespace tarnwick
