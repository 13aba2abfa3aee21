#include "core/search/engine/ordered_pass.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/common/test_hooks.h"
#include "core/search/find_step.h"
#include "core/search/search_pattern.h"
#include "core/search/skipped_member.h"
#include "tests/core/search/engine/random_collection.h"
#include "tests/core/support/find_step_reference.h"
#include "tests/support/sanitized.h"

namespace {

using tarnwick::LineMatch;
using tarnwick::MemberInfo;
using tarnwick::OrderedPass;
using tarnwick::PassOptions;
using tarnwick::SearchPattern;

// What a pass hands over, written down in order: each member reached, each match (with the
// offsets of its occurrences) and each read failure. `keep` decides, after each member,
// whether the pass goes on.
class TraceSink : public tarnwick::MatchSink {
public:
    // Asked where a member ends (Skipped, ReadFailed, EndMember), not from BeginMember or Match,
    // so a false still leaves that member's matches in the trace. Tests also use it to run their
    // own code in the middle of a pass.
    std::function<bool(const MemberInfo&)> keep = [](const MemberInfo&) { return true; };
    std::vector<std::string> trace;

    // Leaves only the reach line, just as a member that was searched without a match does, so the
    // trace doesn't depend on which way the pass took.
    bool Skipped(const MemberInfo& member) override {
        Reach(member);
        return keep(member);
    }
    bool ReadFailed(const MemberInfo& member, std::string_view error) override {
        Reach(member);
        trace.push_back("fail " + std::string(error));
        return keep(member);
    }
    bool BeginMember(const MemberInfo& member, const tarnwick::SearchedFile&) override {
        Reach(member);
        return true;
    }
    // Writes the zero-based line, its text and then each occurrence as start and length within the
    // line: "a needle" on a first line, with occurrences asked for, gives "0:a needle @2+6".
    // StepPass builds the same string, so the two must be changed together.
    bool Match(const LineMatch& match) override {
        std::string line = std::to_string(match.line) + ":" + std::string(match.text);
        for (const tarnwick::Occurrence& at : match.occurrences)
            line += " @" + std::to_string(at.start) + "+" + std::to_string(at.length);
        trace.push_back(std::move(line));
        return true;
    }
    bool EndMember(const MemberInfo& member, tarnwick::SearchedFile&, std::int64_t) override {
        return keep(member);
    }

private:
    // The wording must stay equal to that of Reached::SearchingFile, or every comparison with the
    // reference fails.
    void Reach(const MemberInfo& member) {
        trace.push_back("reach " + std::to_string(member.file) + " " + std::string(member.name));
    }
};

// The sink never says no here, so Run must report a complete pass; a false fails the test even if
// the trace happens to agree.
std::vector<std::string> EnginePass(const tarnwick_test::RandomCollection& c,
                                    const SearchPattern& pattern, PassOptions options) {
    TraceSink sink;
    OrderedPass pass(c.files, c.index, pattern, options);
    EXPECT_TRUE(pass.Run(sink));
    return sink.trace;
}

// The reference: one Find text pass, FindStep after FindStep, as the viewer's presses make it.
class Reached : public tarnwick::FindStepObserver {
public:
    // Both are kept by reference: the file number is read when FindStep names a file, so it is the
    // index as FindStep has set it by then. The vector and the index must outlive the observer.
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

// With `occurrences`, each line's occurrences as the matcher gives them for that line.
std::vector<std::string> StepPass(const tarnwick_test::RandomCollection& c,
                                  const SearchPattern& pattern, std::size_t occurrences = 0) {
    std::vector<std::string> trace;
    tarnwick::IndexLocation index = c.index;
    std::int32_t FindFileIndex = -1;
    std::int64_t FindLineIndex = 0;
    tarnwick::SearchedFile FindLines;
    Reached observer(trace, FindFileIndex);
    for (;;) {
        const tarnwick::FindStepResult step = tarnwick_test::FindStep(
            c.files, index, pattern, FindFileIndex, FindLineIndex, FindLines, observer);
        if (step.outcome == tarnwick::FindOutcome::Exhausted) break;
        if (step.outcome == tarnwick::FindOutcome::ReadFailed) {
            trace.push_back("fail " + step.error);
            continue;
        }
        const std::string_view text = FindLines.Line(static_cast<std::size_t>(FindLineIndex - 1));
        std::string line = std::to_string(FindLineIndex - 1) + ":" + std::string(text);
        for (const auto& at : pattern.OccurrencesIn(text, 0, text.size(), occurrences))
            line += " @" + std::to_string(at.start) + "+" + std::to_string(at.length);
        trace.push_back(std::move(line));
    }
    return trace;
}

// Compares the engine with the FindStep reference for thread counts 1 to 16, with the window, the
// byte budget, the kept matches and the occurrences varied along with the count. The order must
// hold even when later members are finished first.
TEST(OrderedPassTest, givesWhatFindStepGivesInTheSameOrderAtEveryThreadCount) {
    const SearchPattern patterns[] = {
        SearchPattern::FromBytes("needle", {false, false}),
        SearchPattern::FromBytes("needle", {true, true}),
        SearchPattern::FromBytes("le", {false, true}),
        SearchPattern::FromBytes("", {false, false}),
    };
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        tarnwick_test::RandomCollection c(seed, 90);
        c.AppendMissing(seed - 1);
        for (const SearchPattern& pattern : patterns) {
            // Without occurrences, with the first, with all.
            const std::size_t wanted[] = {0, 1, SIZE_MAX};
            std::vector<std::string> references[3];
            for (int k = 0; k < 3; ++k) {
                references[k] = StepPass(c, pattern, wanted[k]);
                // With seed 1 the 90 members alone account for 90 reach lines, so more than that
                // means there are matches or failures to compare as well.
                ASSERT_GT(references[k].size(), 90u);
            }
            for (std::size_t threads = 1; threads <= 16; ++threads) {
                PassOptions options;
                options.threads = threads;
                // The remainders mix the settings without a loop for each. With 8 threads: all
                // occurrences (8 % 3 is 2), a window of 2 files, a 128 MB budget and 1 kept match.
                // The expectation below must pick its reference by the same threads % 3.
                options.occurrences = wanted[threads % 3];
                options.windowFiles = 1 + threads % 7;
                options.windowBytes = threads % 2 ? std::size_t{32} << 10 : std::size_t{128} << 20;
                // Few kept matches: most members go on being searched as they are handed over.
                if (threads % 4 == 0) options.keptMatches = threads / 4 - 1;
                EXPECT_EQ(EnginePass(c, pattern, options), references[threads % 3])
                    << "seed " << seed << ", text \"" << pattern.bytes() << "\", " << threads
                    << " threads";
            }
        }
    }
}

// Members of `lines` lines each, every line matching "needle".
struct Uniform {
    tarnwick_test::TempDir dir;
    tarnwick::TextLines files;
    tarnwick::IndexLocation index;
    Uniform(std::size_t members, std::size_t lines) {
        std::string text;
        for (std::size_t l = 0; l < lines; ++l) text += "a needle\n";
        for (std::size_t m = 0; m < members; ++m) {
            const std::string name = "U" + std::to_string(m) + ".C";
            tarnwick_test::WriteMember(dir.path() + "/" + name, text);
            files.append(tarnwick_test::FilesLine(name));
        }
        // The members lie beside the index path and are listed by bare name. Only the path is set;
        // no index file is written here.
        index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    }
};

// Sets the read hook for one test and takes it away after.
struct ReadHook {
    // The hook is global and the tests' hooks refer to local variables. Declared after those
    // locals, this object takes the hook away before they are destroyed, also when an exception
    // leaves the test.
    explicit ReadHook(std::function<void(std::size_t)> hook) {
        tarnwick::SetWholeFileReadHookForTesting(std::move(hook));
    }
    ~ReadHook() { tarnwick::SetWholeFileReadHookForTesting(nullptr); }
};

TEST(OrderedPassTest, firstMatchOnlyKeepsEachMembersFirstLineAndItsSearchedFile) {
    const tarnwick_test::RandomCollection c(7, 60);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 4u}) {
        PassOptions all, first;
        all.threads = first.threads = threads;
        first.firstMatchOnly = true;
        class FirstLines : public tarnwick::MatchSink {
        public:
            FirstLines(const SearchPattern& pattern, bool take) : pattern_(pattern), take_(take) {}
            bool ReadFailed(const MemberInfo&, std::string_view) override { return true; }
            bool BeginMember(const MemberInfo&, const tarnwick::SearchedFile&) override {
                // The count is per member; without the reset only the first member with a match
                // would add a line.
                count_ = 0;
                return true;
            }
            bool Match(const LineMatch& match) override {
                if (count_++ == 0) lines.push_back(match.line);
                return true;
            }
            bool EndMember(const MemberInfo&, tarnwick::SearchedFile& content,
                           std::int64_t matches) override {
                EXPECT_EQ(matches, count_);
                // The run over all matches only supplies the expected lines. A member without a
                // match has added no line, so lines.back() would belong to an earlier member or
                // not exist.
                if (!take_ || matches == 0) return true;
                EXPECT_EQ(matches, 1);
                // The handed-over file searches on from the line after, as FindLines would.
                tarnwick::SearchedFile taken;
                // The sink may take the content away: the swap leaves the pass an empty
                // SearchedFile. FindLine includes the line it starts from, so searching from the
                // recorded line must give that same line.
                std::swap(taken, content);
                const auto line = static_cast<std::size_t>(lines.back());
                EXPECT_EQ(taken.FindLine(pattern_, line), line);
                return true;
            }
            std::vector<std::int64_t> lines;

        private:
            const SearchPattern& pattern_;
            bool take_;
            std::int64_t count_ = 0;
        };
        FirstLines expected(pattern, false), firstLines(pattern, true);
        OrderedPass(c.files, c.index, pattern, all).Run(expected);
        OrderedPass(c.files, c.index, pattern, first).Run(firstLines);
        EXPECT_FALSE(expected.lines.empty());
        EXPECT_EQ(firstLines.lines, expected.lines);
    }
}

// The sink says no at member 40, after it has been handed over, so exactly 17 to 40 are seen, with
// 40 itself included. Members that other threads have already read ahead must not follow.
TEST(OrderedPassTest, aRangeOfFilesLinesAndAnEarlyStopHandOverExactlyThoseMembers) {
    const tarnwick_test::RandomCollection c(11, 80);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 3u, 8u}) {
        PassOptions options;
        options.threads = threads;
        options.from = 17;
        options.to = 61;
        std::vector<std::size_t> seen;
        TraceSink sink;
        sink.keep = [&](const MemberInfo& member) {
            seen.push_back(member.file);
            return member.file < 40;
        };
        OrderedPass pass(c.files, c.index, pattern, options);
        EXPECT_FALSE(pass.Run(sink));
        std::vector<std::size_t> expected;
        for (std::size_t f = 17; f <= 40; ++f) expected.push_back(f);
        EXPECT_EQ(seen, expected) << threads << " threads";
    }
    // A range past the end, or empty, hands over nothing and is complete.
    PassOptions beyond;
    beyond.from = 500;
    TraceSink sink;
    EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, beyond).Run(sink));
    EXPECT_TRUE(sink.trace.empty());
}

TEST(OrderedPassTest, stopFromAnotherThreadEndsThePass) {
    const tarnwick_test::RandomCollection c(5, 200);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 6u}) {
        PassOptions options;
        options.threads = threads;
        OrderedPass pass(c.files, c.index, pattern, options);
        std::atomic<std::size_t> handed{0};
        std::thread stopper;
        TraceSink sink;
        sink.keep = [&](const MemberInfo&) {
            // The stop comes from elsewhere while the pass is under way; the sink keeps saying
            // yes and waits until the stop is in before it returns.
            if (handed++ == 10) {
                // The wait keeps this local alive until the other thread has stored to it, and
                // makes sure the stop is in before the sink returns.
                std::atomic<bool> sent{false};
                stopper = std::thread([&] {
                    pass.Stop();
                    sent = true;
                });
                while (!sent) std::this_thread::yield();
            }
            return true;
        };
        const bool complete = pass.Run(sink);
        // Joining needs a started thread, so this relies on the eleventh member having been
        // reached. The post-increment compares the old value with 10, hence the 11 handed over
        // below.
        stopper.join();
        EXPECT_FALSE(complete);
        EXPECT_EQ(handed.load(), 11u) << threads << " threads";
    }
}

// With three threads and a window of three files, the caller holds one member in the sink while
// the other two threads run out of room. Handing over one member frees one place, so the stop
// itself has to wake both, or Run would wait for them forever.
TEST(OrderedPassTest, aStopWithAFullWindowWakesTheThreadsWaitingForRoom) {
    const Uniform c(40, 3);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    PassOptions options;
    options.threads = 3;
    options.windowFiles = 3;
    OrderedPass pass(c.files, c.index, pattern, options);
    TraceSink sink;
    sink.keep = [&](const MemberInfo&) {
        // The other two threads have read the rest of the window and wait for room for the
        // members after it; one of them would still have none after this member.
        while (pass.waitingForRoomForTesting() < 2) std::this_thread::yield();
        return false;
    };
    EXPECT_FALSE(pass.Run(sink));  // returns at all: no thread is left asleep
}

TEST(OrderedPassTest, startsNoMoreThreadsThanAskedForTheCallerAmongThem) {
    const Uniform c(300, 2);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 3u}) {
        // The hook runs on whichever thread reads, so the set needs the lock. The test allows
        // fewer readers than threads, as a thread may never get a member; with one thread, the
        // only reader must be the caller.
        std::mutex mutex;
        std::set<std::thread::id> readers;
        const ReadHook hook([&](std::size_t) {
            std::lock_guard lock(mutex);
            readers.insert(std::this_thread::get_id());
        });
        PassOptions options;
        options.threads = threads;
        TraceSink sink;
        EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, options).Run(sink));
        EXPECT_LE(readers.size(), threads);
        if (threads == 1) {
            EXPECT_EQ(readers.count(std::this_thread::get_id()), 1u);
        }
    }
}

TEST(OrderedPassTest, theByteBudgetHoldsWhatAllThreadsReadAhead) {
    const Uniform c(60, 100);  // 900 bytes each
    const auto pattern = SearchPattern::FromBytes("needle", {});
    // The difference between reads begun and members handed over is how far the pass has read
    // ahead. The exchange loop keeps its maximum: on failure it reloads seen and tries again only
    // while this thread's value is larger.
    std::atomic<std::size_t> started{0}, handed{0}, most{0};
    const ReadHook hook([&](std::size_t) {
        const std::size_t ahead = ++started - handed;
        std::size_t seen = most;
        while (ahead > seen && !most.compare_exchange_weak(seen, ahead)) {
        }
        for (int k = 0; k < 2000; ++k) std::this_thread::yield();  // a slow read
    });
    PassOptions options;
    options.threads = 4;
    // Wide enough that the file window isn't what limits the four threads, which leaves the byte
    // budget to hold them back.
    options.windowFiles = 16;
    options.windowBytes = 1;  // room for none but the member the sink waits for
    TraceSink sink;
    sink.keep = [&](const MemberInfo&) {
        for (int k = 0; k < 200; ++k) std::this_thread::yield();  // a slow sink
        ++handed;
        return true;
    };
    EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, options).Run(sink));
    EXPECT_EQ(handed.load(), 60u);
    // The member waited for, and the next one as soon as the last is handed over.
    EXPECT_LE(most.load(), 2u);
}

// The fifth read throws, and the pass must turn that into one failed member and still run to the
// end. With several threads which member fails isn't fixed, so the test counts failures instead of
// naming one.
TEST(OrderedPassTest, anExceptionWhileAMemberIsReadMakesItAReadFailure) {
    const Uniform c(12, 2);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 4u}) {
        std::atomic<int> reads{0};
        const ReadHook hook([&](std::size_t) {
            if (++reads == 5) throw std::bad_alloc();
        });
        PassOptions options;
        options.threads = threads;
        TraceSink sink;
        EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, options).Run(sink));
        // The first letter is enough to tell entries apart: failures begin with "fail", members
        // with "reach" and matches with a digit.
        const auto failures = std::count_if(sink.trace.begin(), sink.trace.end(),
                                            [](const std::string& e) { return e[0] == 'f'; });
        EXPECT_EQ(failures, 1) << threads << " threads";
        EXPECT_NE(std::find_if(sink.trace.begin(), sink.trace.end(),
                               [](const std::string& e) {
                                   return e.find("it is too large to hold in memory") !=
                                          std::string::npos;
                               }),
                  sink.trace.end());
    }
}

// The throw at the seventh member has to reach the caller of Run with the other threads ended, and
// no eighth member may be handed over after it.
TEST(OrderedPassTest, anExceptionFromTheSinkEndsThePassAndComesOutOfRun) {
    const Uniform c(50, 2);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 4u}) {
        PassOptions options;
        options.threads = threads;
        std::size_t handed = 0;
        TraceSink sink;
        sink.keep = [&](const MemberInfo&) {
            if (++handed == 7) throw std::runtime_error("sink");
            return true;
        };
        OrderedPass pass(c.files, c.index, pattern, options);
        EXPECT_THROW(pass.Run(sink), std::runtime_error);
        EXPECT_EQ(handed, 7u);
    }
}

// Counts the lines it is asked about, and calls `atCount` when the count reaches `count`.
class CountingMatcher : public tarnwick::LineMatcher {
public:
    CountingMatcher(const SearchPattern& pattern, std::size_t count, std::function<void()> atCount)
        : pattern_(pattern), count_(count), atCount_(std::move(atCount)) {}
    bool Matches(std::string_view line) const override {
        // The atomic increment gives each call its own number, so the callback runs once even when
        // several threads ask. Only Matches counts; the two other methods just pass the call on to
        // the pattern.
        if (++asked == count_) atCount_();
        return pattern_.Matches(line);
    }
    void AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                           std::size_t most,
                           std::vector<tarnwick::Occurrence>& out) const override {
        pattern_.AppendOccurrences(line, from, to, most, out);
    }
    std::size_t NextCandidate(std::string_view text, std::size_t from) const override {
        return pattern_.NextCandidate(text, from);
    }
    mutable std::atomic<std::size_t> asked{0};

private:
    const SearchPattern& pattern_;
    std::size_t count_;
    std::function<void()> atCount_;
};

TEST(OrderedPassTest, aStopInTheMiddleOfALargeMemberEndsItsSearchWithinABlock) {
    // 3 M matching lines, some 27 MB: several blocks of the search.
    const std::size_t lines = 3'000'000;
    const Uniform c(1, lines);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 2u}) {
        // The matcher has to exist before the pass that takes it, so its callback goes through
        // this pointer, which must be set before Run. The callback then stops the pass from inside
        // its own search, at the 1000th line asked about.
        OrderedPass* running = nullptr;
        const CountingMatcher matcher(pattern, 1000, [&] { running->Stop(); });
        PassOptions options;
        options.threads = threads;
        options.keptMatches = lines;  // the whole member searched before it is handed over
        OrderedPass pass(c.files, c.index, matcher, options);
        running = &pass;
        TraceSink sink;
        EXPECT_FALSE(pass.Run(sink));
        // The search looked on to the end of its block, far from the member's end.
        EXPECT_LT(matcher.asked.load(), lines / 2) << threads << " threads";
    }
}

// A stop that comes while the thread handing over searches the rest of a member leaves that
// member unfinished: it is not ended as if it had been searched to its end.
TEST(OrderedPassTest, aStopWhileTheRestOfAMemberIsSearchedInTheHandOverDoesNotEndIt) {
    const Uniform c(3, 3000);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 4u}) {
        PassOptions options;
        options.threads = threads;
        options.keptMatches = 5;  // the rest of each member is searched as it is handed over
        OrderedPass pass(c.files, c.index, pattern, options);
        class StopInMember : public tarnwick::MatchSink {
        public:
            explicit StopInMember(OrderedPass& pass) : pass_(pass) {}
            bool ReadFailed(const MemberInfo&, std::string_view) override { return true; }
            bool BeginMember(const MemberInfo& member, const tarnwick::SearchedFile&) override {
                file_ = member.file;
                matches_ = 0;
                return true;
            }
            bool Match(const LineMatch&) override {
                if (file_ == 1 && ++matches_ == 100) pass_.Stop();
                return true;
            }
            bool EndMember(const MemberInfo& member, tarnwick::SearchedFile&,
                           std::int64_t) override {
                ended.push_back(member.file);
                return true;
            }
            std::vector<std::size_t> ended;

        private:
            OrderedPass& pass_;
            std::size_t file_ = 0;
            std::size_t matches_ = 0;
        } sink(pass);
        EXPECT_FALSE(pass.Run(sink));
        EXPECT_EQ(sink.ended, std::vector<std::size_t>{0}) << threads << " threads";
    }
}

// A large member's search tells the sink how far it has come, for the member the sink waits
// for alone, in rising figures below its size.
TEST(OrderedPassTest, theSearchOfALargeMemberTellsHowFarItHasCome) {
    tarnwick_test::TempDir dir;
    std::string hay;
    for (int k = 0; k < 5'000'000; ++k) hay += "hay\n";  // 20 MB: several blocks
    tarnwick::TextLines files;
    for (const char* name : {"A.C", "B.C", "C.C"}) {
        tarnwick_test::WriteMember(dir.path() + "/" + name, hay + "needle\n");
        files.append(tarnwick_test::FilesLine(name));
    }
    tarnwick::IndexLocation index;
    index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 3u}) {
        for (const std::size_t kept : {std::size_t{0}, PassOptions::kKeptFromWindow}) {
            class Told : public tarnwick::MatchSink {
            public:
                bool ReadFailed(const MemberInfo&, std::string_view) override { return true; }
                bool Match(const LineMatch&) override { return true; }
                bool EndMember(const MemberInfo&, tarnwick::SearchedFile&, std::int64_t) override {
                    ++ended;
                    return true;
                }
                void Progress(const MemberInfo& member, std::size_t searched,
                              std::size_t size) override {
                    // Only the member waited for: every one before it has been ended.
                    EXPECT_EQ(member.file, ended);
                    EXPECT_EQ(size, hay.size() + 7);
                    EXPECT_LT(searched, size);
                    std::vector<std::size_t>& figures = told[member.file];
                    if (!figures.empty()) {
                        EXPECT_GT(searched, figures.back());
                    }
                    figures.push_back(searched);
                }
                explicit Told(const std::string& text) : hay(text) {}
                const std::string& hay;
                std::size_t ended = 0;
                std::map<std::size_t, std::vector<std::size_t>> told;
            } sink(hay);
            PassOptions options;
            options.threads = threads;
            options.keptMatches = kept;
            EXPECT_TRUE(OrderedPass(files, index, pattern, options).Run(sink));
            // Member A is waited for from the start: every block after its first is told.
            ASSERT_EQ(sink.told.count(0), 1u) << threads << " threads, " << kept;
            EXPECT_GE(sink.told[0].size(), hay.size() / tarnwick::SearchedFile::kSearchBlock - 1);
        }
    }
}

// The sink is told why a member was not searched, as a fresh look at the disk would say.
TEST(OrderedPassTest, aSkippedMemberCarriesTheReasonTheDiskGives) {
    const tarnwick_test::RandomCollection c(13, 120);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    for (const std::size_t threads : {1u, 4u}) {
        class Reasons : public tarnwick::MatchSink {
        public:
            explicit Reasons(const tarnwick::IndexLocation& index) : where_(index) {}
            bool Skipped(const MemberInfo& member) override {
                EXPECT_NE(member.skipped, nullptr);
                if (!member.skipped) return true;
                ++skipped;
                // A name that leaves the directory is never looked up, wherever it leads.
                if (member.name.substr(0, 3) == "../") {
                    EXPECT_TRUE(member.skipped->outside) << member.name;
                    return true;
                }
                where_.IndexPath.replace(where_.IndexNamePart, std::string::npos, member.name);
                const tarnwick::SkippedMember disk = tarnwick::WhySkipped(where_.IndexPath);
                EXPECT_EQ(member.skipped->missing, disk.missing) << member.name;
                EXPECT_EQ(member.skipped->reason, disk.reason) << member.name;
                missing += member.skipped->missing;
                return true;
            }
            bool ReadFailed(const MemberInfo&, std::string_view) override { return true; }
            bool Match(const LineMatch&) override { return true; }
            std::size_t skipped = 0, missing = 0;

        private:
            tarnwick::IndexLocation where_;
        } sink(c.index);
        PassOptions options;
        options.threads = threads;
        EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, options).Run(sink));
        EXPECT_GT(sink.missing, 0u);
        EXPECT_GT(sink.skipped, sink.missing);  // names leaving the directory too
    }
}

// A member taken away after its stat found it and before it is opened is missing, not a read
// failure.
TEST(OrderedPassTest, aMemberGoneBetweenTheStatAndTheOpenIsMissing) {
    tarnwick_test::TempDir dir;
    tarnwick::TextLines files;
    for (const char* name : {"A.C", "B.C"}) {
        tarnwick_test::WriteMember(dir.path() + "/" + name, "needle\n");
        files.append(tarnwick_test::FilesLine(name));
    }
    tarnwick::IndexLocation index;
    index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    bool removed = false;
    tarnwick::SetBeforeOpenHookForTesting([&] {
        if (!std::exchange(removed, true)) std::filesystem::remove(dir.path() + "/A.C");
    });
    PassOptions options;
    options.threads = 1;
    bool missing = false;
    class Sink : public TraceSink {
    public:
        explicit Sink(bool& missing) : missing_(missing) {}
        bool Skipped(const MemberInfo& member) override {
            missing_ = member.skipped && member.skipped->missing;
            return TraceSink::Skipped(member);
        }
        bool& missing_;
    } missingSink(missing);
    const bool complete =
        OrderedPass(files, index, SearchPattern::FromBytes("needle", {}), options).Run(missingSink);
    tarnwick::SetBeforeOpenHookForTesting(nullptr);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(missing);
    EXPECT_EQ(missingSink.trace,
              (std::vector<std::string>{"reach 0 A.C", "reach 1 B.C", "0:needle"}));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARNWICK_OWN_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARNWICK_OWN_MALLOC 1
#endif
#endif

// Eight members each larger than the window's budget, on eight threads: a buffer past its share
// of the budget is given back once its member is handed over, so the pass holds about one
// member at a time, as a pass on one thread does. What is held is the C library's count of the
// bytes allocated, taken as each member is about to be read.
TEST(OrderedPassTest, largeMembersBuffersAreGivenBackPastTheirShare) {
#ifdef TARNWICK_OWN_MALLOC
    GTEST_SKIP() << "the sanitizers keep their own account of memory";
#endif
    tarnwick_test::TempDir dir;
    const std::size_t size = std::size_t{40} << 20;
    tarnwick::TextLines files;
    for (int m = 0; m < 8; ++m) {
        const std::string name = "L" + std::to_string(m) + ".C";
        tarnwick_test::WriteMember(dir.path() + "/" + name, std::string(size - 1, 'h') + "\n");
        files.append(tarnwick_test::FilesLine(name));
    }
    tarnwick::IndexLocation index;
    index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    const auto pattern = SearchPattern::FromBytes("needle", {});
    // The most allocated as a member's read begins, on `threads` threads.
    const auto held = [&](std::size_t threads) {
        std::mutex mutex;
        std::size_t most = 0;
        const ReadHook hook([&](std::size_t) {
            const struct mallinfo2 info = ::mallinfo2();
            const std::size_t now = info.uordblks + info.hblkhd;
            std::lock_guard lock(mutex);
            most = std::max(most, now);
        });
        PassOptions options;
        options.threads = threads;
        options.windowBytes = size / 2;
        TraceSink sink;
        EXPECT_TRUE(OrderedPass(files, index, pattern, options).Run(sink));
        return most;
    };
    const std::size_t one = held(1), eight = held(8);
    EXPECT_GE(one, size);  // one thread keeps its buffer from member to member
    EXPECT_LE(eight, one * 13 / 10) << "one thread: " << one / (1 << 20) << " MB";
}

// Members of more bytes together than the window's budget: each one handed over gives its bytes
// back to the budget, so the threads go on reading ahead to the end, not only the member the
// sink waits for.
TEST(OrderedPassTest, aHandedOverMemberGivesItsBytesBackToTheBudget) {
    const Uniform c(200, 100);  // 900 bytes each, 180 KB in all
    const auto pattern = SearchPattern::FromBytes("needle", {});
    std::atomic<std::size_t> started{0}, handed{0};
    const ReadHook hook([&](std::size_t) { ++started; });
    PassOptions options;
    options.threads = 4;
    options.windowBytes = 4 * 900;  // room for four members
    OrderedPass pass(c.files, c.index, pattern, options);
    std::size_t aheadLate = 0;
    TraceSink sink;
    sink.keep = [&](const MemberInfo& member) {
        if (member.file == 150) {
            // The other three threads read ahead until the budget is spent: 151 to 153. Were
            // the bytes not given back they would all wait for room and read nothing more; a
            // thread just woken still counts as waiting, so waiting is believed only when it
            // lasts while nothing is read.
            std::size_t quiet = 0;
            for (std::size_t seen = started; started - handed < 4 && quiet < 100'000;) {
                std::this_thread::yield();
                const bool still = pass.waitingForRoomForTesting() == 3 && started == seen;
                quiet = still ? quiet + 1 : 0;
                seen = started;
            }
            aheadLate = started - handed;
        }
        ++handed;
        return true;
    };
    EXPECT_TRUE(pass.Run(sink));
    EXPECT_EQ(handed.load(), 200u);
    EXPECT_GE(aheadLate, 4u);
}

// The helper threads read members through descriptor tables of their own: a descriptor open
// when the pass starts (the output a sink writes to) serves a sink on every thread, and no
// member's descriptor is left open after the pass.
TEST(OrderedPassTest, aSinkWritesToADescriptorOpenBeforeThePassFromEveryThread) {
    const Uniform c(300, 3);
    const auto pattern = SearchPattern::FromBytes("needle", {});
    const auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    for (const std::size_t threads : {1u, 4u, 8u}) {
        tarnwick_test::TempDir out;
        const int fd = ::open((out.path() + "/out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const auto before = openDescriptors();
        class Writing : public tarnwick::MatchSink {
        public:
            explicit Writing(int fd) : fd_(fd) {}
            bool ReadFailed(const MemberInfo&, std::string_view) override { return true; }
            bool Match(const LineMatch& match) override {
                threads.insert(std::this_thread::get_id());
                const std::string line = std::string(match.text) + "\n";
                return ::write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
            }
            std::set<std::thread::id> threads;

        private:
            int fd_;
        } sink(fd);
        PassOptions options;
        options.threads = threads;
        options.keptMatches = 0;  // every match written by whichever thread hands over
        EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, options).Run(sink));
        EXPECT_EQ(openDescriptors(), before) << threads << " threads";
        ::close(fd);
        std::string lines;
        for (int k = 0; k < 900; ++k) lines += "a needle\n";
        EXPECT_EQ(std::filesystem::file_size(out.path() + "/out"), lines.size())
            << threads << " threads, the sink ran on " << sink.threads.size();
    }
}

// A pass that only counts gives each member's count in its EndMember, with no Match, the same
// as counting the matches of a pass that shows them, at every thread count.
TEST(OrderedPassTest, aCountingPassGivesEachMembersCountAtEveryThreadCount) {
    const tarnwick_test::RandomCollection c(17, 120);
    class Counts : public tarnwick::MatchSink {
    public:
        bool ReadFailed(const MemberInfo&, std::string_view) override { return true; }
        bool Match(const LineMatch&) override {
            ++matches;
            return true;
        }
        bool EndMember(const MemberInfo& member, tarnwick::SearchedFile&,
                       std::int64_t count) override {
            counts.push_back(std::to_string(member.file) + ":" + std::to_string(count));
            return true;
        }
        std::vector<std::string> counts;
        std::size_t matches = 0;
    };
    for (const SearchPattern& pattern :
         {SearchPattern::FromBytes("needle", {false, false}),
          SearchPattern::FromBytes("needle", {true, true}), SearchPattern::FromBytes("le", {})}) {
        Counts shown;
        PassOptions plain;
        plain.threads = 1;
        ASSERT_TRUE(OrderedPass(c.files, c.index, pattern, plain).Run(shown));
        ASSERT_GT(shown.matches, 0u);
        for (const std::size_t threads : {1u, 2u, 5u, 9u}) {
            Counts counted;
            PassOptions options;
            options.threads = threads;
            options.countOnly = true;
            EXPECT_TRUE(OrderedPass(c.files, c.index, pattern, options).Run(counted));
            EXPECT_EQ(counted.matches, 0u);
            EXPECT_EQ(counted.counts, shown.counts) << threads << " threads";
        }
    }
}

// The count is of the processors this thread may run on, not of those in the machine: bound to 2
// of 8, it must be 2.
TEST(OrderedPassTest, usableProcessorsIsTheAffinityMask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(tarnwick::UsableProcessors(), static_cast<std::size_t>(CPU_COUNT(&set)));
}

}  // namespace
