/*
 * Checks, on literal strings alone, how a member's path is built from the index's path and how
 * text is escaped when the flag is true.
 */
#include "core/cli/shell_path.h"

#include <string>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::string_literals;

// Only what follows the last '/' is replaced: "/data/./code//x.ndx" keeps its "./" and "//", and a
// bare index name gains no "./".
TEST(ShellPath, joinsTheIndexDirectoryAsGivenWithTheName) {
    struct Case {
        const char* index;
        const char* member;
        const char* path;
    };
    for (const Case& c :
         {Case{"sample/Pellicor.ndx", "QSORT3.C", "sample/QSORT3.C"},
          Case{"Pellicor.ndx", "QSORT3.C", "QSORT3.C"},
          Case{"./Pellicor.ndx", "QSORT3.C", "./QSORT3.C"},
          Case{"/data/./code//x.ndx", "A.C", "/data/./code//A.C"}, Case{"/x.ndx", "A.C", "/A.C"},
          Case{"../a:b/x.ndx", " LEAD.C", "../a:b/ LEAD.C"}})
        EXPECT_EQ(ShellPath(c.index, c.member), c.path) << c.index;
}

TEST(ForOutput, escapesOnATerminalOnlyAndKeepsTheLineEnd) {
    // ESC becomes the four characters \x1B, while the final LF stays a raw byte.
    EXPECT_EQ(ForOutput("A\x1b[2J.C\n", true), "A\\x1B[2J.C\n");
    EXPECT_EQ(ForOutput("A\x1b[2J.C\n", false), "A\x1b[2J.C\n");
    EXPECT_EQ(ForOutput("A\nB", true), "A\\nB");  // only a last LF is a line end
    EXPECT_EQ(ForOutput("", true), "");
}

}  // namespace
}  // namespace tarnwick
