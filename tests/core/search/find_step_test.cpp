/*
 * Runs the step-by-step search over a small fixture collection and pins what each step reports,
 * where it stops and which observer events it sends. The fixture is parameterized, so the same
 * expectations are checked against FindStepAhead and the reference FindStep. A step resumes from
 * FindFileIndex, FindLineIndex and FindLines, which the fixture keeps between calls, so the order
 * of the Step calls in a test is part of what it checks. The tests at the end use SearchedFile
 * alone, for line splitting, empty patterns and reuse of one object over several reads.
 */
#include "core/search/find_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/search/engine/find_ahead.h"
#include "tests/core/support/find_step_reference.h"
#include "tests/core/support/line_vector.h"
#include "tests/core/support/temp_dir.h"

namespace {

using tarnwick::Done;
using tarnwick::FindOutcome;
using tarnwick::SearchedFile;
using tarnwick::SearchOptions;
using tarnwick::SearchPattern;

// Writes down what the step tells the viewer, in order.
class Recorder : public tarnwick::FindStepObserver {
public:
    // Events are kept as plain strings in one list, so the order of leaving and searching is
    // compared along with their number.
    void LeavingFile() override { events.push_back("leave"); }
    void SearchingFile(std::string_view name) override {
        events.push_back("search " + std::string(name));
    }
    // Handing the list over and leaving an empty one behind means each check sees just the events
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Public so that a test can look at the running total over several steps without emptying it.
    std::vector<std::string> events;
};

// The program's step, and the reference its equivalence tests hold it against, on the same
// cases.
enum class Stepper { Ahead, Reference };
// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// when a test fails.
void PrintTo(Stepper stepper, std::ostream* out) {
    *out << (stepper == Stepper::Ahead ? "FindStepAhead" : "the reference FindStep");
}

// The fixture collection copied to a fresh directory, with DIRMEM.C made a directory: it
// passes the readability test but cannot be read.
class FindStepTest : public ::testing::TestWithParam<Stepper> {
protected:
    // A fatal failure here keeps the test body from running, so no test steps through a collection
    // that did not load.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(std::string(TARNWICK_TEST_DATA) + "/search", dir.path());
        fs::create_directory(dir.path() + "/DIRMEM.C");
        // The index is loaded from the copy, so member paths resolve inside the temporary
        // directory; the read error expected for DIRMEM.C names that path.
        tarnwick::LoadResult result = tarnwick::LoadIndexFile(dir.path() + "/search.ndx");
        ASSERT_TRUE(result.loaded()) << result.refusalText;
        catalogue = std::move(*result.catalogue);
        index.SetIndexPath(result.IndexPath);
    }

    // Both steppers get the same position, buffer and observer, so a test body needs no knowledge
    // of which one it is driving.
    tarnwick::FindStepResult Run(const tarnwick::TextLines& files, const SearchPattern& pattern) {
        if (GetParam() == Stepper::Reference)
            return tarnwick_test::FindStep(files, index, pattern, FindFileIndex, FindLineIndex,
                                           FindLines, observer);
        return tarnwick::FindStepAhead(files, index, pattern, FindFileIndex, FindLineIndex,
                                       FindLines, observer);
    }
    // The error text is stored on each call, success or not, so a test must look at it before the
    // next Step replaces it.
    FindOutcome Step(const std::string& text, SearchOptions options = {}) {
        const tarnwick::FindStepResult result =
            Run(catalogue.Files, SearchPattern::FromBytes(text, options));
        error = result.error;
        return result.outcome;
    }
    std::string MatchedLine() const {
        return std::string(FindLines.Line(static_cast<std::size_t>(FindLineIndex - 1)));
    }

    tarnwick_test::TempDir dir;
    tarnwick::Catalogue catalogue;
    tarnwick::IndexLocation index;
    // -1 stands before the first file, so the first step moves on to index 0. After the last file
    // the index equals the number of files.
    std::int32_t FindFileIndex = -1;
    std::int64_t FindLineIndex = 0;
    SearchedFile FindLines;
    Recorder observer;
    std::string error;
};

// Positions in the collection's Files list. Indexes 2 to 4 are EMPTY.C, NULFIRST.C and MISSING.C,
// where no step ever stops. kFileCount is also the value FindFileIndex holds once the search is
// exhausted.
constexpr std::int32_t kLast = 0, kTwice = 1, kDirectory = 5, kNext = 6, kFileCount = 7;

TEST_P(FindStepTest, walksTheCollectionMatchByMatchInFilesOrder) {
    // A match on the last line of a file without a final line end.
    ASSERT_EQ(Step("needle"), FindOutcome::Match);
    EXPECT_EQ(FindFileIndex, kLast);
    EXPECT_EQ(FindLineIndex, 3);
    EXPECT_EQ(MatchedLine(), "/* needle */");
    EXPECT_EQ(tarnwick_test::LineVector(FindLines.Lines()),
              (std::vector<std::string>{"int a;", "int b;", "/* needle */"}));
    // The first step reports a leave too, although no file has been searched before it.
    EXPECT_EQ(observer.Take(), (std::vector<std::string>{"leave", "search LAST.C"}));

    // The next step leaves that file before it looks further, and finds the next file's match.
    ASSERT_EQ(Step("needle"), FindOutcome::Match);
    EXPECT_EQ(FindFileIndex, kTwice);
    EXPECT_EQ(FindLineIndex, 1);
    EXPECT_EQ(MatchedLine(), "needle needle");  // two occurrences, reported once
    EXPECT_EQ(observer.Take(), (std::vector<std::string>{"leave", "search TWICE.C"}));

    // Within the same file: no leaving, and the line after a lone CR counts as its own.
    ASSERT_EQ(Step("needle"), FindOutcome::Match);
    EXPECT_EQ(FindFileIndex, kTwice);
    EXPECT_EQ(FindLineIndex, 3);
    EXPECT_EQ(MatchedLine(), "needles");
    // An empty list here shows that going on within a file neither leaves it nor searches it anew.
    EXPECT_EQ(observer.Take(), std::vector<std::string>{});

    // The empty and the NUL-first member have no lines; the missing one is skipped silently;
    // the directory passes the readability test but cannot be read.
    ASSERT_EQ(Step("needle"), FindOutcome::ReadFailed);
    EXPECT_EQ(FindFileIndex, kDirectory);
    EXPECT_TRUE(FindLines.empty());
    EXPECT_EQ(error, "Cannot read file \"" + dir.path() + "/DIRMEM.C\": it is a directory");
    // One step passes four members before it returns, and each gets its own pair of events,
    // MISSING.C included even though it yields no outcome of its own.
    EXPECT_EQ(observer.Take(),
              (std::vector<std::string>{"leave", "search EMPTY.C", "leave", "search NULFIRST.C",
                                        "leave", "search MISSING.C", "leave", "search DIRMEM.C"}));

    // The next step passes on from the file that failed.
    ASSERT_EQ(Step("needle"), FindOutcome::Match);
    EXPECT_EQ(FindFileIndex, kNext);
    EXPECT_EQ(FindLineIndex, 1);
    EXPECT_EQ(MatchedLine(), "needle first");
    EXPECT_EQ(observer.Take(), (std::vector<std::string>{"leave", "search NEXT.C"}));

    ASSERT_EQ(Step("needle"), FindOutcome::Match);
    EXPECT_EQ(MatchedLine(), "NEEDLE shouts");  // match case is off

    ASSERT_EQ(Step("needle"), FindOutcome::Exhausted);
    EXPECT_EQ(FindFileIndex, kFileCount);
    // The events were last taken before the second match in NEXT.C. The single leave therefore
    // belongs to the exhausted step, and that second match added none.
    EXPECT_EQ(observer.Take(), (std::vector<std::string>{"leave"}));

    // Starting over finds the first match again.
    FindFileIndex = -1;
    // Only the file index was put back; FindLineIndex and FindLines still hold what the exhausted
    // step left, and must not influence the new search.
    ASSERT_EQ(Step("needle"), FindOutcome::Match);
    EXPECT_EQ(FindFileIndex, kLast);
    EXPECT_EQ(FindLineIndex, 3);
}

TEST_P(FindStepTest, optionsDecideWhichLinesMatch) {
    std::vector<std::string> found;
    const SearchOptions caseAndWord{true, true};
    // The loop ends on Exhausted alone. The ReadFailed step for the directory adds nothing to the
    // list, and the search carries on behind it.
    for (FindOutcome outcome; (outcome = Step("needle", caseAndWord)) != FindOutcome::Exhausted;)
        if (outcome == FindOutcome::Match)
            found.push_back(std::string(index.MemberName()) + ":" + std::to_string(FindLineIndex) +
                            ":" + MatchedLine());
    EXPECT_EQ(found, (std::vector<std::string>{"LAST.C:3:/* needle */", "TWICE.C:1:needle needle",
                                               "NEXT.C:1:needle first"}));
}

TEST_P(FindStepTest, noMatchAnywhereRunsOutAfterVisitingEveryMember) {
    ASSERT_EQ(Step("absent"), FindOutcome::ReadFailed);  // the directory, on the way
    ASSERT_EQ(Step("absent"), FindOutcome::Exhausted);
    EXPECT_EQ(FindFileIndex, kFileCount);
    // The events of both steps are counted together: a leave and a search for each of the 7
    // members, then the closing leave, 2 * 7 + 1 = 15.
    EXPECT_EQ(observer.events.size(), 2u * kFileCount + 1);
}

// With no files the index moves from -1 to 0, which already equals the file count, so the step
// leaves once and searches nothing.
TEST_P(FindStepTest, anEmptyFilesListIsExhaustedAtOnce) {
    const tarnwick::TextLines noFiles;
    const tarnwick::FindStepResult result = Run(noFiles, SearchPattern::FromBytes("x", {}));
    EXPECT_EQ(result.outcome, FindOutcome::Exhausted);
    EXPECT_EQ(FindFileIndex, 0);
    EXPECT_EQ(observer.Take(), (std::vector<std::string>{"leave"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, FindStepTest, ::testing::Values(Stepper::Ahead, Stepper::Reference),
                         [](const ::testing::TestParamInfo<Stepper>& info) {
                             // The returned text becomes part of the test name, so it must be
                             // unique per parameter and hold no spaces or punctuation.
                             return info.param == Stepper::Ahead ? "ahead" : "reference";
                         });

TEST(SearchedFile, linesFollowTheMemberLineRule) {
    SearchedFile file;
    EXPECT_TRUE(file.empty());
    // LF followed by CR is two line ends and gives the empty line between x and y, while CR LF is
    // one. The end after y opens no further line.
    file.Assign("x\n\ry\r\n");
    EXPECT_EQ(tarnwick_test::LineVector(file.Lines()), (std::vector<std::string>{"x", "", "y"}));
    EXPECT_EQ(file.Line(1), "");
    EXPECT_EQ(file.Line(2), "y");
    EXPECT_EQ(file.Line(3), "");  // no such line
    // The explicit length keeps the NUL in the string; without it the literal would stop there and
    // the case would only test an empty text.
    file.Assign(std::string("\0x", 2));
    EXPECT_TRUE(file.empty());
    // A lone line end makes one empty line, so empty() speaks of having no lines, not of having no
    // text.
    file.Assign("\r\n");
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(file.Lines().size(), 1u);
    file.clear();
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(file.Lines().size(), 0u);
}

TEST(SearchedFile, emptyPatternMatchesEveryNonEmptyLineOnce) {
    SearchedFile file;
    file.Assign("a\n\nbb\r\n\rc");
    std::vector<std::size_t> lines;
    const SearchPattern empty = SearchPattern::FromBytes("", {});
    std::size_t from = 0;
    while (const auto line = file.FindLine(empty, from)) {
        lines.push_back(*line);
        // Continuing from the line after the match is what makes the loop end; from the same line,
        // FindLine would return it again.
        from = *line + 1;
    }
    EXPECT_EQ(lines, (std::vector<std::size_t>{0, 2, 4}));
}

TEST(SearchedFile, readsFileAfterFileIntoTheSameBuffer) {
    tarnwick_test::TempDir dir;
    const std::string big = dir.path() + "/big", small = dir.path() + "/small";
    {
        std::FILE* f = std::fopen(big.c_str(), "wb");
        // Far longer than the second file's seven bytes, so leftover content would show up as
        // extra or longer lines.
        const std::string bytes(100000, 'b');
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        f = std::fopen(small.c_str(), "wb");
        std::fputs("one\ntwo", f);
        std::fclose(f);
    }
    SearchedFile file;
    const Done bigRead = file.Read(big);
    ASSERT_TRUE(bigRead.ok()) << bigRead.error();
    const Done smallRead = file.Read(small);
    ASSERT_TRUE(smallRead.ok()) << smallRead.error();
    // Nothing of the larger file shows through after the smaller one.
    EXPECT_EQ(tarnwick_test::LineVector(file.Lines()), (std::vector<std::string>{"one", "two"}));
    // The object still holds the two lines of the small file at this point; a failed read must
    // drop them rather than leave them to be searched under the wrong name.
    const Done missing = file.Read(dir.path() + "/none");
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(missing.error(),
              "Cannot read file \"" + dir.path() + "/none\": No such file or directory");
}

}  // namespace
