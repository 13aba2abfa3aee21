#include "core/search/engine/find_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/common/test_hooks.h"
#include "tests/core/search/engine/random_collection.h"
#include "tests/core/support/find_step_reference.h"

namespace {

using tarnwick::FindOutcome;
using tarnwick::SearchPattern;

class Recorder : public tarnwick::FindStepObserver {
public:
    void LeavingFile() override { events.push_back("leave"); }
    void SearchingFile(std::string_view name) override {
        events.push_back("search " + std::string(name));
    }
    std::vector<std::string> events;
};

// The viewer's Find text state and what one press leaves in it.
struct Presses {
    tarnwick::IndexLocation index;
    std::int32_t FindFileIndex = -1;
    std::int64_t FindLineIndex = 0;
    tarnwick::SearchedFile FindLines;
    Recorder observer;
    std::int32_t lastFile = -2;

    // Everything a press can be seen by, written down.
    std::string Press(const tarnwick::FindStepResult& result) {
        std::string seen = std::to_string(static_cast<int>(result.outcome)) + " " + result.error +
                           " at " + std::to_string(FindFileIndex) + ":" +
                           std::to_string(FindLineIndex) + " name " +
                           std::string(index.MemberName());
        // The content is compared whenever the press may have changed it: not when it went on
        // in the same file.
        if (result.outcome != FindOutcome::Match || FindFileIndex != lastFile)
            seen += " text " + std::to_string(std::hash<std::string_view>{}(FindLines.Text())) +
                    "/" + std::to_string(FindLines.Text().size()) +
                    (FindLines.empty() ? " empty" : "");
        lastFile = FindFileIndex;
        if (result.outcome == FindOutcome::Match)
            seen += " matched " +
                    std::string(FindLines.Line(static_cast<std::size_t>(FindLineIndex - 1)));
        for (const std::string& event : observer.events) seen += " / " + event;
        observer.events.clear();
        // The viewer starts over after the last match, as Find text does.
        if (result.outcome == FindOutcome::Exhausted) FindFileIndex = -1;
        return seen;
    }
};

TEST(FindStepAheadTest, everyPressLeavesWhatFindStepLeavesAtEveryThreadCount) {
    const SearchPattern patterns[] = {
        SearchPattern::FromBytes("needle", {false, false}),
        SearchPattern::FromBytes("NEEDLE", {true, true}),
        SearchPattern::FromBytes("absent", {false, false}),
    };
    for (std::uint32_t seed = 21; seed <= 23; ++seed) {
        tarnwick_test::RandomCollection c(seed, 40);
        // A pass that ends on missing members leaves findLines as the last read one left it.
        if (seed != 21) c.AppendMissing(seed - 21);
        for (const SearchPattern& pattern : patterns) {
            for (const std::size_t threads : {1u, 2u, 5u, 16u}) {
                Presses step, ahead;
                step.index = ahead.index = c.index;
                // Two whole rounds: the press after the last match starts over.
                int exhausted = 0;
                for (int press = 0; exhausted < 2; ++press) {
                    const tarnwick::FindStepResult byStep =
                        tarnwick_test::FindStep(c.files, step.index, pattern, step.FindFileIndex,
                                                step.FindLineIndex, step.FindLines, step.observer);
                    const tarnwick::FindStepResult byAhead = tarnwick::FindStepAhead(
                        c.files, ahead.index, pattern, ahead.FindFileIndex, ahead.FindLineIndex,
                        ahead.FindLines, ahead.observer, threads);
                    ASSERT_EQ(ahead.Press(byAhead), step.Press(byStep))
                        << "seed " << seed << ", text " << pattern.bytes() << ", " << threads
                        << " threads, press " << press;
                    if (byStep.outcome == FindOutcome::Exhausted) ++exhausted;
                }
            }
        }
    }
}

TEST(FindStepAheadTest, aPressPastTheLastFileEndsAsFindStepDoes) {
    const tarnwick_test::RandomCollection c(3, 5);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    Presses step, ahead;
    step.index = ahead.index = c.index;
    step.FindFileIndex = ahead.FindFileIndex = 5;  // the file count: Exhausted not yet reset
    step.FindLineIndex = ahead.FindLineIndex = 3;
    EXPECT_EQ(
        ahead.Press(tarnwick::FindStepAhead(c.files, ahead.index, pattern, ahead.FindFileIndex,
                                            ahead.FindLineIndex, ahead.FindLines, ahead.observer)),
        step.Press(tarnwick_test::FindStep(c.files, step.index, pattern, step.FindFileIndex,
                                           step.FindLineIndex, step.FindLines, step.observer)));
}

// The observer hears of each file while the press is still searching, so that the status line
// names the files as they are reached: a read of the third member waits until the observer
// has been told of the second (with a bound only so that a fault fails rather than hangs).
TEST(FindStepAheadTest, theObserverHearsOfEachFileWhileThePressGoesOn) {
    struct {
        tarnwick_test::TempDir dir;
        tarnwick::TextLines files;
        tarnwick::IndexLocation index;
    } c;
    for (const char* name : {"A.C", "B.C", "C.C", "D.C"}) {
        tarnwick_test::WriteMember(c.dir.path() + "/" + name, "int hay;\nint stack;\n");
        c.files.append(tarnwick_test::FilesLine(name));
    }
    c.index.SetIndexPath(c.dir.path() + "/Pellicor.ndx");
    const auto pattern = SearchPattern::FromBytes("zqxv", {});  // matches nothing
    class Counter : public tarnwick::FindStepObserver {
    public:
        void LeavingFile() override {}
        void SearchingFile(std::string_view) override { ++searched; }
        std::atomic<int> searched{0};
    } observer;
    std::atomic<int> reads{0};
    std::atomic<bool> heardInTime{true};
    tarnwick::SetWholeFileReadHookForTesting([&](std::size_t) {
        if (++reads != 3) return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (observer.searched.load() < 2) {
            if (std::chrono::steady_clock::now() > giveUp) {
                heardInTime = false;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    tarnwick::IndexLocation index = c.index;
    std::int32_t fileIndex = -1;
    std::int64_t lineIndex = 0;
    tarnwick::SearchedFile lines;
    const auto result =
        tarnwick::FindStepAhead(c.files, index, pattern, fileIndex, lineIndex, lines, observer, 1);
    tarnwick::SetWholeFileReadHookForTesting(nullptr);
    EXPECT_EQ(result.outcome, FindOutcome::Exhausted);
    EXPECT_GE(reads.load(), 3);
    EXPECT_TRUE(heardInTime.load());
    EXPECT_EQ(observer.searched.load(), 4);
}

}  // namespace
