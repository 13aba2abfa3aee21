// Hostile index files: each case is a file no one should give the loader, with what the loader
// does with it written beside it. None may crash, hang or read without bound, and after each the
// next load of a good index works as always.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/test_hooks.h"
#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"
#include "tests/core/hostile/hostile_files.h"
#include "tests/core/support/line_vector.h"
#include "tests/core/support/temp_dir.h"

namespace {

using tarnwick::LoadIndexFile;
using tarnwick::LoadResult;
using tarnwick_test::DataFile;
using tarnwick_test::IndexCase;
using tarnwick_test::kIndexCases;
using tarnwick_test::Refused;
using tarnwick_test::TempDir;
using tarnwick_test::WithNul;

class HostileIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(HostileIndex, isHandledAsWrittenAndTheNextLoadWorks) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = GetParam().make(dir.path());
    bool read = false;
    tarnwick::SetWholeFileReadHookForTesting([&](std::size_t) { read = true; });
    const auto started = std::chrono::steady_clock::now();
    const LoadResult result = LoadIndexFile(path);
    tarnwick::SetWholeFileReadHookForTesting({});
    GetParam().expect(result, path);
    // Whatever was refused for what it is, not for what it holds, was not read.
    if (!result.loaded() && !result.refusal) {
        EXPECT_FALSE(read);
    }
    // No case waits on anything: seconds would mean a read without bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

    EXPECT_TRUE(LoadIndexFile(DataFile("catalogue/worked_example.ndx")).loaded());
}

INSTANTIATE_TEST_SUITE_P(Index, HostileIndex, testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A NUL in each state of the reader. A NUL at a line's start makes that read report the end of
// the file (as the C library's line read would): refused where more lines are required, the end
// of the index in a file list. A NUL inside a line cuts the line there.
struct NulCase {
    const char* name;
    int line;
    std::size_t column;
    const char* refusal;  // the refusal, or nullptr when it loads
    void (*expect)(const tarnwick::Catalogue&);
};

const NulCase kNulCases[] = {
    {"headersAtStart", 1, 0, "file ends at line 1: in the two header lines", nullptr},
    {"headersInside", 2, 6, nullptr,
     [](const tarnwick::Catalogue& c) { EXPECT_EQ(c.Files.size(), 5u); }},
    {"seekNotesAtStart", 3, 0, "file ends at line 3: no |NOTES: line from line 3 on", nullptr},
    {"notesLineInside", 4, 14, nullptr,
     [](const tarnwick::Catalogue& c) { EXPECT_EQ(c.Notes[3], "NOTES: Descri"); }},
    {"notesAtStart", 5, 0, "file ends at line 5: no line after the notes block", nullptr},
    {"seekSectionAtStart", 7, 0, "file ends at line 7: no section header block", nullptr},
    {"sectionBlockAtStart", 8, 0, "file ends at line 8: inside a section header block", nullptr},
    {"sectionTitleInside", 8, 10, nullptr,
     [](const tarnwick::Catalogue& c) { EXPECT_EQ(c.Sections[0], "Part A"); }},
    {"seekGroupAtStart", 10, 0,
     "file ends at line 10: no group header block after the section header block", nullptr},
    {"groupTitleInside", 11, 7, nullptr,
     [](const tarnwick::Catalogue& c) { EXPECT_EQ(c.Groups[0], "Arr"); }},
    {"groupBlockAtStart", 12, 0, "file ends at line 12: inside a group header block", nullptr},
    {"fileListAtStart", 14, 0, nullptr,
     [](const tarnwick::Catalogue& c) {
         EXPECT_EQ(
             tarnwick_test::LineVector(c.Files),
             std::vector<std::string>{"+ QSORT3.C    Three-way quicksort for arrays of integers"});
     }},
    {"filesLineInside", 14, 20, nullptr,
     [](const tarnwick::Catalogue& c) { EXPECT_EQ(c.Files[1], "  MERGE.C     Stable"); }},
};

class NulInIndex : public testing::TestWithParam<NulCase> {};

TEST_P(NulInIndex, endsTheReadAtALineStartAndCutsTheLineInside) {
    const NulCase& c = GetParam();
    const LoadResult result = tarnwick::LoadIndexBytes(WithNul(c.line, c.column));
    if (c.refusal) {
        Refused(result, c.refusal);
        return;
    }
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    c.expect(*result.catalogue);
}

INSTANTIATE_TEST_SUITE_P(Index, NulInIndex, testing::ValuesIn(kNulCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 2.2 GB of blank lines is within the index size limit and holds more lines than a 32-bit
// count: the refusal names the line where the file ended, past 2^31. The reader counts as if
// 2^31 lines came before, so the test needs no such file.
TEST(HostileIndexLines, aRefusalPastLine2To31NamesItsLine) {
    tarnwick::SetIndexLinesBeforeForTesting(std::int64_t{1} << 31);
    const LoadResult result = tarnwick::LoadIndexBytes("| +++ T\n\n\n");
    tarnwick::SetIndexLinesBeforeForTesting(0);
    ASSERT_FALSE(result.loaded());
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_EQ(result.refusal->line, (std::int64_t{1} << 31) + 4);
    EXPECT_EQ(result.refusalText, "file ends at line 2147483652: no |NOTES: line from line 3 on");
}

// The viewer numbers its list rows in an int: an index with a longer list is refused, saying
// why, and one at the bound loads. The bound is lowered to 4 lines here (the head below has 4
// notes lines: the two title lines, the empty one after them and the |NOTES: line).
TEST(HostileIndexLines, aListLongerThanTheViewerCanShowIsRefused) {
    const std::string head = "| +++ T\n| ~~~ E\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n";
    const std::string fourFiles = "+ A.C\n+ B.C\n+ C.C\n+ D.C\n";
    tarnwick::SetMostListLinesForTesting(4);
    const LoadResult atBound = tarnwick::LoadIndexBytes(head + fourFiles);
    const LoadResult moreFiles = tarnwick::LoadIndexBytes(head + fourFiles + "+ E.C\n");
    const LoadResult moreNotes = tarnwick::LoadIndexBytes(
        "| +++ T\n| ~~~ E\n|NOTES: n\n|more\n\n***\n*  S\n***\n=== G ===\n===\n+ A.C\n");
    tarnwick::SetMostListLinesForTesting(0);
    ASSERT_TRUE(atBound.loaded()) << atBound.refusalText;
    EXPECT_EQ(atBound.catalogue->Files.size(), 4u);
    EXPECT_EQ(atBound.catalogue->Notes.size(), 4u);
    for (const LoadResult* over : {&moreFiles, &moreNotes}) {
        ASSERT_FALSE(over->loaded());
        EXPECT_EQ(over->refusalText,
                  "a list of the index has more than 4 lines, more than the viewer can show");
    }
    EXPECT_TRUE(tarnwick::LoadIndexBytes(head + fourFiles + "+ E.C\n").loaded());
}

}  // namespace
