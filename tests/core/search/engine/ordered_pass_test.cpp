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
#include "tests/core/support/temp_dir.h"

namespace {

using tarnwick::MemberOutcome;
using tarnwick::MemberReport;
using tarnwick::OrderedPass;
using tarnwick::PassOptions;
using tarnwick::SearchPattern;

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string FilesLine(const std::string& name) {
    char line[64];
    std::snprintf(line, sizeof line, "  %-12s a member", name.c_str());
    return line;
}

// A collection of every kind of member a pass meets, drawn at random: ordinary text with
// matches, empty, NUL-first, NUL inside, large (past a small byte window), missing, a dangling
// link, a directory and a FIFO (both pass the readability test and cannot be read), and names
// that leave the directory.
struct Collection {
    tarnwick_test::TempDir dir;
    tarnwick::TextLines files;
    tarnwick::IndexLocation index;

    explicit Collection(std::uint32_t seed, std::size_t members) {
        std::mt19937 random(seed);
        auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        const char* const words[] = {"needle", "Needle", "needles", "xneedle", "hay",
                                     "stack",  "NEEDLE", "need",    "le",      "int x;"};
        const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
        auto text = [&](std::size_t lines) {
            std::string bytes;
            for (std::size_t l = 0; l < lines; ++l) {
                for (std::size_t w = below(4); w > 0; --w) {
                    bytes += words[below(std::size(words))];
                    bytes += below(3) == 0 ? "_" : " ";
                }
                if (l + 1 < lines || below(2) == 0) bytes += ends[below(std::size(ends))];
            }
            return bytes;
        };
        for (std::size_t m = 0; m < members; ++m) {
            const std::string name = "M" + std::to_string(m) + ".C";
            const std::string path = dir.path() + "/" + name;
            std::string listed = name;
            switch (below(14)) {
                case 0:
                    Write(path, "");
                    break;
                case 1:
                    Write(path, std::string("\0", 1) + text(5));
                    break;
                case 2:
                    Write(path, text(6) + std::string("\0", 1) + text(6));
                    break;
                case 3:
                    Write(path, text(8000));
                    break;  // past the small byte window
                case 4:
                    break;  // missing
                case 5:
                    ::symlink((dir.path() + "/nowhere").c_str(), path.c_str());
                    break;
                case 6:
                    std::filesystem::create_directory(path);
                    break;
                case 7:
                    ::mkfifo(path.c_str(), 0600);
                    break;
                case 8:
                    listed = "../" + name;
                    break;
                default:
                    Write(path, text(1 + below(40)));
                    break;
            }
            files.append(FilesLine(listed));
        }
        index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    }
};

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

std::vector<std::string> EnginePass(const Collection& c, const SearchPattern& pattern,
                                    PassOptions options) {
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

std::vector<std::string> StepPass(const Collection& c, const SearchPattern& pattern) {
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
        const Collection c(seed, 90);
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
    const Collection c(7, 60);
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
    const Collection c(11, 80);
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
    const Collection c(5, 200);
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
