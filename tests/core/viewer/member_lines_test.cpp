/*
 * Checks how a member's bytes become lines and how a member is read from disk. SplitByRule walks
 * the bytes one at a time and serves as the reference: the random, many-piece, large and long-run
 * tests compare SplitMemberLines with it, while the LineEnds cases pin the rule itself with
 * literal results. The ReadMemberLines tests work on files made in a fresh directory, apart from
 * one that reads a data file, and a failure there has to show in the error text. Two of them
 * change state of the whole process, the effective user and the address-space limit, so the order
 * of steps inside them matters.
 */
#include "core/viewer/member_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/core/support/data_file.h"
#include "tests/core/support/line_vector.h"
#include "tests/core/support/temp_dir.h"
#include "tests/support/sanitized.h"

namespace {

using tarnwick::ReadMemberLines;
using tarnwick::SplitMemberLines;
using tarnwick::TextLines;
using Lines = std::vector<std::string>;

// Copies the lines out into strings, so that a mismatch prints as text and compares with a plain
// vector.
constexpr auto ToVector = tarnwick_test::LineVector;

// The rule spelled out byte by byte, to check the chunked scan against.
Lines SplitByRule(const std::string& bytes) {
    Lines lines;
    std::string line;
    std::size_t i = 0;
    // The text stops at the first NUL or at the last byte, whichever comes first, so line ends
    // behind a NUL add nothing.
    for (; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // Only a CR looks ahead: "\r\n" is taken as one end, while in "\n\r" the LF ends a
            // line and the CR then ends an empty one.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // What follows the last line end is a line only if it holds something: "x\n" gives one line,
    // "x\ny" two. Empty lines closed by a line end were already added in the loop.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The name also becomes the suffix of the generated test's name, so it has to be unique and made
// of letters and digits.
struct LineEndCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, splitsByTheLineEndRule) {
    EXPECT_EQ(ToVector(SplitMemberLines(GetParam().bytes)), GetParam().lines);
}

using namespace std::string_literals;

// Texts with a NUL inside need the s suffix: it keeps the literal's full length, where a
// conversion from a plain char pointer would stop at the NUL and the case would test a shorter
// text. In the two boundary cases 15 characters put the first line-end byte at offset 15 and the
// second at offset 16.
INSTANTIATE_TEST_SUITE_P(
    MemberLines, LineEnds,
    testing::Values(
        LineEndCase{"CrLfEndsOneLine", "x\r\ny", {"x", "y"}},
        LineEndCase{"LoneCrEndsALine", "x\ry", {"x", "y"}},
        LineEndCase{"LoneLfEndsALine", "x\ny", {"x", "y"}},
        LineEndCase{"LfCrGivesAnEmptyLine", "x\n\ry", {"x", "", "y"}},
        LineEndCase{"CrCrLfGivesAnEmptyLine", "x\r\r\ny", {"x", "", "y"}},
        LineEndCase{"TrailingCrLfAddsNoLine", "x\r\n", {"x"}},
        LineEndCase{"TrailingCrAddsNoLine", "x\r", {"x"}},
        LineEndCase{"TrailingLfAddsNoLine", "x\n", {"x"}},
        LineEndCase{"OnlyCrLfGivesOneEmptyLine", "\r\n", {""}},
        LineEndCase{"OnlyLfCrGivesTwoEmptyLines", "\n\r", {"", ""}},
        LineEndCase{"LastLineCountsWithoutLineEnd", "x\ny z", {"x", "y z"}},
        LineEndCase{"EmptyFileGivesNoLines", "", {}},
        LineEndCase{"FirstByteNulGivesNoLines", "\0x\ny"s, {}},
        LineEndCase{"NulEndsTheText", "x\ny\0z\nw"s, {"x", "y"}},
        LineEndCase{"CrBeforeNulIsALoneCr", "x\r\0\ny"s, {"x"}},
        LineEndCase{
            "BytesStayAsTheyAre", "\t\x80\xff \x01\n\xe9t\xe9"s, {"\t\x80\xff \x01", "\xe9t\xe9"}},
        // Across the 16-byte chunks of the scan: a CR LF split by the chunk boundary.
        LineEndCase{
            "CrLfAcrossAChunkBoundary", "0123456789abcde\r\nnext", {"0123456789abcde", "next"}},
        LineEndCase{
            "LfCrAcrossAChunkBoundary", "0123456789abcde\n\rnext", {"0123456789abcde", "", "next"}},
        LineEndCase{"NulInASecondChunk", "0123456789abcdef0123\0\n"s, {"0123456789abcdef0123"}}),
    [](const testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

// The seed is fixed, so a failing round fails again on the next run with the same standard
// library.
TEST(MemberLines, chunkedScanAgreesWithTheRuleOnRandomText) {
    std::mt19937 random(20261222);
    // Four of the six entries are line ends, which makes pairs, repeated ends and empty lines
    // frequent even in short texts.
    const char alphabet[] = {'x', 'y', '\r', '\n', '\r', '\n'};
    for (int round = 0; round < 5000; ++round) {
        // Mostly short texts around the 64-byte steps of the scan; some of many steps.
        std::string bytes(round % 50 == 0 ? random() % 10000 : random() % 150, ' ');
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        // Every fourth round gets one NUL at a random place; the check for empty text also keeps
        // the modulo from dividing by zero.
        if (!bytes.empty() && round % 4 == 0) bytes[random() % bytes.size()] = '\0';
        ASSERT_EQ(ToVector(SplitMemberLines(bytes)), SplitByRule(bytes))
            << "text of " << bytes.size() << " bytes, round " << round;
    }
}

TEST(MemberLines, anyNumberOfPiecesGivesTheSameLines) {
    // Pieces start anywhere: inside a CR LF pair, right after a CR, at a NUL, or past the end.
    std::mt19937 random(7);
    const char alphabet[] = {'x', '\r', '\n', '\r', '\n'};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 300, ' ');
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        if (!bytes.empty() && round % 3 == 0) bytes[random() % bytes.size()] = '\0';
        // One to nine pieces, so a text of a few bytes can have more pieces than bytes. The rounds
        // with a NUL are multiples of three and therefore run with 1, 4 or 7 pieces.
        const std::size_t pieces = 1 + round % 9;
        ASSERT_EQ(ToVector(SplitMemberLines(bytes, pieces)), SplitByRule(bytes))
            << "text of " << bytes.size() << " bytes in " << pieces << " pieces, round " << round;
    }
    // Fixed small cases: a pair shared between two pieces must still give one empty line, not two,
    // and an empty text gives no line however many pieces are asked for.
    EXPECT_EQ(ToVector(SplitMemberLines("\r\n", 2)), Lines{""});
    EXPECT_EQ(ToVector(SplitMemberLines("x\r\ny", 2)), (Lines{"x", "y"}));
    EXPECT_EQ(ToVector(SplitMemberLines("", 4)), Lines{});
}

TEST(MemberLines, largeTextSplitOnSeveralThreadsAgreesWithTheRule) {
    // Large enough to be cut into pieces by default; source-like lines with every line end.
    std::mt19937 random(11);
    std::string bytes;
    // The number of ends appended is not the number of lines: "\n\r" closes two, and a "\r"
    // followed by an empty body and "\n" merges into one pair. The expected lines therefore come
    // from SplitByRule, not from a counter.
    const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
    // 20 MiB, with the last line allowed to run a little over.
    while (bytes.size() < (std::size_t{20} << 20)) {
        bytes.append(random() % 90, 'x');
        bytes += ends[random() % 4];
    }
    EXPECT_EQ(ToVector(SplitMemberLines(bytes)), SplitByRule(bytes));
}

// Runs of equally short lines, some kilobytes long, as a generated or padded file holds: the
// counting pass finds line ends many bytes at a time, and a count that loses or gains one in a
// long run sizes the line table wrongly. Every form of line end, lines of 1 to 16 bytes with
// it, and the split's line numbers after them.
TEST(MemberLines, longRunsOfEquallyShortLinesAreCountedAndSplitWhole) {
    struct Run {
        std::string line;  // one line with its line end
        std::size_t count;
    };
    // 4097 is one more than 4096, so a run does not end on a round block size.
    std::vector<Run> runs{{"\n", 4097}, {"\r\n", 4097}, {"\r", 4097}};
    std::string threeDigits;  // 1,100 lines of three-digit numbers
    // The numbers run from 100 to 999 and start again at 100, so all 1,100 lines take four bytes
    // with their LF while neighbouring lines differ.
    for (int n = 0; n < 1100; ++n) threeDigits += std::to_string(100 + n % 900) + "\n";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        for (const char* body : {"", "7", "123", "1234567", "123456789abcde"}) {
            const std::string line = std::string(body) + end;
            runs.push_back({line, std::max<std::size_t>(4097, 8192 / line.size() + 1)});
        }
    }
    for (const Run& run : runs) {
        std::string text;
        for (std::size_t n = 0; n < run.count; ++n) text += run.line;
        // Without a line end of its own, this adds one line but no line end: the count stays at
        // run.count and the table holds run.count + 1.
        text += "needle";
        SCOPED_TRACE(testing::Message()
                     << run.count << " lines of " << testing::PrintToString(run.line));
        EXPECT_EQ(tarnwick::CountMemberLineEnds(text, 0, text.size()), run.count);
        const TextLines lines = SplitMemberLines(text);
        ASSERT_EQ(lines.size(), run.count + 1);
        EXPECT_EQ(std::string(lines[run.count]), "needle");  // numbered after the whole run
        EXPECT_EQ(ToVector(lines), SplitByRule(text));
    }
    const TextLines numbers = SplitMemberLines(threeDigits);
    ASSERT_EQ(numbers.size(), 1100u);
    EXPECT_EQ(tarnwick::CountMemberLineEnds(threeDigits, 0, threeDigits.size()), 1100u);
    EXPECT_EQ(ToVector(numbers), SplitByRule(threeDigits));
}

// Line feeds at 50, 100, up to 950 are 19 ends and so 20 lines. The buffer still has all 1000
// bytes, line ends included, so the lines are ranges in it and not strings packed anew.
TEST(MemberLines, linesViewTheFileBytesWithoutCopying) {
    std::string bytes(1000, 'a');
    for (std::size_t i = 50; i < bytes.size(); i += 50) bytes[i] = '\n';
    const TextLines lines = SplitMemberLines(bytes);
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.bufferSize(), bytes.size());
}

// GoogleTest builds a new fixture object for each test, so tests that use the same file name do
// not meet, and the directory goes when the object is destroyed.
class ReadMemberLinesTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return dir_.path() + "/" + name; }

    tarnwick_test::TempDir dir_;
};

TEST_F(ReadMemberLinesTest, readsAndSplitsAFixture) {
    const auto result = ReadMemberLines(tarnwick_test::DataFile("viewer/line_ends.txt"));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(ToVector(result.value()), (Lines{"CRLF", "CR", "LF", "LFCR", "", "\tlast"}));
}

TEST_F(ReadMemberLinesTest, emptyFileGivesNoLines) {
    // Opening for output creates the file, and the temporary stream closes it at the end of the
    // statement.
    std::ofstream(PathOf("EMPTY.C")).flush();
    const auto result = ReadMemberLines(PathOf("EMPTY.C"));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.value().empty());
}

// make puts something at the path that cannot be read as a member, or leaves it missing; reason is
// a part of the error text, not the whole of it.
struct Unreadable {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
};

void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture is already a testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UnreadableMember : public ReadMemberLinesTest,
                         public testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableMember, isAnErrorNamingTheFileAndTheReason) {
    const std::string path = PathOf("MEMBER.C");
    GetParam().make(path);
    const auto result = ReadMemberLines(path);  // a FIFO must not block here
    EXPECT_FALSE(result.ok());
    // The value can be asked for even after a failure, and then has no lines.
    EXPECT_TRUE(result.value().empty());
    EXPECT_NE(result.error().find(path), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(GetParam().reason), std::string::npos) << result.error();
}

// The lambdas capture nothing, which lets them convert to the plain function pointer. The FIFO has
// no writer, so an ordinary blocking open for reading would wait without end.
INSTANTIATE_TEST_SUITE_P(
    MemberLines, UnreadableMember,
    testing::Values(
        Unreadable{"Missing", [](const std::string&) {}, "No such file"},
        Unreadable{"Directory", [](const std::string& p) { std::filesystem::create_directory(p); },
                   "directory"},
        Unreadable{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                   "not a regular file"}),
    [](const testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

TEST_F(ReadMemberLinesTest, permissionDeniedIsAnError) {
    const std::string path = PathOf("LOCKED.C");
    std::ofstream(path) << "secret\n";
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Root reads every file, so read as an ordinary user for the moment.
    const bool asRoot = ::geteuid() == 0;
    // Only the effective user changes; the real user stays root, which is what allows the switch
    // back.
    if (asRoot) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const auto result = ReadMemberLines(path);
    // Root is taken back before the result is checked, so the checks and the removal of the
    // directory run as the user that created it.
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("Permission denied"), std::string::npos) << result.error();
}

TEST_F(ReadMemberLinesTest, fileTooLargeToHoldIsAnErrorNotACrash) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    // A sparse file larger than the address space this process may still take.
    const std::string path = PathOf("HUGE.C");
    std::ofstream(path).flush();
    std::filesystem::resize_file(path, std::uintmax_t{8} << 30);
    // The file claims 8 GiB and the process may map 2 GiB, so a buffer for the whole file cannot
    // be had. Soft and hard limit are both lowered, and nothing here raises them again: they hold
    // until the process ends.
    const rlimit limit{std::uintmax_t{2} << 30, std::uintmax_t{2} << 30};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    const auto result = ReadMemberLines(path);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("too large"), std::string::npos) << result.error();
}

}  // namespace
