/*
 * Pins down how index text is cut into lines and how titles are trimmed, with one table of cases
 * for each. Reads drives ReadIndexLine over bytes in memory until it reports the end, and the
 * collected lines are compared as a whole. TrimTitle works on a buffer in place, so its test
 * checks both the returned length and the text left behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_reader.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

// Closes every list from Reads, so an expected list also says where reading stopped.
const std::string EndOfFile = "<end of file>";

// Every read of the stream until the first end of file.
std::vector<std::string> Reads(const std::string& bytes) {
    IndexStream stream(bytes);
    std::array<char, LineBufferSize> buffer{};
    std::vector<std::string> lines;
    for (;;) {
        const int length = ReadIndexLine(buffer.data(), LineBufferSize, stream);
        // Only a negative length is the end; 0 is an empty line and is kept.
        if (length < 0) break;
        lines.emplace_back(buffer.data(), static_cast<std::size_t>(length));
    }
    lines.push_back(EndOfFile);
    return lines;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class ReadIndexLineCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadIndexLineCases, cutsTheStreamIntoLines) {
    EXPECT_EQ(Reads(GetParam().bytes), GetParam().lines);
}

// The longest line read whole. One character more is lost, and what follows it is read as the next
// line: after 510 + "B" only the line feed remains, which gives an empty line.
const std::string A510(510, 'a');
// 510 + 1 + 89 makes the line of 600: the "B" vanishes and these 89 come back as a line of their
// own.
const std::string C89(89, 'c');

INSTANTIATE_TEST_SUITE_P(
    ReadIndexLine, ReadIndexLineCases,
    testing::Values(
        ReadCase{"lineFeedEndsALine", "abc\n\ndef\n", {"abc", "", "def", EndOfFile}},
        ReadCase{"lastLineWithoutLineFeedIsLost", "abc\ndef", {"abc", EndOfFile}},
        ReadCase{"emptyFileIsEndOfFile", "", {EndOfFile}},
        ReadCase{"line510IsReadWhole", A510 + "\n", {A510, EndOfFile}},
        ReadCase{"line511GivesAnEmptyLineNext", A510 + "B\nx\n", {A510, "", "x", EndOfFile}},
        ReadCase{"line600LosesItsCharacter511", A510 + "B" + C89 + "\n", {A510, C89, EndOfFile}},
        ReadCase{"line511WithoutLineFeedAtTheEnd", A510 + "B", {A510, EndOfFile}},
        ReadCase{"carriageReturnsAreDroppedEverywhere",
                 "a\r\nb\rc\r\r\n\r\n",
                 {"a", "bc", "", EndOfFile}},
        // The limit counts characters after the carriage returns are gone.
        ReadCase{"carriageReturnsDoNotCountTowardsTheLimit",
                 [] {
                     std::string s;
                     // 600 bytes before the line feed, but only 300 characters once the carriage
                     // returns are dropped, so the line stays in one piece.
                     for (int i = 0; i < 300; ++i) s += "a\r";
                     return s + "\n";
                 }(),
                 {std::string(300, 'a'), EndOfFile}},
        ReadCase{"nulInsideALineEndsItsText", "ab\0cd\nxy\n"s, {"ab", "xy", EndOfFile}},
        ReadCase{"lineBeginningWithNulIsEndOfFile", "ab\n\0cd\nxy\n"s, {"ab", EndOfFile}},
        ReadCase{"ctrlZEndsTheFile",
                 "ab\n\x1A"
                 "cd\n",
                 {"ab", EndOfFile}},
        ReadCase{"ctrlZInsideALineLosesThatLine", "ab\ncd\x1A\n", {"ab", EndOfFile}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
    std::string line;
    std::string trimmed;
};

class TrimTitleCases : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTitleCases, trimsInPlace) {
    std::string line = GetParam().line;
    std::vector<char> buffer(line.begin(), line.end());
    // The terminator also gives the empty title a buffer to point to.
    buffer.push_back('\0');
    const int length = TrimTitle(buffer.data(), static_cast<int>(line.size()));
    EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(length)), GetParam().trimmed);
    // Read up to the first NUL, the text must start at the front of the buffer: "=== Arrays ==="
    // goes from 14 characters to 6, with the NUL at index 6.
    EXPECT_EQ(std::string(buffer.data()), GetParam().trimmed);  // NUL-terminated where it ends
}

// The two ends differ for a closing parenthesis: it is cut at the front but kept at the back, so
// ") a )" becomes "a )" and "Lists (linked)" stays whole. Tabs and form feeds are cut, the control
// characters 0x01 and 0x7F are not.
INSTANTIATE_TEST_SUITE_P(
    TrimTitle, TrimTitleCases,
    testing::Values(TrimCase{"********************************", ""},
                    TrimCase{"=== Arrays ===", "Arrays"}, TrimCase{"(c) Volume 2.", "c) Volume 2"},
                    TrimCase{"*  Lists (linked) ...", "Lists (linked)"}, TrimCase{"", ""},
                    TrimCase{"\t\v\f = x(y) )", "x(y) )"}, TrimCase{") a )", "a )"},
                    TrimCase{"~ caf\xE9 \xE9 ~", "caf\xE9 \xE9"},  // high bytes are no class
                    TrimCase{"\x01 ctl \x7F", "\x01 ctl \x7F"}));

}  // namespace
}  // namespace tarnwick
