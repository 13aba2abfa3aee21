/*
 * Checks that stored lines come back byte for byte, and that the table of starts and lengths
 * changes to wide entries once offsets pass what narrow ones hold.
 */
#include "core/common/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/support/line_vector.h"

namespace tarnwick {
namespace {

TEST(TextLines, appendedLinesKeepTheirBytesAndCopiesAreIndependent) {
    TextLines lines;
    lines.reserve(3, 10);
    lines.append("one");
    // The explicit length keeps the NUL inside the line; without it the string would end after
    // "t".
    lines.append(std::string("t\0o", 3));
    lines.append("");
    TextLines copy = lines;
    lines.clear();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(tarnwick_test::LineVector(copy),
              (std::vector<std::string>{"one", std::string("t\0o", 3), ""}));
    // 3 + 3 + 0 bytes: no separators are counted.
    EXPECT_EQ(copy.bufferSize(), 6u);
    EXPECT_EQ(copy.entrySize(), 8u);
}

TEST(LineTable, aTableForABufferPast4GiBTakesWideEntries) {
    const std::size_t past = std::size_t{5} << 30;
    LineTable wide = LineTable::Uninitialised(2, past);
    wide.set(0, past - 10, 7);
    // Entry 0 has the large start, this one the large length, so both fields are tried past 32
    // bits.
    wide.set(1, 3, past - 20);
    EXPECT_TRUE(wide.wide());
    EXPECT_EQ(wide.start(0), past - 10);
    EXPECT_EQ(wide.length(1), past - 20);
    EXPECT_FALSE(LineTable::Uninitialised(2, LineTable::kNarrowLimit).wide());
}

TEST(LineTable, appendingPast4GiBWidensTheTableAndKeepsItsEntries) {
    LineTable table;
    table.push_back(0, 5);
    table.push_back(5, 9);
    EXPECT_FALSE(table.wide());
    // Start and length each fit a narrow entry; the line's end, 8 past the limit, does not.
    table.push_back(LineTable::kNarrowLimit - 2, 10);
    EXPECT_TRUE(table.wide());
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.start(1), 5u);
    EXPECT_EQ(table.length(1), 9u);
    EXPECT_EQ(table.start(2), LineTable::kNarrowLimit - 2);
}

}  // namespace
}  // namespace tarnwick
