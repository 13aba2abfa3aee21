/*
 * Checks tab expansion on small texts whose columns can be worked out by hand. NextTabStop gives
 * the stop after a column, ColumnAfter the column where a text ends, and ExpandTabs the text with
 * spaces for tabs and, if asked, the column of each character; the tests hold the three against
 * each other.
 */
#include "core/viewer/tab_stops.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using tarnwick::ColumnAfter;
using tarnwick::ExpandTabs;
using tarnwick::NextTabStop;

// A tab on a stop still moves a full width, 8 to 16 at width 8, and at width 1 it moves one
// column, 5 to 6.
TEST(TabStops, aTabMovesOnToTheNextMultipleOfTheWidth) {
    struct Case {
        long long column;
        int width;
        long long next;
    } cases[] = {
        {0, 8, 8}, {1, 8, 8}, {7, 8, 8}, {8, 8, 16}, {9, 8, 16}, {0, 4, 4},
        {3, 4, 4}, {4, 4, 8}, {0, 2, 2}, {1, 2, 2},  {5, 1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextTabStop(c.column, c.width), c.next) << c.column << " at width " << c.width;
}

TEST(TabStops, theShellIndentsOfTheReportReadAtTheirDepth) {
    // "\tcase", "\t    -b|--branch)" and "\t\tshift" start their words at 8, 12 and 16.
    const std::string_view lines[] = {"\tcase", "\t    -b|--branch)", "\t\tshift"};
    const long long words[] = {8, 12, 16};
    for (int i = 0; i < 3; ++i) {
        std::vector<long long> columns;
        const std::string expanded = ExpandTabs(lines[i], 8, 0, &columns);
        const std::size_t word = lines[i].find_first_not_of("\t ");
        // For the second line the tab reaches 8 and four spaces lead to 12.
        EXPECT_EQ(columns[word], words[i]) << lines[i];
        EXPECT_EQ(expanded.find_first_not_of(' '), static_cast<std::size_t>(words[i]));
        EXPECT_EQ(static_cast<long long>(expanded.size()), ColumnAfter(lines[i], 8));
        EXPECT_EQ(columns.back(), ColumnAfter(lines[i], 8));
    }
}

TEST(TabStops, aTabAfterTextGoesOnlyToItsStopAndTheStartColumnCounts) {
    EXPECT_EQ(ExpandTabs(std::string_view("ab\tc"), 4), "ab  c");
    EXPECT_EQ(ExpandTabs(std::string_view("abcd\te"), 4), "abcd    e");
    // Drawn from column 3 (an excerpt after a prefix), the tab ends at 4.
    EXPECT_EQ(ExpandTabs(std::string_view("\tx"), 4, 3), " x");
    EXPECT_EQ(ColumnAfter(std::string_view("\tx"), 4, 3), 5);
    std::vector<long long> columns;
    // The tab at 1 ends at 2, the next at 4, and b fills column 4. The fifth entry is the column
    // after the text.
    ExpandTabs(std::u16string_view(u"a\t\tb"), 2, 0, &columns);
    EXPECT_EQ(columns, (std::vector<long long>{0, 1, 2, 4, 5}));
}

}  // namespace
