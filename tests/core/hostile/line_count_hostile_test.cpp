// Members of more lines than a list can number (2^31 and more). Such a file takes gigabytes,
// so the tests take a small file as if billions of empty lines came before its text
// (SetTestLinesBeforeForTesting): the counts and numbers are those of the real file, the
// memory is not. One rule holds in every path: line numbers and positions are 64-bit, a search
// always moves on past its last match, and only a list refuses a member, with "too many lines".

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/common/test_hooks.h"
#include "core/search/engine/find_ahead.h"
#include "core/viewer/member_lines.h"
#include "core/viewer/test_hooks.h"
#include "tests/core/hostile/hostile_files.h"
#include "tests/core/support/line_vector.h"
#include "tests/core/support/temp_dir.h"

using namespace std::string_literals;

namespace {

using tarnwick::FindOutcome;
using tarnwick::SearchPattern;
using tarnwick_test::Write;

constexpr std::size_t kListLines = tarnwick::kMostMemberLines;  // 2^31 - 1

// BIG.C stands for 2^31 - 1 empty lines followed by its own text; every other file is itself.
class ManyLines : public testing::Test {
protected:
    void SetUp() override { Before(kListLines); }
    void TearDown() override { tarnwick::SetTestLinesBeforeForTesting({}); }
    void Before(std::size_t lines) {
        tarnwick::SetTestLinesBeforeForTesting([lines](const std::string& path) {
            return path.ends_with("/BIG.C") ? lines : std::size_t{0};
        });
    }

    // One Find Next; the member and line number it stops at ("" when none).
    std::string Step(const std::string& text) {
        const tarnwick::FindStepResult result =
            tarnwick::FindStepAhead(files, index, SearchPattern::FromBytes(text, {}), FindFileIndex,
                                    FindLineIndex, FindLines, observer);
        if (result.outcome != FindOutcome::Match) return "";
        return std::string(index.MemberName()) + ":" + std::to_string(FindLineIndex) + ":" +
               std::string(FindLines.Line(static_cast<std::size_t>(FindLineIndex - 1)));
    }

    // An index listing BIG.C, then SMALL.C.
    void Collection(const std::string& big) {
        Write(dir.path() + "/BIG.C", big);
        Write(dir.path() + "/SMALL.C", "int needle;\n");
        for (const char* line : {"  BIG.C       big", "  SMALL.C     small"}) files.append(line);
        index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    }

    struct Quiet : tarnwick::FindStepObserver {
        void LeavingFile() override {}
        void SearchingFile(std::string_view) override {}
    } observer;
    tarnwick_test::TempDir dir;
    tarnwick::TextLines files;
    tarnwick::IndexLocation index;
    std::int32_t FindFileIndex = -1;
    std::int64_t FindLineIndex = 0;
    tarnwick::SearchedFile FindLines;
};

// The match at line 2^31 (numbered from 1) and the one after it are found in turn, and the
// search goes on to the next file: a 32-bit line index wrapped there and began the file again.
TEST_F(ManyLines, findGoesOnPastAMatchAtLine2To31AndOnToTheNextFile) {
    Collection("needle\nhay\nneedle again\n");
    EXPECT_EQ(Step("needle"), "BIG.C:2147483648:needle");
    EXPECT_EQ(Step("needle"), "BIG.C:2147483650:needle again");
    EXPECT_EQ(Step("needle"), "SMALL.C:1:int needle;");
    EXPECT_EQ(Step("needle"), "");
    EXPECT_EQ(FindFileIndex, 2);
}

// A list numbers at most 2^31 - 1 lines: one more is "too many lines", in the view window's
// read and in the lines Find text hands to its window, not "too large to hold in memory".
TEST_F(ManyLines, aMemberOfOneLineMoreThanAListHoldsHasTooManyLines) {
    Collection("needle\n");
    const std::string big = dir.path() + "/BIG.C";
    const tarnwick::MemberLines read = tarnwick::ReadMemberLines(big);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Cannot read file \"" + big + "\": it has too many lines");
    EXPECT_EQ(read.error(), tarnwick::TooManyLinesError(big));

    ASSERT_EQ(Step("needle"), "BIG.C:2147483648:needle");
    EXPECT_THROW(FindLines.HandOverLines(), tarnwick::TooManyLines);
    // Left as it was: the search goes on in it.
    EXPECT_EQ(FindLines.Text(), "needle\n");
    EXPECT_EQ(Step("needle"), "SMALL.C:1:int needle;");
}

// Exactly as many lines as a list holds: read, the last line numbered 2^31 - 1.
TEST_F(ManyLines, aMemberOfAsManyLinesAsAListHoldsReads) {
    Before(kListLines - 1);
    Collection("needle\n");
    const tarnwick::MemberLines read = tarnwick::ReadMemberLines(dir.path() + "/BIG.C");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().size(), 1u);  // the stand-in lines are counted, not made
    ASSERT_EQ(Step("needle"), "BIG.C:2147483647:needle");
    EXPECT_EQ(FindLines.HandOverLines().size(), 1u);
}

// The lines Find text hands to its window are its own buffer (the member is held once), and
// the search goes on in them; a failed allocation of the line table leaves the content whole.
TEST(HandOverLines, theWindowsLinesAreTheSearchBufferAndTheSearchGoesOnInThem) {
    tarnwick_test::TempDir dir;
    const std::string path = dir.path() + "/M.C";
    Write(path, "one needle\r\ntwo\rthree needle\n\0after the NUL needle"s);
    tarnwick::SearchedFile file;
    const tarnwick::Done read = file.Read(path);
    ASSERT_TRUE(read.ok()) << read.error();
    const SearchPattern needle = SearchPattern::FromBytes("needle", {});
    ASSERT_EQ(file.FindLine(needle, 0), std::optional<std::size_t>(0));

    tarnwick::FailAllocationsAfterForTesting(0);
    EXPECT_THROW(file.HandOverLines(), std::bad_alloc);
    tarnwick::FailAllocationsAfterForTesting(static_cast<std::size_t>(-1));
    EXPECT_EQ(file.Text(), "one needle\r\ntwo\rthree needle\n");

    const tarnwick::TextLines lines = file.HandOverLines();
    EXPECT_EQ(tarnwick_test::LineVector(lines),
              (std::vector<std::string>{"one needle", "two", "three needle"}));
    // One buffer for both: the search goes on in the window's bytes. (Cutting the buffer to
    // the text may move it, as realloc may; it is then still held once.)
    EXPECT_EQ(file.Text().data(), lines[0].data());
    EXPECT_EQ(file.Text(), "one needle\r\ntwo\rthree needle\n");
    EXPECT_EQ(file.FindLine(needle, 1), std::optional<std::size_t>(2));
    EXPECT_EQ(file.Line(2), "three needle");
    EXPECT_EQ(file.FindLine(needle, 3), std::nullopt);
}

}  // namespace
