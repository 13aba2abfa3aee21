// tarnwick-ndx find -j N: the same bytes on both streams and the same exit code at every
// thread count as the single-threaded pass (-j 1).

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cli/ndx_arguments.h"
#include "tests/core/support/temp_dir.h"
#include "tests/support/sanitized.h"
#include "tests/tools/tool_run.h"

namespace {

using tarnwick::NdxArguments;
using tarnwick::ParseNdxArguments;
using tarnwick_test::RunTool;
using tarnwick_test::ToolRun;

struct ThreadsCase {
    std::vector<std::string> words;
    std::optional<std::size_t> threads;  // none: a usage error
};

TEST(NdxThreadsOption, isReadInEachOfItsFormsAndGoesWithFindOnly) {
    const ThreadsCase cases[] = {
        {{"find", "-j", "4", "x", "a.ndx"}, 4},
        {{"find", "-j4", "x", "a.ndx"}, 4},
        {{"find", "x", "a.ndx", "--threads", "3"}, 3},
        {{"--threads=2", "find", "x", "a.ndx"}, 2},
        {{"find", "x", "a.ndx"}, 0},
        {{"find", "-j", "0", "x", "a.ndx"}, std::nullopt},
        // The documented range is 1 to 1024.
        {{"find", "-j", "1024", "x", "a.ndx"}, 1024},
        {{"find", "-j", "00000000002", "x", "a.ndx"}, 2},
        {{"find", "-j", "1025", "x", "a.ndx"}, std::nullopt},
        {{"find", "-j", "1000000", "x", "a.ndx"}, std::nullopt},
        {{"find", "--threads=99999999999999999999999", "x", "a.ndx"}, std::nullopt},
        {{"find", "-j", "4x", "x", "a.ndx"}, std::nullopt},
        {{"find", "-j", "+4", "x", "a.ndx"}, std::nullopt},
        {{"find", "-j", "many", "x", "a.ndx"}, std::nullopt},
        {{"find", "x", "a.ndx", "-j"}, std::nullopt},
        {{"find", "--threads=", "x", "a.ndx"}, std::nullopt},
        {{"locate", "-j", "2", "x", "a.ndx"}, std::nullopt},
        {{"dump", "-j2", "a.ndx"}, std::nullopt},
    };
    for (const ThreadsCase& c : cases) {
        const NdxArguments arguments = ParseNdxArguments(c.words);
        std::string line;
        for (const std::string& word : c.words) line += word + " ";
        if (!c.threads) {
            EXPECT_EQ(arguments.action, NdxArguments::Action::UsageError) << line;
            EXPECT_NE(arguments.error, "") << line;
            continue;
        }
        EXPECT_EQ(arguments.action, NdxArguments::Action::Find) << line << arguments.error;
        EXPECT_EQ(arguments.threads, *c.threads) << line;
        EXPECT_EQ(arguments.text, "x") << line;
        EXPECT_EQ(arguments.files, std::vector<std::string>{"a.ndx"}) << line;
    }
    // A count past the range is a usage error that says the range, exit status 2.
    const ToolRun run = RunTool(TARNWICK_NDX, {"find", "-j", "1000000", "x", "a.ndx"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "tarnwick-ndx: option '-j' takes a number of threads from 1 to 1024, not "
              "'1000000'\nTry 'tarnwick-ndx find --help'.\n");
    // After "--", -j is TEXT.
    const NdxArguments text = ParseNdxArguments({"find", "--", "-j", "a.ndx"});
    EXPECT_EQ(text.action, NdxArguments::Action::Find);
    EXPECT_EQ(text.text, "-j");
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The search fixtures (an unreadable directory member among them) and a few hundred generated
// members after them, with matches, unreadable and missing members strewn among them.
TEST(NdxFindThreads, printsWhatTheSingleThreadedPassPrintsAtEveryThreadCount) {
    tarnwick_test::TempDir dir;
    std::filesystem::copy(std::string(TARNWICK_TEST_DATA) + "/search", dir.path());
    std::filesystem::create_directory(dir.path() + "/DIRMEM.C");
    std::string index = tarnwick_test::ReadBytes(dir.path() + "/search.ndx");
    for (int m = 0; m < 300; ++m) {
        const std::string name = "G" + std::to_string(m) + ".C";
        char line[64];
        std::snprintf(line, sizeof line, "  %-12s generated\n", name.c_str());
        index += line;
        const std::string path = dir.path() + "/" + name;
        if (m % 37 == 5) {
            std::filesystem::create_directory(path);
        } else if (m % 41 != 7) {
            std::string text;
            for (int l = 0; l < m % 23; ++l)
                text += (l * m) % 5 == 0   ? "int needle_" + std::to_string(l) + ";\r\n"
                        : (l + m) % 7 == 0 ? "NEEDLE here\n"
                                           : "nothing\n";
            Write(path, text);
        }
    }
    Write(dir.path() + "/search.ndx", index);

    // Match case and whole word, and the printer's counts, lists and context lines.
    const std::vector<std::vector<std::string>> optionSets = {{},     {"-s"}, {"-w"},     {"-sw"},
                                                              {"-c"}, {"-l"}, {"-C", "1"}};
    for (const auto& options : optionSets) {
        for (const std::string text : {"needle", "", "absent"}) {
            auto run = [&](std::vector<std::string> threads) {
                std::vector<std::string> arguments{"find"};
                arguments.insert(arguments.end(), options.begin(), options.end());
                arguments.insert(arguments.end(), threads.begin(), threads.end());
                arguments.push_back("--");
                arguments.push_back(text);
                arguments.push_back(dir.path() + "/search.ndx");
                return RunTool(TARNWICK_NDX, arguments);
            };
            const ToolRun single = run({"-j", "1"});
            ASSERT_NE(single.err, "");  // the unreadable members are named
            if (text != "absent") {
                ASSERT_NE(single.out, "");
            }
            for (const std::vector<std::string>& threads : std::vector<std::vector<std::string>>{
                     {}, {"-j", "2"}, {"-j5"}, {"--threads=16"}}) {
                const ToolRun parallel = run(threads);
                const std::string label =
                    "text \"" + text + "\", " + (threads.empty() ? "default" : threads.back());
                EXPECT_EQ(parallel.exitCode, single.exitCode) << label;
                EXPECT_EQ(parallel.out, single.out) << label;
                EXPECT_EQ(parallel.err, single.err) << label;
            }
        }
    }
}

// A member of 15 M matching lines, read ahead on four threads, within an address space that
// holds its text and the threads but not a record of each match: the matches beyond a few are
// not kept while the member waits, they go to the output as its search goes on.
TEST(NdxFindThreads, aMemberOfManyMatchingLinesIsSearchedWithinAModestAddressSpace) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    tarnwick_test::TempDir dir;
    Write(dir.path() + "/FIRST.C", "a\n");
    std::string many;
    for (int k = 0; k < 15 * 1024 * 1024; ++k) many += "a\n";
    Write(dir.path() + "/MANY.C", many);
    many = std::string();
    Write(dir.path() + "/m.ndx",
          "| +++ m\n| ~~~ m\n|NOTES: m\n\n***\n*  S\n***\n=== G ===\n===\n"
          "  FIRST.C     one line\n  MANY.C      every line\n");
    const ToolRun run =
        RunTool("/bin/sh", {"-c", "ulimit -v 500000 && exec \"$0\" find -s -c -j4 a \"$1\"",
                            TARNWICK_NDX, dir.path() + "/m.ndx"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, dir.path() + "/FIRST.C:1\n" + dir.path() + "/MANY.C:15728640\n");
}

// One matching line of 100 MB, printed alone and with a line of context either side, within an
// address space that holds the member about twice: the line is written from the member's bytes,
// and the context lines are found around the match, so nothing is copied whole.
TEST(NdxFindThreads, aLongMatchingLineIsPrintedFromTheMembersOwnBytes) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    tarnwick_test::TempDir dir;
    const std::string line = std::string(50 << 20, 'a') + "pivot" + std::string(50 << 20, 'b');
    Write(dir.path() + "/ONE.C", "before\n" + line + "\r\nafter\n");
    Write(dir.path() + "/o.ndx",
          "| +++ o\n| ~~~ o\n|NOTES: o\n\n***\n*  S\n***\n=== G ===\n===\n"
          "  ONE.C       one long line\n");
    const std::string path = dir.path() + "/ONE.C";
    for (const char* context : {"-C0", "-C1"}) {
        const ToolRun run =
            RunTool("/bin/sh", {"-c", "ulimit -v 280000 && exec \"$0\" find \"$1\" pivot \"$2\"",
                                TARNWICK_NDX, context, dir.path() + "/o.ndx"});
        EXPECT_EQ(run.exitCode, 0) << context << ": " << run.err;
        const std::string expected =
            std::string(context) == "-C1"
                ? path + "-1-before\n" + path + ":2:" + line + "\n" + path + "-3-after\n"
                : path + ":2:" + line + "\n";
        EXPECT_EQ(run.out.size(), expected.size()) << context;
        EXPECT_TRUE(run.out == expected) << context;
    }
}

// A search that runs out of memory (every byte of a 50 MB line an occurrence to colour) names
// the member and fails with 2, and does not abort.
TEST(NdxFindThreads, aSearchOutOfMemoryNamesItsMemberAndExitsWith2) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    tarnwick_test::TempDir dir;
    Write(dir.path() + "/ONE.C", std::string(50 << 20, 'a') + "\n");
    Write(dir.path() + "/o.ndx",
          "| +++ o\n| ~~~ o\n|NOTES: o\n\n***\n*  S\n***\n=== G ===\n===\n"
          "  ONE.C       one long line\n");
    const ToolRun run =
        RunTool("/bin/sh", {"-c", "ulimit -v 400000 && exec \"$0\" find --color=always a \"$1\"",
                            TARNWICK_NDX, dir.path() + "/o.ndx"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tarnwick-ndx: Cannot search file \"" + dir.path() +
                           "/ONE.C\": it is too large to hold in memory\n");
}

}  // namespace
