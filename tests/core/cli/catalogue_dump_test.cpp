/*
 * Pins down the text form of a catalogue byte by byte. The dump prints four lists of lines and
 * then two tables of numbers, each under a label that appears even when there is nothing to print.
 * FormatCatalogueDump returns the whole text; WriteCatalogueDump hands the same text in pieces to
 * a callback, whose return value decides whether it goes on.
 */
#include "core/cli/catalogue_dump.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::string_literals;

TEST(FormatCatalogueDump, printsEveryLabelAloneForAnEmptyCatalogue) {
    EXPECT_EQ(FormatCatalogueDump(Catalogue{}),
              "Notes:\nSections:\nGroups:\nFiles:\nFirstGroup:\nFirstFile:\n");
}

// The label column is 11 wide, as in "Files:" with five blanks, and the lines after it start with
// 11 blanks. The index [10] is wider than [9] and pushes only its own text to the right.
TEST(FormatCatalogueDump, keepsTheLabelColumnWhenIndexesGrowWide) {
    Catalogue catalogue;
    for (int i = 0; i < 11; ++i) catalogue.Files.append("f" + std::to_string(i));
    catalogue.Groups.append("g");
    catalogue.FirstFile = {0};
    const std::string dump = FormatCatalogueDump(catalogue);
    EXPECT_NE(dump.find("Files:     [0] f0\n           [1] f1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n           [10] f10\nFirstGroup:\nFirstFile: 0\n"), std::string::npos)
        << dump;
}

TEST(FormatCatalogueDump, copiesLineBytesUnchangedNulAndControlBytesIncluded) {
    Catalogue catalogue;
    // The s suffix makes a string of all 9 bytes; without it the text would end at the NUL after
    // the first letter.
    const std::string odd = "a\0b\x01\x7f\t\xff\x80 "s;
    catalogue.Notes.append(odd);
    catalogue.Notes.append("");
    catalogue.Sections.append("S");
    catalogue.FirstGroup = {0};
    EXPECT_EQ(FormatCatalogueDump(catalogue), "Notes:     [0] "s + odd +
                                                  "\n           [1] \n"
                                                  "Sections:  [0] S\n"
                                                  "Groups:\nFiles:\n"
                                                  "FirstGroup: 0\nFirstFile:\n");
}

TEST(FormatCatalogueDump, printsEveryTableEntryAfterOneBlank) {
    Catalogue catalogue;
    catalogue.FirstGroup = {0, 0, 3, 12};
    catalogue.FirstFile = {0, 1234567};
    const std::string dump = FormatCatalogueDump(catalogue);
    EXPECT_NE(dump.find("\nFirstGroup: 0 0 3 12\nFirstFile: 0 1234567\n"), std::string::npos)
        << dump;
}

// The dump is handed over a line at a time, never as a whole; a failed write stops it.
TEST(WriteCatalogueDump, handsOverOneLineAtATimeAndStopsAtAFailedWrite) {
    Catalogue catalogue;
    catalogue.Notes.append("n");
    for (int i = 0; i < 3; ++i) catalogue.Files.append("f" + std::to_string(i));
    catalogue.FirstFile = {0};
    std::vector<std::string> lines;
    EXPECT_TRUE(WriteCatalogueDump(catalogue, [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    }));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Notes:     [0] n\n", "Sections:\n", "Groups:\n",
                                        "Files:     [0] f0\n", "           [1] f1\n",
                                        "           [2] f2\n", "FirstGroup:\n", "FirstFile: 0\n"}));

    std::size_t calls = 0;
    // The callback accepts three lines and refuses the fourth, so a count of exactly four shows
    // that nothing is handed over after the refusal.
    EXPECT_FALSE(WriteCatalogueDump(catalogue, [&calls](std::string_view) { return ++calls < 4; }));
    EXPECT_EQ(calls, 4u);
}

// The numbers 0 to 4999 have 18890 digits; with 5000 blanks, the label and the line feed the line
// is 23901 bytes long, so it cannot pass as one piece below 8192.
TEST(WriteCatalogueDump, cutsALongTableIntoPiecesThatJoinToTheLine) {
    Catalogue catalogue;
    for (int i = 0; i < 5000; ++i) catalogue.FirstFile.push_back(i);
    std::size_t longest = 0;
    std::string joined;
    WriteCatalogueDump(catalogue, [&](std::string_view piece) {
        longest = std::max(longest, piece.size());
        joined.append(piece);
        return true;
    });
    EXPECT_EQ(joined, FormatCatalogueDump(catalogue));
    EXPECT_LT(longest, 8192u);
}

}  // namespace
}  // namespace tarnwick
