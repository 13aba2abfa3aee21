// Runs tarnwick-ndx find and locate: their output formats are a contract that scripts and a
// reference implementation are checked against, byte for byte.

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/support/temp_dir.h"
#include "tests/tools/tool_run.h"

namespace {

using tarnwick_test::RunTool;
using tarnwick_test::ToolRun;

// Refused, further down, is built from this. Namespace-scope objects of one file are initialised
// in order of definition, so Data must stay above it.
const std::string Data = TARNWICK_TEST_DATA;

// With a bare index name and a workingDirectory, the output names members bare; with an index
// path, the directory of that path stands before each name.
ToolRun Ndx(const std::vector<std::string>& arguments, const std::string& workingDirectory = {}) {
    return RunTool(TARNWICK_NDX, arguments, workingDirectory);
}

// The search fixture collection in a fresh directory, DIRMEM.C made a directory: it exists
// (so it is not passed over silently) but cannot be read, so every find here exits with 2.
class NdxSearch : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(Data + "/search", dir.path());
        std::filesystem::create_directory(dir.path() + "/DIRMEM.C");
        index = dir.path() + "/search.ndx";
        // The member is named without a directory, which fits runs that give search.ndx bare from
        // inside dir.
        readFailure = "tarnwick-ndx: Cannot read file \"DIRMEM.C\": it is a directory\n";
    }
    tarnwick_test::TempDir dir;
    std::string index;
    std::string readFailure;
};

// There is no exit code here, since DIRMEM.C makes it 2 in every row.
struct FindCase {
    const char* name;
    std::vector<std::string> options;  // before TEXT
    std::string text;
    std::string out;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

class NdxFind : public NdxSearch, public ::testing::WithParamInterface<FindCase> {};

TEST_P(NdxFind, printsEveryMatchingLineInFindTextOrder) {
    std::vector<std::string> arguments{"find"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back(GetParam().text);
    arguments.push_back("search.ndx");  // no directory part: members are named alone
    const ToolRun run = Ndx(arguments, dir.path());
    // A failed read outranks both other answers: the row "nothing" prints no line and still exits
    // with 2, not 1.
    EXPECT_EQ(run.exitCode, 2);  // DIRMEM.C could not be read, matches or not
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, readFailure);  // once, whatever the text, named as matches are
}

// Each row with -g keeps DIRMEM.C among the chosen members, because the test expects its read
// failure every time; a new row must do the same. In laterGlobDecides "*.C" takes NEXT.C, "!*"
// drops it and "N?XT.[a-c]" takes it again, while the last glob to match TWICE.C is "!*", so it
// stays out. In wholeWord the line "needles" falls out, as a letter follows the match.
INSTANTIATE_TEST_SUITE_P(
    Table, NdxFind,
    ::testing::Values(
        FindCase{"plain",
                 {},
                 "needle",
                 "LAST.C:3:/* needle */\n"
                 "TWICE.C:1:needle needle\n"
                 "TWICE.C:3:needles\n"
                 "NEXT.C:1:needle first\n"
                 "NEXT.C:2:NEEDLE shouts\n"},
        FindCase{"matchCase", {"-s"}, "NEEDLE", "NEXT.C:2:NEEDLE shouts\n"},
        FindCase{"longMatchCase",
                 {"--match-case"},
                 "needle",
                 "LAST.C:3:/* needle */\n"
                 "TWICE.C:1:needle needle\n"
                 "TWICE.C:3:needles\n"
                 "NEXT.C:1:needle first\n"},
        FindCase{"wholeWord",
                 {"-w"},
                 "needle",
                 "LAST.C:3:/* needle */\n"
                 "TWICE.C:1:needle needle\n"
                 "NEXT.C:1:needle first\n"
                 "NEXT.C:2:NEEDLE shouts\n"},
        FindCase{"ignoreCaseUndoesMatchCase",
                 {"-s", "--ignore-case"},
                 "NEEDLE",
                 "LAST.C:3:/* needle */\n"
                 "TWICE.C:1:needle needle\n"
                 "TWICE.C:3:needles\n"
                 "NEXT.C:1:needle first\n"
                 "NEXT.C:2:NEEDLE shouts\n"},
        FindCase{"lineNumberChangesNothing", {"-n", "-s"}, "NEEDLE", "NEXT.C:2:NEEDLE shouts\n"},
        FindCase{"bundled",
                 {"-sw"},
                 "needle",
                 "LAST.C:3:/* needle */\n"
                 "TWICE.C:1:needle needle\n"
                 "NEXT.C:1:needle first\n"},
        FindCase{"separateOptions",
                 {"--whole-word", "-s"},
                 "int",
                 "LAST.C:1:int a;\n"
                 "LAST.C:2:int b;\n"},
        // The empty text: every non-empty line; NEXT.C's empty line 3 is not reported.
        FindCase{"emptyText",
                 {},
                 "",
                 "LAST.C:1:int a;\n"
                 "LAST.C:2:int b;\n"
                 "LAST.C:3:/* needle */\n"
                 "TWICE.C:1:needle needle\n"
                 "TWICE.C:2:no\n"
                 "TWICE.C:3:needles\n"
                 "NEXT.C:1:needle first\n"
                 "NEXT.C:2:NEEDLE shouts\n"
                 "NEXT.C:4:x = -x;\n"},
        FindCase{"textLikeAnOption", {"--"}, "-x", "NEXT.C:4:x = -x;\n"},
        FindCase{"nothing", {}, "haystack", ""},
        // -g chooses members by name, in either case; the last glob that matches decides.
        FindCase{"globLeavesOut",
                 {"-g", "!last*"},
                 "needle",
                 "TWICE.C:1:needle needle\n"
                 "TWICE.C:3:needles\n"
                 "NEXT.C:1:needle first\n"
                 "NEXT.C:2:NEEDLE shouts\n"},
        FindCase{"globList",
                 {"--glob=twice.c, DIRMEM.C"},
                 "needle",
                 "TWICE.C:1:needle needle\n"
                 "TWICE.C:3:needles\n"},
        FindCase{"laterGlobDecides",
                 {"-g", "*.C", "-g", "!*", "-g", "N?XT.[a-c],dirmem.c"},
                 "needle",
                 "NEXT.C:1:needle first\n"
                 "NEXT.C:2:NEEDLE shouts\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NdxSearch, findOptionsMayFollowTheOperands) {
    // The -s after TEXT and INDEX still applies, so the lines in lower case are not printed. The
    // index is given with its directory here, and the output carries it too.
    const ToolRun run = Ndx({"find", "NEEDLE", index, "-s"});
    EXPECT_EQ(run.exitCode, 2);  // DIRMEM.C
    EXPECT_EQ(run.out, dir.path() + "/NEXT.C:2:NEEDLE shouts\n");
}

TEST_F(NdxSearch, aMemberWithoutAFailedReadIsNoErrorAndAMissingOneIsPassedOverSilently) {
    // remove also deletes an empty directory. With DIRMEM.C gone it is passed over as MISSING.C
    // is, and the matches alone decide the status.
    std::filesystem::remove(dir.path() + "/DIRMEM.C");
    const ToolRun run = Ndx({"find", "needle", index});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");  // MISSING.C and now DIRMEM.C do not exist
}

TEST_F(NdxSearch, aMemberTheGlobLeavesOutIsNeitherSearchedNorNamed) {
    // With only a "!" glob the choice begins from all members, so matches remain and the status is
    // 0. The globs of the second run have no "!" and take in just what they name, so DIRMEM.C is
    // not tried there either.
    ToolRun run = Ndx({"find", "-l", "needle", "-g", "!DIRMEM.C", index});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    run = Ndx({"find", "-c", "needle", "-g", "EMPTY.C", "-g", "MISSING.C", index});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(NdxSearch, aWriteFailureIsNoSuccess) {
    // Every write to /dev/full fails as if the disk were full. The tool and the index are passed
    // as $0 and $1, so the shell does not parse their paths, and exec makes the tool's exit status
    // the one seen here.
    const ToolRun run = RunTool(
        "/bin/sh", {"-c", "exec \"$0\" find needle \"$1\" >/dev/full", TARNWICK_NDX, index});
    EXPECT_EQ(run.exitCode, 2);
    // Status 2 can come from DIRMEM.C too, so this message is what shows the failed write. It is
    // searched for and not compared whole, since stderr may name DIRMEM.C as well.
    EXPECT_NE(run.err.find("tarnwick-ndx: cannot write to standard output"), std::string::npos);
}

TEST(NdxLocate, printsEveryStopWithItsListLines) {
    // FirstGroup 0 1, FirstFile 0 4 (tests/data/catalogue/worked_example.dump).
    const std::string index = Data + "/catalogue/worked_example.ndx";
    ToolRun run = Ndx({"locate", "sort", index});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "0\t0\t0\t+ QSORT3.C    Three-way quicksort for arrays of integers\n"
              "1\t0\t0\t  MERGE.C     Stable merge sort on linked lists\n"
              "2\t0\t0\t- OLDSORT.C   Bubble sort, for comparison\n");
    EXPECT_EQ(run.err, "");

    // TOKEN.C is file 4, where FirstFile starts group 1, so the next columns show 1; files 0 to 2
    // lie before that and show 0. The '.' after TOKEN ends the word, so -w accepts it.
    run = Ndx({"locate", "-w", "TOKEN", index});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "4\t1\t1\t* TOKEN.C     Splits a command line into words\n");

    // The line of QSORT3.C drops out: its name is in capitals, and "sort" in its description is
    // only the end of "quicksort". The other two hold "sort" as a word of its own.
    run = Ndx({"locate", "-s", "-w", "sort", index});
    EXPECT_EQ(run.out,
              "1\t0\t0\t  MERGE.C     Stable merge sort on linked lists\n"
              "2\t0\t0\t- OLDSORT.C   Bubble sort, for comparison\n");

    run = Ndx({"locate", "", index});  // every Files line
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5);

    run = Ndx({"locate", "--", "-z", index});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");

    // -g: the stops at members it leaves out are passed, the lines keep their numbers.
    run = Ndx({"locate", "-g", "*.c", "-g", "!q*", "sort", index});
    // "*.c" takes QSORT3.C, as case does not count, and the later "!q*" leaves it out again.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "1\t0\t0\t  MERGE.C     Stable merge sort on linked lists\n"
              "2\t0\t0\t- OLDSORT.C   Bubble sort, for comparison\n");
    run = Ndx({"locate", "--glob=*.h", "sort", index});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
}

struct ExitCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* outStart;  // what stdout begins with, or null for empty
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class NdxSearchExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(NdxSearchExit, exitsWithTheDocumentedStatus) {
    const ToolRun run = Ndx(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    if (GetParam().outStart == nullptr) {
        EXPECT_EQ(run.out, "");
    } else {
        // rfind with position 0 can match only at the very start, so this is a prefix test, and
        // the rest of a help text may change without failing it.
        EXPECT_EQ(run.out.rfind(GetParam().outStart, 0), 0u) << run.out;
    }
    if (GetParam().exitCode == 2) {
        EXPECT_NE(run.err, "");
    }
}

const std::string Refused = Data + "/tools/refused_no_notes.ndx";

// The null outStart of the error rows demands an empty stdout, so a script never gets output from
// a refused call. In locateHelp -h stands after TEXT and no INDEX is given, yet the help is
// printed with status 0. findWithoutIndex relies on the tests being run from a directory that has
// no default index.
INSTANTIATE_TEST_SUITE_P(
    Table, NdxSearchExit,
    ::testing::Values(
        ExitCase{"findRefusedIndex", {"find", "x", Refused}, 2, nullptr},
        ExitCase{"locateRefusedIndex", {"locate", "x", Refused}, 2, nullptr},
        ExitCase{"findMissingIndex", {"find", "x", "/nonexistent/x.ndx"}, 2, nullptr},
        // No INDEX: Pellicor.ndx of the current directory, which is not there.
        ExitCase{"findWithoutIndex", {"find", "x"}, 2, nullptr},
        ExitCase{"locateMissingIndexes", {"locate", "x", "a.ndx", "b.ndx"}, 2, nullptr},
        ExitCase{"optionOfAnother", {"dump", "-c", Refused}, 2, nullptr},
        ExitCase{"unknownOption", {"find", "-x", Refused}, 2, nullptr},
        ExitCase{"findHelp",
                 {"find", "--help"},
                 0,
                 "Usage: tarnwick-ndx find [OPTION]... [--] TEXT [INDEX]...\n"},
        ExitCase{"locateHelp",
                 {"locate", "x", "-h"},
                 0,
                 "Usage: tarnwick-ndx locate [OPTION]... [--] TEXT [INDEX]...\n"},
        ExitCase{"generalHelpNamesFind", {"--help"}, 0, "Usage: tarnwick-ndx [OPTION]... dump"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
