/*
 * Builds a small collection directory with an index in it, loads the index and compares the
 * warnings found with the expected ones, both text and line number. Run is the path these tests
 * share: it hands FindCheckWarnings the raw index bytes next to the load result, since some
 * findings concern lines that the reader drops or takes for part of a header. Other tests cover
 * the printed form of a warning and the choice of names that count as files of a collection. The
 * directory's contents are fixed, so a regular file added to it changes the counts of unlisted
 * files in the table.
 */
#include "core/cli/check_findings.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

// The lines of a valid index up to its first file list; a case adds its Files lines.
const std::string Head =
    "| +++ T\n"        // 1
    "| ~~~ s\n"        // 2
    "|NOTES: n\n"      // 3
    "\n"               // 4
    "***\n"            // 5
    "*  Section\n"     // 6
    "***\n"            // 7
    "=== Group ===\n"  // 8
    "===\n";           // 9; the first Files line is line 10

// Files of the collection directory every case starts with.
const std::vector<std::string> OnDisk{"GOOD.C", "hello.sh", "LONGNAME_FILE.C"};

struct FindingCase {
    const char* name;
    std::string index;
    std::vector<std::string> findings;  // "LINE: TEXT"
};

// GoogleTest finds this function by its name and prints the case name instead of the bytes of the
// struct.
void PrintTo(const FindingCase& c, std::ostream* os) {
    *os << c.name;
}

// Each test gets a fixture object of its own and with it a fresh directory, so files written by
// one case are not seen by the next.
class CheckFindings : public ::testing::TestWithParam<FindingCase> {
protected:
    // Fills the directory, saves the index as a.ndx, loads it from there and renders each warning
    // as "LINE: TEXT". With nameUnlisted set, each unlisted file gets a warning of its own in
    // place of one count for all. Call it once per test: create_symlink throws when the link is
    // there already.
    std::vector<std::string> Run(const std::string& index, bool nameUnlisted = false) {
        for (const std::string& name : OnDisk) std::ofstream(dir.path() + "/" + name) << "x\n";
        // A directory with a name like a member's: a Files line that names it gets a warning, but
        // it is not counted among the unlisted files.
        std::filesystem::create_directory(dir.path() + "/SUBDIR.C");
        // Symbolic links that lead to no file: to a name that is not there, to each other.
        std::filesystem::create_symlink("../gone/nowhere.c", dir.path() + "/DANGLE.C");
        // LOOP.C leads to LOOP2.C and back, so following it never ends at a file. Like the
        // directory, these links stay out of the unlisted count.
        std::filesystem::create_symlink("LOOP2.C", dir.path() + "/LOOP.C");
        std::filesystem::create_symlink("LOOP.C", dir.path() + "/LOOP2.C");
        const std::string path = dir.path() + "/a.ndx";
        // Binary mode keeps CR LF as given, so the file holds the same bytes as the text passed to
        // FindCheckWarnings and the line numbers agree.
        std::ofstream(path, std::ios::binary) << index;
        // The result goes on without a check of loaded(), because a refused index is expected to
        // get findings for its lines too.
        const LoadResult result = LoadIndexFile(path);
        std::vector<std::string> out;
        for (const CheckFinding& finding : FindCheckWarnings(index, result, path, nameUnlisted))
            out.push_back(std::to_string(finding.line) + ": " + finding.text);
        return out;
    }
    tarnwick_test::TempDir dir;
};

TEST_P(CheckFindings, reportsWhatTheViewerCannotUseAtItsLine) {
    EXPECT_EQ(Run(GetParam().index), GetParam().findings);
}

const std::string AllListed = "  GOOD.C      g\n  hello.sh    h\n  LONGNAME_FIL\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CheckFindings,
    ::testing::Values(
        FindingCase{"nothingToSay",
                    Head + "  GOOD.C      good\n  hello.sh    h\n  LONGNAME_FILE.C\n",
                    {"12: the name \"LONGNAME_FILE.C\" runs on past the 12 columns of the name "
                     "field: the viewer looks for \"LONGNAME_FIL\"",
                     "12: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"missing",
                    Head + AllListed + "* MISSING.C   gone\n",
                    {"12: no file \"LONGNAME_FIL\" in the index's directory",
                     "13: no file \"MISSING.C\" in the index's directory",
                     "13: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"notARegularFile",
                    Head + "  GOOD.C\n  hello.sh\n  SUBDIR.C    a directory\n",
                    {"12: the member \"SUBDIR.C\" is not a regular file",
                     "12: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"otherCase",
                    Head + "+ HELLO.SH    the script\n  GOOD.C\n",
                    {"10: no file \"HELLO.SH\", but there is \"hello.sh\": names are "
                     "case-sensitive",
                     "11: 2 files of the index's directory are listed by no Files line "
                     "(--unlisted names them)"}},
        // A link to nowhere is there under its name, yet no file: said as what it is.
        FindingCase{"danglingSymbolicLink",
                    Head + "  GOOD.C\n  hello.sh\n  DANGLE.C    a link\n",
                    {"12: the member \"DANGLE.C\" is a symbolic link whose target "
                     "\"../gone/nowhere.c\" does not exist",
                     "12: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"symbolicLinkLoop",
                    Head + "  GOOD.C\n  hello.sh\n  LOOP.C      a loop\n",
                    {"12: the member \"LOOP.C\" is a symbolic link in a loop of links",
                     "12: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"tabInTheNameField",
                    Head + "  GOOD.C\tthe description\n",
                    {"10: a tab in the name field (columns 3 to 14): the viewer looks for "
                     "\"GOOD.C\\tthe\"",
                     "10: 3 files of the index's directory are listed by no Files line "
                     "(--unlisted names them)"}},
        FindingCase{"controlByteInTheNameField",
                    Head + "  GOOD\x01.C    x\n",
                    {"10: a control byte in the name field (columns 3 to 14): the viewer looks "
                     "for \"GOOD\\x01.C\"",
                     "10: 3 files of the index's directory are listed by no Files line "
                     "(--unlisted names them)"}},
        FindingCase{"lastLineWithoutLineEnd",
                    Head + AllListed.substr(0, AllListed.size() - 1),
                    {"12: line 12 has no line end, so the reader does not read it: end it with "
                     "a line feed",
                     "12: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"crLfLinesCountAsOne",
                    "| +++ T\r\n| ~~~ s\r\n|NOTES: n\r\n\r\n***\r\n*  S\r\n***\r\n=== G ===\r\n"
                    "===\r\n  GOOD.C\r\n  hello.sh\r\n  NOPE.C\r\n  LONGNAME_FIL\r\n",
                    {"12: no file \"NOPE.C\" in the index's directory",
                     "13: no file \"LONGNAME_FIL\" in the index's directory",
                     "13: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"longRule",
                    Head + "  GOOD.C\n  hello.sh\n********************\n*  Second\n***\n=== H "
                           "===\n===\n  LONGNAME_FIL\n",
                    {"12: a section header line after a file list is also read as a file line "
                     "of that list when it is longer than three characters: begin the header "
                     "with the rule \"***\"",
                     "17: no file \"LONGNAME_FIL\" in the index's directory",
                     "17: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"oneLineSectionHeaderRefused",
                    "| +++ T\n| ~~~ s\n|NOTES: n\n\n*** Strings ***\n=== G ===\n===\n  GOOD.C\n",
                    {"5: section header written on one line: it opens a header block that runs "
                     "to the next line with '*' in column 2; write it as three lines: \"***\", "
                     "\"*  Strings\", \"***\""}},
        FindingCase{"oneLineSectionHeaderSwallowsGroups",
                    "| +++ T\n| ~~~ s\n|NOTES: n\n\n*** Strings ***\n=== G ===\n===\n  GOOD.C\n"
                    "*** Numbers ***\n=== H ===\n===\n  hello.sh\n  LONGNAME_FIL\n",
                    {"5: section header written on one line: it opens a header block that runs "
                     "to the next line with '*' in column 2; write it as three lines: \"***\", "
                     "\"*  Strings\", \"***\"",
                     "13: no file \"LONGNAME_FIL\" in the index's directory",
                     "13: 2 files of the index's directory are listed by no Files line "
                     "(--unlisted names them)"}},
        FindingCase{"titleOnAClosingLine",
                    Head + "  GOOD.C\n***\n*** Numbers ***\n=== H ===\n===\n  hello.sh\n"
                           "  LONGNAME_FIL\n",
                    {"12: the title \"Numbers\" on the closing line of a section header block is "
                     "lost: write it as three lines: \"***\", \"*  Numbers\", \"***\"",
                     "16: no file \"LONGNAME_FIL\" in the index's directory",
                     "16: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        // A header of two lines ("**  Containers  **", then "***") is no one-line header, but
        // after a file list it is one of the list's Files lines too.
        FindingCase{"twoLineHeaderAfterAList",
                    Head + "  GOOD.C\n**  Containers  **\n***\n=== H ===\n===\n  hello.sh\n"
                           "  LONGNAME_FIL\n",
                    {"11: a section header line after a file list is also read as a file line "
                     "of that list when it is longer than three characters: begin the header "
                     "with the rule \"***\"",
                     "16: no file \"LONGNAME_FIL\" in the index's directory",
                     "16: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}},
        FindingCase{"nameLeavingTheDirectory",
                    Head + "  ../GOOD.C\n  GOOD.C\n  hello.sh\n",
                    {"10: the name \"../GOOD.C\" is never opened: a member lies in the index's "
                     "own directory",
                     "12: 1 file of the index's directory is listed by no Files line (--unlisted "
                     "names them)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each warning stands at the last line, here 10, and gives the full name, not just 12 columns of
// it. Capitals sort before small letters, so LONGNAME_FILE.C precedes hello.sh. The a.ndx that Run
// writes is left out just as other.NDX is. A TEST_F has no parameter, so GetParam must not be
// called here.
TEST_F(CheckFindings, unlistedNamesEachFileAndLeavesIndexesAndHiddenFilesAside) {
    std::ofstream(dir.path() + "/other.NDX") << "x\n";
    std::ofstream(dir.path() + "/.hidden") << "x\n";
    EXPECT_EQ(Run(Head + "  GOOD.C\n", true),
              (std::vector<std::string>{
                  "10: no Files line names \"LONGNAME_FILE.C\", a file of the index's directory",
                  "10: no Files line names \"hello.sh\", a file of the index's directory"}));
}

// MISSING.C is not in the directory, yet neither it nor the unlisted files are mentioned: without
// a loaded catalogue there is no Files list to compare with the directory.
TEST_F(CheckFindings, aRefusedIndexGetsTheFindingsOfItsLinesOnly) {
    // Refused: no |NOTES: line. Its last line has no line end, which is said.
    EXPECT_EQ(Run("| +++ T\n| ~~~ s\nno notes\n  MISSING.C"),
              std::vector<std::string>{"4: line 4 has no line end, so the reader does not read "
                                       "it: end it with a line feed"});
}

TEST(FormatCheckWarning, isTheFormEditorsJumpTo) {
    EXPECT_EQ(FormatCheckWarning("sample/Pellicor.ndx", {55, "no file \"SOUNDEX.C\""}),
              "sample/Pellicor.ndx:55: warning: no file \"SOUNDEX.C\"");
    // A line feed in the path is written as a backslash and an n, so that a warning stays on one
    // line.
    EXPECT_EQ(FormatCheckWarning("odd\nname.ndx", {1, "t"}), "odd\\nname.ndx:1: warning: t");
}

// The ending counts in capitals or small letters, but only with its dot: "ndx" alone is a name
// like another. An empty name is not a collection file either.
TEST(IsCollectionFileName, leavesIndexesAndHiddenFilesOut) {
    EXPECT_TRUE(IsCollectionFileName("QSORT3.C"));
    EXPECT_TRUE(IsCollectionFileName("ndx"));
    EXPECT_FALSE(IsCollectionFileName("Pellicor.ndx"));
    EXPECT_FALSE(IsCollectionFileName("OLD.NDX"));
    EXPECT_FALSE(IsCollectionFileName(".gitignore"));
    EXPECT_FALSE(IsCollectionFileName(""));
}

}  // namespace
}  // namespace tarnwick
