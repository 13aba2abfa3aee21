/*
 * Checks that a locate step finds the next line of a files list that matches a pattern, and gives
 * the group and section that line belongs to. The two lookups are tested alone on small start
 * tables, then the whole step on a list of five lines. The fixture keeps LocateIndex from call to
 * call, so within a test each step goes on from where the one before it stopped.
 */
#include "core/search/locate_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnwick::GroupOfFilesLine;
using tarnwick::LocateHit;
using tarnwick::LocateStep;
using tarnwick::SearchPattern;
using tarnwick::SectionOfGroup;
using Table = std::vector<std::int32_t>;

TEST(LocateLookup, groupWithoutFilesIsPassedOver) {
    const Table FirstFile{0, 3, 3};  // group 1 has no files
    EXPECT_EQ(GroupOfFilesLine(FirstFile, 0), 0);
    EXPECT_EQ(GroupOfFilesLine(FirstFile, 2), 0);
    EXPECT_EQ(GroupOfFilesLine(FirstFile, 3), 2);
    EXPECT_EQ(GroupOfFilesLine(FirstFile, 9), 2);
}

TEST(LocateLookup, sectionWithoutGroupsIsPassedOver) {
    const Table FirstGroup{0, 0, 2};  // section 0 has no groups
    EXPECT_EQ(SectionOfGroup(FirstGroup, 0), 1);
    EXPECT_EQ(SectionOfGroup(FirstGroup, 1), 1);
    EXPECT_EQ(SectionOfGroup(FirstGroup, 2), 2);
}

TEST(LocateLookup, emptyAndSingleTablesGiveZero) {
    EXPECT_EQ(GroupOfFilesLine(Table{}, 5), 0);
    EXPECT_EQ(GroupOfFilesLine(Table{0}, 5), 0);
    // The walk starts at entry 1: entry 0 is never compared, even when it lies above f.
    EXPECT_EQ(GroupOfFilesLine(Table{4, 4}, 1), 0);
}

class LocateStepTest : public ::testing::Test {
protected:
    LocateStepTest() {
        for (const char* line : {"+ ALPHA.C     sort twice: sort", "  BETA.C      nothing here",
                                 "  GAMMA.C     quick sort", "* DELTA.C     Sorting, stable",
                                 "  EPSILON.C   last sort"})
            files.append(line);
    }
    // A hit leaves LocateIndex one past the line found; a miss leaves it at the number of lines,
    // here 5.
    std::optional<LocateHit> Step(const std::string& text, tarnwick::SearchOptions options = {}) {
        return LocateStep(files, FirstFile, FirstGroup, SearchPattern::FromBytes(text, options),
                          LocateIndex);
    }

    tarnwick::TextLines files;
    const Table FirstFile{0, 3, 3};
    const Table FirstGroup{0, 0, 2};
    std::int32_t LocateIndex = 0;
};

TEST_F(LocateStepTest, eachStepGoesOnAfterTheLastMatchAndSelectsItsGroupAndSection) {
    auto hit = Step("sort", {false, true});
    ASSERT_TRUE(hit);  // the line holds the text three times: one stop
    EXPECT_EQ((std::vector{hit->file, hit->group, hit->section}), (std::vector{0, 0, 1}));
    EXPECT_EQ(LocateIndex, 1);

    hit = Step("sort", {false, true});
    ASSERT_TRUE(hit);
    EXPECT_EQ((std::vector{hit->file, hit->group, hit->section}), (std::vector{2, 0, 1}));
    EXPECT_EQ(LocateIndex, 3);

    hit = Step("sort", {false, true});  // "Sorting" is no whole word
    ASSERT_TRUE(hit);
    EXPECT_EQ((std::vector{hit->file, hit->group, hit->section}), (std::vector{4, 2, 2}));
    EXPECT_EQ(LocateIndex, 5);

    EXPECT_FALSE(Step("sort", {false, true}));
    EXPECT_EQ(LocateIndex, 5);  // the caller shows its box and sets 0
}

TEST_F(LocateStepTest, theTextMayStandInTheMarkerOrTheNameField) {
    auto hit = Step("* D", {true, false});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->file, 3);
    LocateIndex = 0;
    hit = Step("gamma.c");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->file, 2);
    EXPECT_EQ(hit->group, 0);
}

TEST_F(LocateStepTest, changedTextGoesOnFromWhereTheLastStepStopped) {
    ASSERT_TRUE(Step("beta"));
    EXPECT_EQ(LocateIndex, 2);
    const auto hit = Step("alpha");  // line 0 lies behind: not found again
    EXPECT_FALSE(hit);
    EXPECT_EQ(LocateIndex, 5);
}

// With no lines the index already equals the line count, so the miss leaves it at 0.
TEST(LocateStep, anEmptyFilesListMatchesNothing) {
    const tarnwick::TextLines files;
    std::int32_t LocateIndex = 0;
    EXPECT_FALSE(LocateStep(files, {}, {}, SearchPattern::FromBytes("", {}), LocateIndex));
    EXPECT_EQ(LocateIndex, 0);
}

}  // namespace
