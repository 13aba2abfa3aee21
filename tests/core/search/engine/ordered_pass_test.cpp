#include "core/search/engine/ordered_pass.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/search/find_step.h"
#include "tests/core/search/engine/random_collection.h"

namespace {

using tarnwick::MemberOutcome;
using tarnwick::MemberReport;
using tarnwick::OrderedPass;
using tarnwick::PassOptions;
using tarnwick::SearchPattern;

// What a pass hands over, written down in order: each member reached, each match and each
// read failure.
std::vector<std::string> Trace(const MemberReport& report) {
    std::vector<std::string> out{"reach " + std::to_string(report.file) + " " +
                                 std::string(report.name)};
    if (report.outcome == MemberOutcome::ReadFailed)
        out.push_back("fail " + std::string(report.error));
    if (report.outcome == MemberOutcome::Searched)
        for (const tarnwick::LineMatch& match : *report.matches)
            out.push_back(std::to_string(match.line) + ":" + std::string(match.text));
    return out;
}

std::vector<std::string> EnginePass(const tarnwick_test::RandomCollection& c,
                                    const SearchPattern& pattern, PassOptions options) {
    std::vector<std::string> trace;
    OrderedPass pass(c.files, c.index, pattern, options);
    EXPECT_TRUE(pass.Run([&](const MemberReport& report) {
        for (std::string& event : Trace(report)) trace.push_back(std::move(event));
        return true;
    }));
    return trace;
}

// The reference: one Find text pass, FindStep after FindStep, as the viewer's presses make it.
class Reached : public tarnwick::FindStepObserver {
public:
    Reached(std::vector<std::string>& trace, const std::int32_t& file)
        : trace_(trace), file_(file) {}
    void LeavingFile() override {}
    void SearchingFile(std::string_view name) override {
        trace_.push_back("reach " + std::to_string(file_) + " " + std::string(name));
    }

private:
    std::vector<std::string>& trace_;
    const std::int32_t& file_;
};

std::vector<std::string> StepPass(const tarnwick_test::RandomCollection& c,
                                  const SearchPattern& pattern) {
    std::vector<std::string> trace;
    tarnwick::IndexLocation index = c.index;
    std::int32_t FindFileIndex = -1;
    std::int64_t FindLineIndex = 0;
    tarnwick::SearchedFile FindLines;
    Reached observer(trace, FindFileIndex);
    for (;;) {
        const tarnwick::FindStepResult step = tarnwick::FindStep(
            c.files, index, pattern, FindFileIndex, FindLineIndex, FindLines, observer);
        if (step.outcome == tarnwick::FindOutcome::Exhausted) break;
        if (step.outcome == tarnwick::FindOutcome::ReadFailed) {
            trace.push_back("fail " + step.error);
            continue;
        }
        trace.push_back(std::to_string(FindLineIndex - 1) + ":" +
                        std::string(FindLines.Line(static_cast<std::size_t>(FindLineIndex - 1))));
    }
    return trace;
}

TEST(OrderedPassTest, GivesWhatFindStepGivesInTheSameOrderAtEveryThreadCount) {
    const SearchPattern patterns[] = {
        SearchPattern::FromBytes("needle", {false, false}),
        SearchPattern::FromBytes("needle", {true, true}),
        SearchPattern::FromBytes("le", {false, true}),
        SearchPattern::FromBytes("", {false, false}),
    };
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        const tarnwick_test::RandomCollection c(seed, 90);
        for (const SearchPattern& pattern : patterns) {
            const std::vector<std::string> reference = StepPass(c, pattern);
            ASSERT_GT(reference.size(), 90u);
            for (std::size_t threads = 1; threads <= 16; ++threads) {
                PassOptions options;
                options.threads = threads;
                options.windowFiles = 1 + threads % 7;
                options.windowBytes = threads % 2 ? std::size_t{32} << 10 : std::size_t{128} << 20;
                EXPECT_EQ(EnginePass(c, pattern, options), reference)
                    << "seed " << seed << ", text \"" << pattern.bytes() << "\", " << threads
                    << " threads";
            }
        }
    }
}

TEST(OrderedPassTest, FirstMatchOnlyKeepsEachMembersFirstLineAndItsSearchedFile) {
    const tarnwick_test::RandomCollection c(7, 60);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 4u}) {
        PassOptions all, first;
        all.threads = first.threads = threads;
        first.firstMatchOnly = true;
        std::vector<std::int64_t> firstLines, expected;
        OrderedPass(c.files, c.index, pattern, all).Run([&](const MemberReport& report) {
            if (report.outcome == MemberOutcome::Searched && !report.matches->empty())
                expected.push_back(report.matches->front().line);
            return true;
        });
        OrderedPass(c.files, c.index, pattern, first).Run([&](const MemberReport& report) {
            if (report.outcome != MemberOutcome::Searched || report.matches->empty()) return true;
            EXPECT_EQ(report.matches->size(), 1u);
            firstLines.push_back(report.matches->front().line);
            // The handed-over file searches on from the line after, as FindLines would.
            tarnwick::SearchedFile taken;
            std::swap(taken, *report.content);
            const auto line = static_cast<std::size_t>(report.matches->front().line);
            EXPECT_EQ(taken.FindLine(pattern, line), line);
            return true;
        });
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(firstLines, expected);
    }
}

TEST(OrderedPassTest, ARangeOfFilesLinesAndAnEarlyStopHandOverExactlyThoseMembers) {
    const tarnwick_test::RandomCollection c(11, 80);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 3u, 8u}) {
        PassOptions options;
        options.threads = threads;
        options.from = 17;
        options.to = 61;
        std::vector<std::size_t> seen;
        OrderedPass pass(c.files, c.index, pattern, options);
        EXPECT_FALSE(pass.Run([&](const MemberReport& report) {
            seen.push_back(report.file);
            return report.file < 40;
        }));
        std::vector<std::size_t> expected;
        for (std::size_t f = 17; f <= 40; ++f) expected.push_back(f);
        EXPECT_EQ(seen, expected) << threads << " threads";
    }
    // A range past the end, or empty, hands over nothing and is complete.
    PassOptions beyond;
    beyond.from = 500;
    bool called = false;
    EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, beyond).Run([&](const MemberReport&) {
        called = true;
        return true;
    }));
    EXPECT_FALSE(called);
}

TEST(OrderedPassTest, StopFromAnotherThreadEndsThePass) {
    const tarnwick_test::RandomCollection c(5, 200);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 6u}) {
        PassOptions options;
        options.threads = threads;
        OrderedPass pass(c.files, c.index, pattern, options);
        std::atomic<std::size_t> handed{0};
        std::thread stopper;
        const bool complete = pass.Run([&](const MemberReport&) {
            // The stop comes from elsewhere while the pass is under way; the consumer keeps
            // saying yes and waits until the stop is in before it returns.
            if (handed++ == 10) {
                std::atomic<bool> sent{false};
                stopper = std::thread([&] {
                    pass.Stop();
                    sent = true;
                });
                while (!sent) std::this_thread::yield();
            }
            return true;
        });
        stopper.join();
        EXPECT_FALSE(complete);
        EXPECT_EQ(handed.load(), 11u) << threads << " threads";
    }
}

TEST(OrderedPassTest, UsableProcessorsIsTheAffinityMask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(tarnwick::UsableProcessors(), static_cast<std::size_t>(CPU_COUNT(&set)));
}

}  // namespace
