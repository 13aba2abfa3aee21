// tarnwick-ndx find -E, -F and -e: what a grep user types, and the same answers as grep -E.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/support/temp_dir.h"
#include "tests/tools/tool_run.h"

namespace {

using tarnwick_test::RunTool;
using tarnwick_test::ToolRun;

// An index over `members` (name, bytes) written into `dir` as x.ndx.
void WriteCollection(const std::string& dir,
                     const std::vector<std::pair<std::string, std::string>>& members) {
    std::ofstream index(dir + "/x.ndx", std::ios::binary);
    index << "| +++ T\n| ~~~ s\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n";
    for (const auto& [name, bytes] : members) {
        // The name is padded to 12 columns, so "SORT.C" gets 6 spaces before the description. A
        // name longer than 12 characters would wrap the unsigned subtraction round to a huge
        // count, and std::string would throw.
        index << "  " << name << std::string(12 - name.size(), ' ') << "d\n";
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
}

class NdxRegex : public ::testing::Test {
protected:
    void SetUp() override {
        WriteCollection(dir.path(), {{"SORT.C", "int pivot;\nswap_ints(a, b);\n\nimax max\n"},
                                     {"ENC.C", "caf\xe9 cr\xe8me\nMedian\n"},
                                     {"UTF.C", "caf\xc3\xa9\n-x = 1;\n"}});
    }
    // Runs in the collection's directory, so x.ndx needs no path and the output names members
    // bare, as in "SORT.C:2:".
    ToolRun Run(const std::vector<std::string>& arguments) {
        return RunTool(TARNWICK_NDX, arguments, dir.path());
    }
    tarnwick_test::TempDir dir;
};

struct RegexCliCase {
    const char* name;
    std::vector<std::string> arguments;  // then x.ndx
    int exitCode;
    std::string out;
};

void PrintTo(const RegexCliCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one NdxRegex has.
class NdxRegexTable : public NdxRegex, public ::testing::WithParamInterface<RegexCliCase> {};

TEST_P(NdxRegexTable, printsExactlyThis) {
    std::vector<std::string> arguments = GetParam().arguments;
    // The index goes last, so after "--", "-x" it is still read as the index. In rows with -e
    // there is no TEXT, and x.ndx is the first operand.
    arguments.push_back("x.ndx");
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
}

// In wholeWordRetries the first hit in "imax max", at offset 1, follows a letter and is refused,
// so the search must go on to offset 5. "^caf.$" finds UTF.C because its dot takes é as one
// character; under --bytes that line has 5 bytes, one more than the pattern can take. The empty -E
// pattern counts all 4 lines of SORT.C, the empty fixed text only the 3 that are not empty. Row
// names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, NdxRegexTable,
    ::testing::Values(
        RegexCliCase{
            "literalPrefixed", {"find", "-E", "swap_[a-z]+"}, 0, "SORT.C:2:swap_ints(a, b);\n"},
        RegexCliCase{"alternation",
                     {"find", "-E", "pivot|partition|median"},
                     0,
                     "SORT.C:1:int pivot;\nENC.C:2:Median\n"},
        RegexCliCase{"matchCase", {"find", "-E", "-s", "[A-Z][a-z]+"}, 0, "ENC.C:2:Median\n"},
        RegexCliCase{"wholeWordRetries", {"find", "-E", "-w", "ma[x]"}, 0, "SORT.C:4:imax max\n"},
        RegexCliCase{
            "dotIsACharacterInEachLinesForm", {"find", "-E", "^caf.$"}, 0, "UTF.C:1:caf\xc3\xa9\n"},
        RegexCliCase{"typedTextMatchesWindows1252Lines",
                     {"find", "-E", "caf\xc3\xa9 cr"},
                     0,
                     "ENC.C:1:caf\xe9 cr\xe8me\n"},
        RegexCliCase{"bytesAreBytes", {"find", "-E", "--bytes", "^caf.$"}, 1, ""},
        RegexCliCase{"emptyMatchesEveryLineTheEmptyOneToo",
                     {"find", "-c", "-E", ""},
                     0,
                     "SORT.C:4\nENC.C:2\nUTF.C:2\n"},
        RegexCliCase{"emptyMatchingPatternToo",
                     {"find", "-c", "-E", "z*"},
                     0,
                     "SORT.C:4\nENC.C:2\nUTF.C:2\n"},
        RegexCliCase{
            "fixedEmptyKeepsItsRule", {"find", "-c", ""}, 0, "SORT.C:3\nENC.C:2\nUTF.C:2\n"},
        RegexCliCase{"severalE",
                     {"find", "-E", "-e", "^int", "-e", "^-x"},
                     0,
                     "SORT.C:1:int pivot;\nUTF.C:2:-x = 1;\n"},
        RegexCliCase{"severalFixedE",
                     {"find", "-e", "(a,", "-e", "-x"},
                     0,
                     "SORT.C:2:swap_ints(a, b);\nUTF.C:2:-x = 1;\n"},
        // More texts than are searched one by one: the same answers by the texts' automaton,
        // whole word ("(a," follows a letter) and the Windows-1252 form of a typed text.
        RegexCliCase{
            "manyFixedTexts",
            {"find", "-w", "-e", "(a,", "-e", "-x", "-e", "max", "-e", "caf\xc3\xa9", "-e",
             "q1",   "-e", "q2", "-e",  "q3", "-e", "q4", "-e",  "q5", "-e",          "q6"},
            0,
            "SORT.C:4:imax max\nENC.C:1:caf\xe9 cr\xe8me\nUTF.C:1:caf\xc3\xa9\n"
            "UTF.C:2:-x = 1;\n"},
        RegexCliCase{"fixedIsTheDefaultAndAccepted", {"find", "-F", "a.b"}, 1, ""},
        RegexCliCase{"dashText", {"find", "-E", "--", "-x"}, 0, "UTF.C:2:-x = 1;\n"},
        RegexCliCase{"colourMarksEveryOccurrence",
                     {"find", "--color=always", "-E", "m[a-z]x"},
                     0,
                     "\x1b[35m\x1b[KSORT.C\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K\x1b[32m\x1b[K4"
                     "\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[Ki\x1b[01;31m\x1b[Kmax\x1b[m\x1b[K "
                     "\x1b[01;31m\x1b[Kmax\x1b[m\x1b[K\n"},
        RegexCliCase{
            "colourOfWholeWordMarksOnlyTheAcceptedOne",
            {"find", "--color=always", "-w", "-E", "max"},
            0,
            "\x1b[35m\x1b[KSORT.C\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K\x1b[32m\x1b[K4"
            "\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[Kimax \x1b[01;31m\x1b[Kmax\x1b[m\x1b[K\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NdxRegex, anInvalidPatternIsOneLineWithItsPosition) {
    // The second form puts a good pattern first, so the message must name the pattern that failed
    // and not simply the first. The position counts from 1: the "(" of "piv(ot" is character 4.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"find", "-E", "piv(ot", "x.ndx"},
          std::vector<std::string>{"find", "-E", "-e", "fine", "-e", "piv(ot", "x.ndx"}}) {
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "tarnwick-ndx: invalid regular expression 'piv(ot' at position 4: missing ): "
                  "piv(ot\n");
    }
    // The pattern is well formed, so the message gives no position: each half asks for 1000
    // letters, and it is the size of the compiled form that is refused.
    const ToolRun large = Run({"find", "-E", "\\pL{1000}\\pL{1000}", "x.ndx"});
    EXPECT_EQ(large.exitCode, 2);
    EXPECT_EQ(large.err,
              "tarnwick-ndx: regular expression '\\pL{1000}\\pL{1000}' is too large: its compiled "
              "form would take more than 4 MB\n");
    // Groups nested past the limit: refused at the first '(' too deep, before any search.
    const std::string deep = std::string(30000, '(') + "a" + std::string(30000, ')');
    // 250 groups may be open at once, so the position is that of the 251st "(". The message
    // repeats the pattern whole, all 60001 characters of it.
    const ToolRun nested = Run({"find", "-E", deep, "x.ndx"});
    EXPECT_EQ(nested.exitCode, 2);
    EXPECT_EQ(nested.out, "");
    EXPECT_EQ(nested.err, "tarnwick-ndx: invalid regular expression '" + deep +
                              "' at position 251: groups nested deeper than 250\n");
}

// find -E against LC_ALL=C grep -E -n on random patterns of the syntax both share (classes,
// alternation, anchors, repetition, groups) over random members: the same lines, the same
// exit status. grep's -w counts '_' as a word character where ours does not, so the
// alphabet has none.
class GrepDifferential : public ::testing::Test {
protected:
    // Pattern and Piece call each other, and depth ends the recursion: Piece opens a group only
    // below depth 2, so groups nest at most two deep. Every branch gets at least one piece,
    // because POSIX leaves an empty branch undefined and the two tools could differ on it.
    std::string Pattern(int depth = 0) {
        std::string out;
        const int branches = depth < 2 ? Pick(1, 3) : 1;
        for (int b = 0; b < branches; ++b) {
            if (b > 0) out += '|';
            if (Pick(0, 5) == 0) out += '^';
            const int pieces = Pick(1, 3);
            for (int p = 0; p < pieces; ++p) out += Piece(depth);
            if (Pick(0, 5) == 0) out += '$';
        }
        return out;
    }

    std::string Piece(int depth) {
        std::string atom;
        // Draws 3 to 5 have no case of their own and fall to the default, so a plain letter comes
        // up more often than any other atom. At depth 2 the draw stops at 5, which shuts out the
        // group of case 6.
        switch (Pick(0, depth < 2 ? 6 : 5)) {
            case 0:
                atom = ".";
                break;
            case 1: {
                atom = "[";
                if (Pick(0, 2) == 0) atom += '^';
                const int items = Pick(1, 3);
                for (int i = 0; i < items; ++i) {
                    const char low = kLetters[Pick(0, kLetters.size() - 1)];
                    atom += low;
                    // A range stays within its kind: grep and RE2 read '\\' in a class apart.
                    const char last = low >= 'a' ? 'z' : low >= 'A' ? 'Z' : '9';
                    // The end is drawn from low upwards, so a range never runs backwards: from 'x'
                    // it ends at 'x', 'y' or 'z'. grep rejects a reversed range, which would end
                    // the test at ASSERT_LE.
                    if (Pick(0, 2) == 0) {
                        atom += '-';
                        atom += static_cast<char>(low + Pick(0, last - low));
                    }
                }
                atom += ']';
                break;
            }
            case 2:
                atom = "\\.";
                break;
            case 6:
                atom = "(" + Pattern(depth + 1) + ")";
                break;
            default:
                atom = std::string(1, kLetters[Pick(0, kLetters.size() - 1)]);
        }
        // At most one repetition follows an atom. RE2 reads "a*?" as a lazy star, grep as one
        // repetition upon another, so stacked operators are not shared syntax.
        switch (Pick(0, 9)) {
            case 0:
                return atom + "*";
            case 1:
                return atom + "+";
            case 2:
                return atom + "?";
            case 3:
                return atom + "{" + std::to_string(Pick(0, 2)) + "," + std::to_string(Pick(2, 3)) +
                       "}";
            default:
                return atom;
        }
    }

    // A line holds no newline, since the caller adds it, and no NUL, which would make grep take
    // the file for binary and print a notice in place of the matching lines.
    std::string Line(bool highBytes) {
        static const std::string kBytes = "abcxyzABXY01 .-,\t";
        std::string line;
        const int length = Pick(0, 12);
        for (int i = 0; i < length; ++i) {
            if (highBytes && Pick(0, 8) == 0)
                line += static_cast<char>(Pick(0x80, 0xFF));
            else
                line += kBytes[Pick(0, kBytes.size() - 1)];
        }
        return line;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    int Pick(int low, std::size_t high) { return Pick(low, static_cast<int>(high)); }

    static constexpr std::string_view kLetters = "abcxyzAB01";
    // The fixed seed makes a failure repeatable. Any draw added or moved changes the patterns and
    // lines after it, and so may another standard library, which is free to map the numbers its
    // own way.
    std::mt19937 random_{20261226};
    tarnwick_test::TempDir dir;
};

TEST_F(GrepDifferential, findAgreesWithGrepE) {
    for (int round = 0; round < 12; ++round) {
        const bool highBytes = round % 2 == 1;
        std::vector<std::pair<std::string, std::string>> members;
        std::vector<std::string> names;
        for (int m = 0; m < 6; ++m) {
            std::string bytes;
            const int lines = Pick(0, 8);
            for (int l = 0; l < lines; ++l) bytes += Line(highBytes) + "\n";
            names.push_back("M" + std::to_string(m) + ".C");
            members.emplace_back(names.back(), bytes);
        }
        // The names M0.C to M5.C are the same in each round, so the members and the index of the
        // round before are overwritten and none is left over.
        WriteCollection(dir.path(), members);
        for (int trial = 0; trial < 25; ++trial) {
            const std::string pattern = Pattern();
            const bool matchCase = Pick(0, 1) == 1;
            const bool wholeWord = Pick(0, 3) == 0;
            std::vector<std::string> grep{"LC_ALL=C", "grep", "-E", "-n", "-H"};
            std::vector<std::string> ndx{"find", "-E"};
            // The defaults are opposite: find ignores case until it gets -s, grep matches case
            // until it gets -i. So each draw adds a flag to just one of the two.
            if (!matchCase) grep.push_back("-i");
            if (matchCase) ndx.push_back("-s");
            if (wholeWord) grep.push_back("-w");
            if (wholeWord) ndx.push_back("-w");
            // High bytes: both take the line as bytes. ASCII lines: ours as typed text.
            if (highBytes) ndx.push_back("--bytes");
            grep.insert(grep.end(), {"-e", pattern, "--"});
            grep.insert(grep.end(), names.begin(), names.end());
            ndx.insert(ndx.end(), {"-e", pattern, "x.ndx"});
            const ToolRun expected = RunTool("/usr/bin/env", grep, dir.path());
            // grep exits with 2 when it rejects a pattern or cannot read a file. There is then no
            // answer to compare with, so the whole test stops here.
            ASSERT_LE(expected.exitCode, 1) << pattern << ": " << expected.err;
            const ToolRun run = RunTool(TARNWICK_NDX, ndx, dir.path());
            EXPECT_EQ(run.exitCode, expected.exitCode) << pattern << " " << run.err;
            EXPECT_EQ(run.out, expected.out)
                << "pattern '" << pattern << "' case " << matchCase << " word " << wholeWord
                << " high bytes " << highBytes;
        }
    }
}

}  // namespace
