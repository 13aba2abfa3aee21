/*
 * Searches small texts and checks the occurrences found, both as a numbered sequence and by line.
 * A request becomes a matcher through MatcherFor, which runs over the split lines in
 * FindMemberOccurrences; the result then maps a number to its place with At, and a place or line
 * back to a number with NumberOf and FirstFrom. Lines, places and numbers all count from zero.
 */
#include "core/viewer/member_occurrences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/viewer/member_lines.h"

namespace {

using tarnwick::FindInMemberRequest;
using tarnwick::MemberOccurrences;

// The occurrences in file order, as (line, which of the line's occurrences).
std::vector<MemberOccurrences::Place> Places(const MemberOccurrences& found) {
    std::vector<MemberOccurrences::Place> places;
    for (std::uint64_t k = 0; k < found.size(); ++k) places.push_back(found.At(k));
    return places;
}

// The request needs a valid, non-empty pattern: an empty one gives a null matcher, which would be
// dereferenced here. The empty stop function lets the search run to its end.
MemberOccurrences Find(const std::string& text, const FindInMemberRequest& request) {
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(text);
    auto matcher = tarnwick::MatcherFor(request);
    EXPECT_TRUE(matcher.ok()) << matcher.error();
    auto found = tarnwick::FindMemberOccurrences(lines, *matcher.value(), {});
    EXPECT_TRUE(found.has_value());
    return *found;
}

TEST(MemberOccurrences, everyOccurrenceIsCountedInFileOrderUnderFindAllsRules) {
    const std::string text = "lock unlock\nnone\nLOCK lock lock\n\nclock\n";
    struct Case {
        const char* name;
        FindInMemberRequest request;
        std::vector<MemberOccurrences::Place> places;
    } cases[] = {
        {"any case", {"lock"}, {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, {4, 0}}},
        {"match case", {"LOCK", true}, {{2, 0}}},
        {"whole word", {"lock", false, true}, {{0, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {"regex", {"[nc]lock", false, false, true}, {{0, 0}, {4, 0}}},
        {"regex, whole word", {"l.ck", false, true, true}, {{0, 0}, {2, 0}, {2, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        const MemberOccurrences found = Find(text, c.request);
        EXPECT_EQ(found.size(), c.places.size()) << c.name;
        EXPECT_EQ(Places(found), c.places) << c.name;
    }
}

TEST(MemberOccurrences, aLineOrItsNumberLeadsToTheOccurrenceFromThere) {
    const MemberOccurrences found = Find("a x x\nb\nc x\nd\n", {"x"});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.FirstFrom(0), 0u);
    EXPECT_EQ(found.FirstFrom(1), 2u);  // line 2's
    EXPECT_EQ(found.FirstFrom(2), 2u);
    EXPECT_EQ(found.FirstFrom(3), 3u);  // none after: the count
    EXPECT_EQ(found.NumberOf(0, 1), 1u);
    EXPECT_EQ(found.NumberOf(2, 0), 2u);
    EXPECT_EQ(found.linesWithOccurrences(), 2u);
}

TEST(MemberOccurrences, anInvalidRegularExpressionSaysWhyAndAnEmptyTextFindsNothing) {
    const auto invalid = tarnwick::MatcherFor({"a[b", false, false, true});
    ASSERT_FALSE(invalid.ok());
    EXPECT_NE(invalid.error().find("missing ]"), std::string::npos) << invalid.error();
    // An empty search text is no error but has no matcher, so a caller must test for null as well
    // as for ok().
    const auto empty = tarnwick::MatcherFor({""});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value(), nullptr);
}

TEST(MemberOccurrences, aStoppedSearchGivesNothing) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "x\n";
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(text);
    auto matcher = tarnwick::MatcherFor({"x"});
    int asked = 0;
    const auto found =
        tarnwick::FindMemberOccurrences(lines, *matcher.value(), [&] { return ++asked > 1; });
    EXPECT_FALSE(found.has_value());
    EXPECT_EQ(asked, 2);
}

}  // namespace
