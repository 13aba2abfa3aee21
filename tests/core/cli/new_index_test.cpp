/*
 * Gives lists of file names to MakeNewIndex and checks the index text it returns, then loads such
 * text and runs FindCheckWarnings over it to show that it is usable. Names that cannot stand in an
 * index come back in leftOut, each with its reason at the same position in leftOutReason.
 */
#include "core/cli/new_index.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/catalogue/index_loader.h"
#include "core/cli/check_findings.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

// Of the nine names four are listed and three left out with a reason, while Pellicor.ndx and
// .hidden are passed over without a word.
TEST(MakeNewIndex, listsTheFilesThatFitInNameOrder) {
    const NewIndex made =
        MakeNewIndex("drawer", {"UPPER.C", "A", "Pellicor.ndx", "LONG_NAME_HERE.C", "GCD.C",
                                ".hidden", "two words", "tab\there", "ABCDEFGHIJKL"});
    // Names are padded to 12 columns, which ABCDEFGHIJKL fills exactly. The count in the heading
    // is that of the listed files, 4 and not 9.
    EXPECT_EQ(made.text,
              "| +++ drawer\n"
              "| ~~~ A collection of 4 files\n"
              "|NOTES:\n"
              "\n"
              "***\n"
              "*  Files\n"
              "***\n"
              "=== All files ===\n"
              "===\n"
              "  A           \n"
              "  ABCDEFGHIJKL\n"
              "  GCD.C       \n"
              "  UPPER.C     \n");
    EXPECT_EQ(made.leftOut,
              (std::vector<std::string>{"LONG_NAME_HERE.C", "tab\there", "two words"}));
    EXPECT_EQ(
        made.leftOutReason,
        (std::vector<std::string>{"its 16 bytes do not fit the 12 columns of the name field",
                                  "it holds a control byte", "a space in it would end the name"}));
}

TEST(MakeNewIndex, anEmptyDirectoryStillGivesAnIndexThatLoads) {
    // The tab in the title must come out as "?".
    const NewIndex made = MakeNewIndex("empty\ttitle", {});
    EXPECT_NE(made.text.find("| +++ empty?title\n| ~~~ A collection of 0 files\n"),
              std::string::npos);
    const LoadResult result = LoadIndexBytes(made.text);
    // Stops on a refusal, since the next check reads through `catalogue`.
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    EXPECT_EQ(result.catalogue->Files.size(), 0u);
}

// What new prints loads, and check finds nothing wrong with the files it lists.
TEST(MakeNewIndex, passesCheckWithNoWarningAboutItsFiles) {
    tarnwick_test::TempDir dir;
    const std::vector<std::string> names{"B.C", "A", "LONG_NAME_HERE.C", "x.y.z"};
    for (const std::string& name : names) std::ofstream(dir.path() + "/" + name) << "x\n";
    const NewIndex made = MakeNewIndex("d", names);
    const std::string path = dir.path() + "/new.ndx";
    std::ofstream(path, std::ios::binary) << made.text;
    const LoadResult result = LoadIndexFile(path);
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    EXPECT_EQ(result.catalogue->Files.size(), 3u);
    std::vector<std::string> texts;
    for (const CheckFinding& finding : FindCheckWarnings(made.text, result, path, true))
        texts.push_back(finding.text);
    // LONG_NAME_HERE.C is on disk but has no line in the index, hence the one warning. new.ndx
    // lies in the same directory and draws none.
    EXPECT_EQ(texts, std::vector<std::string>{
                         "no Files line names \"LONG_NAME_HERE.C\", a file of the index's "
                         "directory"});
}

}  // namespace
}  // namespace tarnwick
