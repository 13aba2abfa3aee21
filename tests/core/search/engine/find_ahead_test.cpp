#include "core/search/engine/find_ahead.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/search/engine/random_collection.h"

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

TEST(FindStepAheadTest, EveryPressLeavesWhatFindStepLeavesAtEveryThreadCount) {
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
                        tarnwick::FindStep(c.files, step.index, pattern, step.FindFileIndex,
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

TEST(FindStepAheadTest, APressPastTheLastFileEndsAsFindStepDoes) {
    const tarnwick_test::RandomCollection c(3, 5);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    Presses step, ahead;
    step.index = ahead.index = c.index;
    step.FindFileIndex = ahead.FindFileIndex = 5;  // the file count: Exhausted not yet reset
    step.FindLineIndex = ahead.FindLineIndex = 3;
    EXPECT_EQ(
        ahead.Press(tarnwick::FindStepAhead(c.files, ahead.index, pattern, ahead.FindFileIndex,
                                            ahead.FindLineIndex, ahead.FindLines, ahead.observer)),
        step.Press(tarnwick::FindStep(c.files, step.index, pattern, step.FindFileIndex,
                                      step.FindLineIndex, step.FindLines, step.observer)));
}

}  // namespace
