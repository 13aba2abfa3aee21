// Runs tarnwick-ndx find and locate as a grep user would: the option letters, the paths a
// shell can open, several indexes, the typed-text rule, and what reaches a pipe.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/core/support/temp_dir.h"
#include "tests/tools/tool_run.h"

namespace {

using namespace std::string_literals;
using tarnwick_test::RunTool;
using tarnwick_test::ToolRun;

const std::string Data = TARNWICK_TEST_DATA;

ToolRun Ndx(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    return RunTool(TARNWICK_NDX, arguments, workingDirectory);
}

// Runs a shell line with $NDX set to the tool, in `workingDirectory`.
ToolRun Shell(const std::string& line, const std::string& workingDirectory) {
    return RunTool("/bin/sh", {"-c", "NDX=\"$0\"; " + line, TARNWICK_NDX}, workingDirectory);
}

// The search fixture collection in dir/c, and a second one beside it, also as the default
// index Pellicor.ndx; everything runs in dir.
//   c/search.ndx: LAST.C, TWICE.C, EMPTY.C, NULFIRST.C, MISSING.C, DIRMEM.C, NEXT.C
class NdxGrep : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(Data + "/search", dir.path() + "/c");
        for (const char* name : {"/two.ndx", "/Pellicor.ndx"})
            std::ofstream(dir.path() + name)
                << "| +++ T\n| ~~~ s\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n"
                   "  ENC.C       Windows-1252\n  UTF.C       UTF-8\n";
        std::ofstream(dir.path() + "/ENC.C", std::ios::binary) << "un caf\xe9 noir\nneedle\n";
        std::ofstream(dir.path() + "/UTF.C", std::ios::binary) << "un caf\xc3\xa9 cr\xc3\xa8me\n";
    }
    ToolRun Run(const std::vector<std::string>& arguments) { return Ndx(arguments, dir.path()); }
    tarnwick_test::TempDir dir;
};

struct GrepCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
};

void PrintTo(const GrepCase& c, std::ostream* os) {
    *os << c.name;
}

class NdxGrepTable : public NdxGrep, public ::testing::WithParamInterface<GrepCase> {};

TEST_P(NdxGrepTable, printsExactlyThis) {
    const ToolRun run = Run(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NdxGrepTable,
    ::testing::Values(
        GrepCase{"pathKeepsTheDirectoryAsGiven",
                 {"find", "-s", "NEEDLE", "c/search.ndx"},
                 0,
                 "c/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"pathWithDotSegments",
                 {"find", "-s", "NEEDLE", "./c/../c/search.ndx"},
                 0,
                 "./c/../c/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"count",
                 {"find", "-c", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C:1\nc/TWICE.C:2\nc/NEXT.C:2\n"},
        GrepCase{"countLong",
                 {"find", "--count", "-w", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C:1\nc/TWICE.C:1\nc/NEXT.C:2\n"},
        GrepCase{"filesWithMatches",
                 {"find", "-l", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C\nc/TWICE.C\nc/NEXT.C\n"},
        GrepCase{"filesWithMatchesNull",
                 {"find", "-l0", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C\0c/TWICE.C\0c/NEXT.C\0"s},
        GrepCase{"null",
                 {"find", "--null", "shouts", "c/search.ndx"},
                 0,
                 "c/NEXT.C\0"s
                 "2:NEEDLE shouts\n"},
        GrepCase{"countNothing", {"find", "-c", "haystack", "c/search.ndx"}, 1, ""},
        // LAST.C's match is its last line; NEXT.C's first. Groups of two members are split.
        GrepCase{"context",
                 {"find", "-C", "1", "-w", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C-2-int b;\n"
                 "c/LAST.C:3:/* needle */\n"
                 "--\n"
                 "c/TWICE.C:1:needle needle\n"
                 "c/TWICE.C-2-no\n"
                 "--\n"
                 "c/NEXT.C:1:needle first\n"
                 "c/NEXT.C:2:NEEDLE shouts\n"
                 "c/NEXT.C-3-\n"},
        // Context of 0 lines is context all the same: "--" between groups that do not meet.
        GrepCase{"contextZero",
                 {"find", "-C", "0", "-w", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C:3:/* needle */\n"
                 "--\n"
                 "c/TWICE.C:1:needle needle\n"
                 "--\n"
                 "c/NEXT.C:1:needle first\n"
                 "c/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"afterContextZero",
                 {"find", "-A0", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C:3:/* needle */\n"
                 "--\n"
                 "c/TWICE.C:1:needle needle\n"
                 "--\n"
                 "c/TWICE.C:3:needles\n"
                 "--\n"
                 "c/NEXT.C:1:needle first\n"
                 "c/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"beforeContextZero",
                 {"find", "--before-context=0", "-s", "needle", "c/search.ndx"},
                 0,
                 "c/LAST.C:3:/* needle */\n"
                 "--\n"
                 "c/TWICE.C:1:needle needle\n"
                 "--\n"
                 "c/TWICE.C:3:needles\n"
                 "--\n"
                 "c/NEXT.C:1:needle first\n"},
        // -A and -B win over -C, whichever comes first.
        GrepCase{"afterWinsOverALaterContext",
                 {"find", "-A", "1", "-C", "2", "-s", "NEEDLE", "c/search.ndx"},
                 0,
                 "c/NEXT.C-1-needle first\nc/NEXT.C:2:NEEDLE shouts\nc/NEXT.C-3-\n"},
        GrepCase{"beforeWinsOverALaterContext",
                 {"find", "-B0", "-C", "1", "-s", "shouts", "c/search.ndx"},
                 0,
                 "c/NEXT.C:2:NEEDLE shouts\nc/NEXT.C-3-\n"},
        // Any number of lines the parser takes means "all of them": nothing wraps.
        GrepCase{"afterContextNearTheLargestSigned",
                 {"find", "-A", "9223372036854775806", "-s", "shouts", "c/search.ndx"},
                 0,
                 "c/NEXT.C:2:NEEDLE shouts\nc/NEXT.C-3-\nc/NEXT.C-4-x = -x;\n"},
        GrepCase{"contextOfTheLargestSigned",
                 {"find", "-C", "9223372036854775807", "-s", "shouts", "c/search.ndx"},
                 0,
                 "c/NEXT.C-1-needle first\nc/NEXT.C:2:NEEDLE shouts\nc/NEXT.C-3-\n"
                 "c/NEXT.C-4-x = -x;\n"},
        GrepCase{"beforeContextOfTheLargestUnsigned",
                 {"find", "-B", "18446744073709551615", "-s", "shouts", "c/search.ndx"},
                 0,
                 "c/NEXT.C-1-needle first\nc/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"afterContext",
                 {"find", "-sA2", "NEEDLE", "c/search.ndx"},
                 0,
                 "c/NEXT.C:2:NEEDLE shouts\nc/NEXT.C-3-\nc/NEXT.C-4-x = -x;\n"},
        GrepCase{"beforeContext",
                 {"find", "--before-context=5", "-s", "NEEDLE", "c/search.ndx"},
                 0,
                 "c/NEXT.C-1-needle first\nc/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"colorAlways",
                 {"find", "--color=always", "-s", "NEEDLE", "c/search.ndx"},
                 0,
                 "\33[35m\33[Kc/NEXT.C\33[m\33[K\33[36m\33[K:\33[m\33[K\33[32m\33[K2\33[m\33[K"
                 "\33[36m\33[K:\33[m\33[K\33[01;31m\33[KNEEDLE\33[m\33[K shouts\n"},
        GrepCase{"colorNever",
                 {"find", "--color=never", "-s", "NEEDLE", "c/search.ndx"},
                 0,
                 "c/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"colorAutoIsOffInAFile",
                 {"find", "--color", "-s", "NEEDLE", "c/search.ndx"},
                 0,
                 "c/NEXT.C:2:NEEDLE shouts\n"},
        GrepCase{"severalIndexesInTurn",
                 {"find", "-s", "needle", "two.ndx", "c/search.ndx"},
                 0,
                 "ENC.C:2:needle\n"
                 "c/LAST.C:3:/* needle */\n"
                 "c/TWICE.C:1:needle needle\n"
                 "c/TWICE.C:3:needles\n"
                 "c/NEXT.C:1:needle first\n"},
        GrepCase{"locateSeveralIndexesNamesThem",
                 {"locate", "-w", "UTF", "two.ndx", "c/search.ndx", "two.ndx"},
                 0,
                 "two.ndx:1\t0\t0\t  UTF.C       UTF-8\n"
                 "two.ndx:1\t0\t0\t  UTF.C       UTF-8\n"},
        GrepCase{"locateNullAfterTheIndex",
                 {"locate", "-0", "UTF.C", "two.ndx", "c/search.ndx"},
                 0,
                 "two.ndx\0"s
                 "1\t0\t0\t  UTF.C       UTF-8\n"},
        // Without INDEX, as the viewer starts: Pellicor.ndx of the current directory.
        GrepCase{
            "findWithoutIndexSearchesPellicor", {"find", "noir"}, 0, "ENC.C:1:un caf\xe9 noir\n"},
        GrepCase{"locateWithoutIndexSearchesPellicor",
                 {"locate", "-w", "UTF"},
                 0,
                 "1\t0\t0\t  UTF.C       UTF-8\n"},
        GrepCase{"locateOneIndexIsNotNamed",
                 {"locate", "UTF.C", "two.ndx"},
                 0,
                 "1\t0\t0\t  UTF.C       UTF-8\n"},
        // The typed text is looked for as each line is shown: UTF-8 in a UTF-8 line,
        // Windows-1252 in any other.
        GrepCase{"typedTextInBothEncodings",
                 {"find", "caf\xc3\xa9", "two.ndx"},
                 0,
                 "ENC.C:1:un caf\xe9 noir\nUTF.C:1:un caf\xc3\xa9 cr\xc3\xa8me\n"},
        GrepCase{"typedTextWholeWord",
                 {"find", "-w", "CAF\xc3\xa9", "two.ndx"},
                 0,
                 "ENC.C:1:un caf\xe9 noir\nUTF.C:1:un caf\xc3\xa9 cr\xc3\xa8me\n"},
        GrepCase{"aCharacterWindows1252Lacks",
                 {"find", "\xe2\x82\xac", "two.ndx"},  // the euro sign has 0x80 there
                 1,
                 ""},
        GrepCase{"bytesTakesTextAsGiven",
                 {"find", "--bytes", "caf\xc3\xa9", "two.ndx"},
                 0,
                 "UTF.C:1:un caf\xc3\xa9 cr\xc3\xa8me\n"},
        GrepCase{"textThatIsNotUtf8IsBytes",
                 {"find", "caf\xe9", "two.ndx"},
                 0,
                 "ENC.C:1:un caf\xe9 noir\n"},
        GrepCase{"locateTypedText", {"locate", "\xc3\xa9", "two.ndx"}, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NdxGrep, aRefusedIndexAmongSeveralIsAnErrorButTheOthersAreSearched) {
    std::ofstream(dir.path() + "/bad.ndx") << "| +++ T\n| ~~~ s\nno notes\n";
    for (const char* subcommand : {"find", "locate"}) {
        const std::string text = subcommand == "find"s ? "noir" : "UTF";
        const ToolRun run = Run({subcommand, text, "bad.ndx", "two.ndx"});
        EXPECT_EQ(run.exitCode, 2) << subcommand;
        EXPECT_NE(run.out.find(text), std::string::npos) << subcommand;
        EXPECT_EQ(run.err.rfind("tarnwick-ndx: bad.ndx: refused: ", 0), 0u) << run.err;
    }
}

TEST_F(NdxGrep, noColorIsHonouredOnlyWhenColourIsLeftToTheTool) {
    const ToolRun always =
        Shell("NO_COLOR=1 \"$NDX\" find --color=always -s NEEDLE c/search.ndx", dir.path());
    EXPECT_NE(always.out.find("\33[01;31m"), std::string::npos) << always.out;
    // A terminal is what auto colours; `script` gives the tool one where it is installed.
    const ToolRun terminal = Shell(
        "command -v script >/dev/null || exit 77; "
        "NO_COLOR=1 script -qec \"\\\"$NDX\\\" find -s NEEDLE c/search.ndx\" /dev/null; "
        "script -qec \"\\\"$NDX\\\" find -s NEEDLE c/search.ndx\" /dev/null",
        dir.path());
    if (terminal.exitCode == 77) GTEST_SKIP() << "script(1) is not installed";
    const std::size_t firstEnd = terminal.out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.substr(0, firstEnd).find('\33'), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.substr(firstEnd).find("\33[01;31m\33[KNEEDLE"), std::string::npos)
        << terminal.out;
}

// With both streams on one pipe, a member's read error stands between the matches before it
// and those after it, in index order.
TEST_F(NdxGrep, matchesAndErrorsKeepTheirOrderOnOnePipe) {
    std::filesystem::create_directory(dir.path() + "/c/DIRMEM.C");
    const ToolRun run = Shell("\"$NDX\" find -w needle c/search.ndx 2>&1 | cat", dir.path());
    EXPECT_EQ(run.out,
              "c/LAST.C:3:/* needle */\n"
              "c/TWICE.C:1:needle needle\n"
              "tarnwick-ndx: Cannot read file \"c/DIRMEM.C\": it is a directory\n"
              "c/NEXT.C:1:needle first\n"
              "c/NEXT.C:2:NEEDLE shouts\n");
}

TEST_F(NdxGrep, withoutIndexAndWithoutPellicorItCannotRead) {
    std::filesystem::remove(dir.path() + "/Pellicor.ndx");
    for (const char* subcommand : {"find", "locate"}) {
        const ToolRun run = Run({subcommand, "x"});
        EXPECT_EQ(run.exitCode, 2) << subcommand;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "tarnwick-ndx: Pellicor.ndx: refused: Cannot read file \"Pellicor.ndx\": No such "
                  "file or directory\n");
    }
}

// A member that exists but cannot be read is an error, as in grep: exit 2, matches or not,
// on one thread or several, named by the path its matches would have had. One that does not
// exist (MISSING.C, and here a link to nowhere) stays silent.
TEST_F(NdxGrep, aMemberThatCannotBeReadMakesTheStatus2) {
    namespace fs = std::filesystem;
    const std::string member = dir.path() + "/c/DIRMEM.C";
    struct Kind {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
        bool byMode;  // unreadable by its mode: root reads it all the same
    };
    const Kind kinds[] = {
        {"directory", [](const std::string& path) { fs::create_directory(path); },
         "it is a directory", false},
        {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "it is not a regular file", false},
        {"no read permission",
         [](const std::string& path) {
             std::ofstream(path) << "needle\n";
             fs::permissions(path, fs::perms::none);
         },
         "Permission denied", true},
    };
    // Root reads whatever the mode says: the tool runs as nobody there, a copy of it in the
    // test's directory, as the build may be closed to nobody (a checkout under /root).
    const bool root = ::geteuid() == 0;
    const std::string nobodysTool = dir.path() + "/tarnwick-ndx";
    if (root) {
        fs::permissions(dir.path(),
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file(TARNWICK_NDX, nobodysTool);
        fs::permissions(nobodysTool,
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }
    for (const Kind& kind : kinds) {
        fs::remove_all(member);
        kind.make(member);
        const bool asNobody = root && kind.byMode;
        for (const char* threads : {"-j1", "-j3"}) {
            for (const char* text : {"needle", "haystack"}) {
                const std::string line =
                    (asNobody ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"" +
                                    nobodysTool + "\""
                              : std::string("exec \"$NDX\"")) +
                    " find " + threads + " " + text + " c/search.ndx";
                const ToolRun run = Shell(line, dir.path());
                EXPECT_EQ(run.exitCode, 2) << kind.name << " " << threads << " " << text;
                EXPECT_EQ(run.err, std::string("tarnwick-ndx: Cannot read file \"c/DIRMEM.C\": ") +
                                       kind.reason + "\n")
                    << kind.name << " " << threads;
            }
        }
    }
    fs::remove_all(member);
    fs::create_symlink("nowhere", member);
    const ToolRun dangling = Run({"find", "needle", "c/search.ndx"});
    EXPECT_EQ(dangling.exitCode, 0);
    EXPECT_EQ(dangling.err, "");
}

// What the tool says about a name is one line the terminal shows and does not obey: control
// bytes, C1 ones too, are escaped; the matching lines themselves stay raw, as grep prints them.
TEST_F(NdxGrep, namesInItsMessagesAreEscapedAndMatchesAreNot) {
    // ESC; the C1 byte CSI alone and as U+009B in UTF-8; U+011B, whose second byte is 0x9B.
    const std::string names[] = {"E\x1b[2J.C", "F\x9b[2J.C", "G\xc2\x9b[2J.C", "H\xc4\x9b.C"};
    std::ofstream index(dir.path() + "/esc.ndx", std::ios::binary);
    index << "| +++ T\n| ~~~ s\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n";
    for (const std::string& name : names) {
        index << "  " << name << std::string(12 - name.size(), ' ') << "d\n";
        std::filesystem::create_directory(dir.path() + "/" + name);
    }
    index << "  RAW.C       raw\n";
    index.close();
    std::ofstream(dir.path() + "/RAW.C", std::ios::binary) << "x\x1b]52;c;\x9b\n";
    const ToolRun run = Run({"find", "x", "esc.ndx"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "RAW.C:1:x\x1b]52;c;\x9b\n");
    EXPECT_EQ(run.err,
              "tarnwick-ndx: Cannot read file \"E\\x1B[2J.C\": it is a directory\n"
              "tarnwick-ndx: Cannot read file \"F\\x9B[2J.C\": it is a directory\n"
              "tarnwick-ndx: Cannot read file \"G\\xC2\\x9B[2J.C\": it is a directory\n"
              "tarnwick-ndx: Cannot read file \"H\xc4\x9b.C\": it is a directory\n");
}

// A full disk must not pass for success, whatever wrote to it.
TEST_F(NdxGrep, aFailedWriteIsAnErrorOnEverySubcommand) {
    for (const std::string& command :
         {"--version"s, "--help"s, "find --help"s, "dump c/search.ndx"s, "check c/search.ndx"s,
          "find needle c/search.ndx"s, "find -c needle c/search.ndx"s, "locate match c/search.ndx"s,
          "new c"s}) {
        const ToolRun run = Shell("\"$NDX\" " + command + " >/dev/full", dir.path());
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_NE(run.err.find("tarnwick-ndx: cannot write to standard output\n"),
                  std::string::npos)
            << command << ": " << run.err;
    }
}

}  // namespace
