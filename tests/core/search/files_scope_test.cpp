/*
 * Checks how a group or section number becomes a half-open range of Files lines. Each table gives
 * the starting index of every group or section, so a range ends where the next entry starts, or at
 * the list's length for the last one. The first two tests share the tables below, and the last
 * brings its own, with starts past the end of the list.
 */
#include "core/search/files_scope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tarnwick::FilesRange;
using Table = std::vector<std::int32_t>;

// Five Files lines in three groups (group 1 has none); sections: {0, 1}, {}, {2}.
const Table kFirstFile{0, 3, 3};
const Table kFirstGroup{0, 2, 2};
constexpr std::size_t kFiles = 5;

TEST(FilesScope, aGroupCoversItsLinesUpToTheNextGroupOrTheEnd) {
    struct Case {
        std::int64_t group;
        FilesRange range;
    };
    for (const Case& c :
         {Case{0, {0, 3}}, Case{1, {3, 3}}, Case{2, {3, 5}}, Case{-1, {0, 0}}, Case{3, {0, 0}}})
        EXPECT_EQ(tarnwick::GroupFiles(kFirstFile, c.group, kFiles), c.range) << c.group;
}

TEST(FilesScope, aSectionCoversTheLinesOfAllItsGroups) {
    struct Case {
        std::int64_t section;
        FilesRange range;
    };
    for (const Case& c :
         {Case{0, {0, 3}}, Case{1, {3, 3}}, Case{2, {3, 5}}, Case{-1, {0, 0}}, Case{3, {0, 0}}})
        EXPECT_EQ(tarnwick::SectionFiles(kFirstGroup, kFirstFile, c.section, kFiles), c.range)
            << c.section;
}

TEST(FilesScope, tablesThatPointPastTheListGiveRangesWithinIt) {
    const Table firstFile{0, 9};
    EXPECT_EQ(tarnwick::GroupFiles(firstFile, 0, 4), (FilesRange{0, 4}));
    EXPECT_EQ(tarnwick::GroupFiles(firstFile, 1, 4), (FilesRange{4, 4}));
    const Table firstGroup{0, 7};  // a section starting past the last group
    EXPECT_EQ(tarnwick::SectionFiles(firstGroup, firstFile, 1, 4), (FilesRange{4, 4}));
    // Section 0 would run on to group 7 where there are only two, so it too ends with the list.
    EXPECT_EQ(tarnwick::SectionFiles(firstGroup, firstFile, 0, 4), (FilesRange{0, 4}));
}

}  // namespace
