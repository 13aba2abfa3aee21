#include "core/cli/shell_path.h"

#include <string>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::string_literals;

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

TEST(EscapeControlBytes, keepsOneLineAndEveryOtherByte) {
    EXPECT_EQ(EscapeControlBytes("plain name.c"), "plain name.c");
    EXPECT_EQ(EscapeControlBytes("a\tb\nc\rd"), "a\\tb\\nc\\rd");
    EXPECT_EQ(EscapeControlBytes("x\x01y\x7f"
                                 "z\x1b"),
              "x\\x01y\\x7Fz\\x1B");
    EXPECT_EQ(EscapeControlBytes("back\\slash"), "back\\\\slash");
    EXPECT_EQ(EscapeControlBytes("nul\0end"s), "nul\\x00end");
    EXPECT_EQ(EscapeControlBytes("caf\xc3\xa9 \xe9"), "caf\xc3\xa9 \xe9");  // 8-bit bytes stay
}

}  // namespace
}  // namespace tarnwick
