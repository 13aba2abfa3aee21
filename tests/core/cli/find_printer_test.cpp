/*
 * Feeds small in-memory files through a FindPrinter and compares the whole text it produces with
 * grep-style output. Print drives the printer in the order a search would: BeginMember, Match for
 * the matching lines, then EndMember, all appending to one string. The tests vary the options:
 * plain lines, counts, path lists, NUL after the path, context groups and colour. Context cases
 * come from a table run by one parameterised test, and the last test checks UseColor by itself.
 */
#include "core/cli/find_printer.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/search_pattern.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

TextLines Lines(std::initializer_list<const char*> lines) {
    TextLines out;
    for (const char* line : lines) out.append(line);
    return out;
}

// Runs the printer over members given as (path, lines, matching line numbers from 1).
struct Member {
    std::string path;
    TextLines lines;
    // Each number must lie between 1 and the line count, since Print subtracts 1 and uses it as an
    // index; 0 would wrap to a huge index.
    std::vector<std::int64_t> matches;
};

// The occurrences are the pattern's, as a search reports them for the printer.
std::string Print(const FindPrintOptions& options, const std::vector<Member>& members,
                  const SearchPattern& pattern = SearchPattern()) {
    // One printer serves the whole list, because output can depend on the member before: with
    // context, "--" also stands between the groups of two members.
    FindPrinter printer(options);
    std::string out;
    for (const Member& member : members) {
        printer.BeginMember(member.path);
        TextLinesContext context(member.lines);
        for (const std::int64_t line : member.matches) {
            const std::string_view text = member.lines[static_cast<std::size_t>(line - 1)];
            const std::vector<Occurrence> occurrences =
                pattern.OccurrencesIn(text, 0, text.size(), printer.OccurrencesWanted());
            printer.Match(line, text, occurrences, &context, out);
            // Ends this member's matches early when the printer needs no more. Counting must not
            // stop here: matches 1, 2 and 9 have to give "A.C:3".
            if (printer.OneMatchPerMember()) break;
        }
        // Called even after the early break and for members without matches. A count can be
        // written only once the member's matches have all been seen.
        printer.EndMember(out);
    }
    return out;
}

// Ten lines "1" .. "10", so a line's text is its number.
const TextLines Ten = Lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});

TEST(FindPrinter, printsPathLineAndText) {
    EXPECT_EQ(Print({}, {{"dir/A.C", Ten, {1, 10}}, {"B.C", Ten, {4}}}),
              "dir/A.C:1:1\ndir/A.C:10:10\nB.C:4:4\n");
}

TEST(FindPrinter, countsAndListsOnlyMembersWithAMatch) {
    FindPrintOptions count;
    count.count = true;
    const std::vector<Member> members{{"A.C", Ten, {1, 2, 9}}, {"B.C", Ten, {}}, {"C.C", Ten, {5}}};
    EXPECT_EQ(Print(count, members), "A.C:3\nC.C:1\n");

    FindPrintOptions list;
    list.filesWithMatches = true;
    EXPECT_EQ(Print(list, members), "A.C\nC.C\n");
    list.count = true;  // -l wins over -c, as in grep
    EXPECT_EQ(Print(list, members), "A.C\nC.C\n");
}

// The path holds a colon itself, so "a:b.c:2:2" could be split in more than one place; the NUL
// marks where the path ends. Only that separator changes: the one after the line number stays ':'
// or '-'.
TEST(FindPrinter, nullTakesThePlaceOfTheSeparatorAfterThePath) {
    FindPrintOptions null;
    null.nullAfterPath = true;
    const std::vector<Member> members{{"a:b.c", Ten, {2}}};
    // The s suffix keeps the NUL, where a plain C string would end at it. The literal is split
    // after \0 because "\02" would be read as a single octal escape, swallowing the line number's
    // digit.
    EXPECT_EQ(Print(null, members),
              "a:b.c\0"s
              "2:2\n");
    null.count = true;
    EXPECT_EQ(Print(null, members),
              "a:b.c\0"s
              "1\n");
    // The count option is still set here, and the list wins again. The NUL then ends the entry,
    // with no newline after it.
    null.filesWithMatches = true;
    EXPECT_EQ(Print(null, members), "a:b.c\0"s);
    FindPrintOptions nullContext;
    nullContext.nullAfterPath = true;
    // A nonzero count asks for context by itself, without the context flag.
    nullContext.before = 1;
    EXPECT_EQ(Print(nullContext, members),
              "a:b.c\0"s
              "1-1\na:b.c\0"s
              "2:2\n");
}

struct ContextCase {
    const char* name;
    std::size_t before;
    std::size_t after;
    std::vector<Member> members;
    std::string out;
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter, so a
// failing case is reported by its name.
void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << c.name;
}

class FindPrinterContext : public ::testing::TestWithParam<ContextCase> {};

TEST_P(FindPrinterContext, printsGrepsGroups) {
    FindPrintOptions options;
    // Needed for the case with 0 lines on both sides, where the counts alone would not tell
    // context from plain output and no "--" would be expected.
    options.context = true;
    options.before = GetParam().before;
    options.after = GetParam().after;
    EXPECT_EQ(Print(options, GetParam().members), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindPrinterContext,
    ::testing::Values(
        ContextCase{"middle", 2, 2, {{"A", Ten, {5}}}, "A-3-3\nA-4-4\nA:5:5\nA-6-6\nA-7-7\n"},
        ContextCase{"atTheFileStart", 2, 1, {{"A", Ten, {1}}}, "A:1:1\nA-2-2\n"},
        ContextCase{"atTheFileEnd", 1, 3, {{"A", Ten, {10}}}, "A-9-9\nA:10:10\n"},
        ContextCase{"overlappingGroupsJoin",
                    2,
                    2,
                    {{"A", Ten, {3, 6}}},
                    "A-1-1\nA-2-2\nA:3:3\nA-4-4\nA-5-5\nA:6:6\nA-7-7\nA-8-8\n"},
        ContextCase{"groupsThatJustMeetJoin",
                    1,
                    1,
                    {{"A", Ten, {2, 5}}},
                    "A-1-1\nA:2:2\nA-3-3\nA-4-4\nA:5:5\nA-6-6\n"},
        ContextCase{
            "aGapGetsTheSeparator", 0, 1, {{"A", Ten, {2, 6}}}, "A:2:2\nA-3-3\n--\nA:6:6\nA-7-7\n"},
        ContextCase{"adjacentMatches", 1, 1, {{"A", Ten, {4, 5}}}, "A-3-3\nA:4:4\nA:5:5\nA-6-6\n"},
        ContextCase{"betweenMembers",
                    1,
                    0,
                    {{"A", Ten, {10}}, {"B", Ten, {1}}, {"C", Ten, {}}, {"D", Ten, {2}}},
                    "A-9-9\nA:10:10\n--\nB:1:1\n--\nD-1-1\nD:2:2\n"},
        // Context of 0 lines is context all the same, as in grep.
        ContextCase{"zeroLines",
                    0,
                    0,
                    {{"A", Ten, {2, 3, 6}}, {"B", Ten, {1}}},
                    "A:2:2\nA:3:3\n--\nA:6:6\n--\nB:1:1\n"},
        // Any size of context means at most every line: nothing wraps.
        ContextCase{"afterOfTheLargestSigned",
                    0,
                    9223372036854775807u,
                    {{"A", Ten, {8}}},
                    "A:8:8\nA-9-9\nA-10-10\n"},
        ContextCase{"afterJustBelowTheLargestSigned",
                    0,
                    9223372036854775806u,
                    {{"A", Ten, {2, 9}}},
                    "A:2:2\nA-3-3\nA-4-4\nA-5-5\nA-6-6\nA-7-7\nA-8-8\nA:9:9\nA-10-10\n"},
        ContextCase{"beforeOfTheLargestUnsigned",
                    18446744073709551615u,
                    0,
                    {{"A", Ten, {3}}, {"B", Ten, {2}}},
                    "A-1-1\nA-2-2\nA:3:3\n--\nB-1-1\nB:2:2\n"},
        ContextCase{"moreContextThanLines",
                    50,
                    50,
                    {{"A", Lines({"x", "y", "z"}), {2}}},
                    "A-1-x\nA:2:y\nA-3-z\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two touching matches in "abab" are each wrapped in their own start and reset sequences, not
// merged. The context line's text stays plain while its path, number and separators are coloured.
TEST(FindPrinter, colourIsGrepsDefault) {
    FindPrintOptions options;
    options.color = true;
    options.before = 1;
    const SearchPattern pattern = SearchPattern::FromTypedText("ab", {false, false});
    const TextLines lines = Lines({"ctx", "xAB ab abab"});
    EXPECT_EQ(Print(options, {{"d/F.C", lines, {2}}}, pattern),
              "\33[35m\33[Kd/F.C\33[m\33[K\33[36m\33[K-\33[m\33[K\33[32m\33[K1\33[m\33[K"
              "\33[36m\33[K-\33[m\33[Kctx\n"
              "\33[35m\33[Kd/F.C\33[m\33[K\33[36m\33[K:\33[m\33[K\33[32m\33[K2\33[m\33[K"
              "\33[36m\33[K:\33[m\33[Kx\33[01;31m\33[KAB\33[m\33[K \33[01;31m\33[Kab\33[m\33[K "
              "\33[01;31m\33[Kab\33[m\33[K\33[01;31m\33[Kab\33[m\33[K\n");
}

TEST(FindPrinter, colourMarksOnlyWhatMatchesUnderTheOptions) {
    FindPrintOptions options;
    options.color = true;
    const auto marked = [&options](const SearchPattern& pattern, const char* line) {
        std::string out = Print(options, {{"F", Lines({line}), {1}}}, pattern);
        const std::string prefix =
            "\33[35m\33[KF\33[m\33[K\33[36m\33[K:\33[m\33[K\33[32m\33[K1\33[m\33[K\33[36m\33[K:"
            "\33[m\33[K";
        // Looking backwards from position 0 can only find the prefix at the very start, so this
        // checks how the output begins.
        EXPECT_EQ(out.rfind(prefix, 0), 0u);
        out.erase(0, prefix.size());
        std::string shown;  // the match colour as [ and ]
        for (std::size_t i = 0; i < out.size();) {
            // The steps are the lengths of the sequences: 8 + 3 bytes for the start of a match, 3
            // + 3 for the reset. Near the end compare sees fewer bytes and simply differs.
            if (out.compare(i, 11, "\33[01;31m\33[K") == 0) {
                shown += '[';
                i += 11;
            } else if (out.compare(i, 6, "\33[m\33[K") == 0) {
                shown += ']';
                i += 6;
            } else {
                shown += out[i++];
            }
        }
        return shown;
    };
    // '_' is not a letter: whole word marks the "int" of swap_int, not that of print.
    EXPECT_EQ(marked(SearchPattern::FromTypedText("int", {false, true}), "int swap_int(print)"),
              "[int] swap_[int](print)\n");
    // The first flag makes case count, the second asks for whole words.
    EXPECT_EQ(marked(SearchPattern::FromTypedText("Int", {true, false}), "int Int INT"),
              "int [Int] INT\n");
    // Occurrences do not overlap: after bytes 0 and 1 a single "a" is left, too short for another.
    EXPECT_EQ(marked(SearchPattern::FromTypedText("aa", {false, false}), "aaa"), "[aa]a\n");
    // Typed text: the UTF-8 form in a UTF-8 line, the Windows-1252 form in any other.
    EXPECT_EQ(marked(SearchPattern::FromTypedText("caf\xc3\xa9", {}), "un caf\xc3\xa9"),
              "un [caf\xc3\xa9]\n");
    EXPECT_EQ(marked(SearchPattern::FromTypedText("caf\xc3\xa9", {}), "un caf\xe9"),
              "un [caf\xe9]\n");
    EXPECT_EQ(marked(SearchPattern(), "any"), "any\n");
}

TEST(UseColor, autoOnlyOnATerminalWithoutNoColor) {
    struct Case {
        bool always, never, terminal;
        const char* noColor;
        bool colour;
    };
    // The row for always has no terminal either, so it overrides both conditions; the row for
    // never has a terminal and NO_COLOR unset, so the flag alone turns colour off.
    for (const Case& c :
         {Case{false, false, true, nullptr, true}, Case{false, false, false, nullptr, false},
          Case{false, false, true, "1", false},
          Case{false, false, true, "", true},   // set but empty: not asked
          Case{true, false, false, "1", true},  // always beats NO_COLOR
          Case{false, true, true, nullptr, false}})
        EXPECT_EQ(UseColor(c.always, c.never, c.terminal, c.noColor), c.colour)
            << c.always << c.never << c.terminal << (c.noColor ? c.noColor : "(unset)");
}

}  // namespace
}  // namespace tarnwick
