// Members and search texts shaped against the search: a long run of one letter searched for a
// long text of that letter that almost occurs. Each must be searched in time proportional to
// the member (each byte read a bounded number of times), with either case option and as a
// whole word; before, the checks of candidates read the run once per byte of the text, and
// each of these took minutes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/search/find_step.h"
#include "core/search/search_pattern.h"

namespace {

using tarnwick::SearchOptions;
using tarnwick::SearchPattern;

struct SearchCase {
    const char* name;
    std::string member;
    std::string text;
    SearchOptions options;
    std::optional<std::size_t> line;  // the first matching line
};

const std::string kRun(std::size_t{4} << 20, 'a');
const std::string kAlmost = std::string(65534, 'a') + "ba";

const SearchCase kSearchCases[] = {
    {"foldedAlmostInARun", kRun + "\n", kAlmost, {false, false}, std::nullopt},
    {"matchCaseAlmostInARun", kRun + "\n", kAlmost, {true, false}, std::nullopt},
    {"foldedFoundAfterARun",
     kRun + "\n" + "A" + kRun.substr(0, 70000) + "B" + kAlmost + "\n",
     kAlmost,
     {false, false},
     1},
    {"wholeWordInsideOneLongWord",
     kRun + "\n",
     std::string(65536, 'a'),
     {false, true},
     std::nullopt},
    {"wholeWordAfterALongWord",
     kRun + " " + std::string(65536, 'A') + "\n",
     std::string(65536, 'a'),
     {false, true},
     0},
};

class HostileSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(HostileSearch, endsInTimeProportionalToTheMemberWithTheRightAnswer) {
    const SearchCase& c = GetParam();
    tarnwick::SearchedFile file;
    file.Assign(c.member);
    EXPECT_EQ(file.FindLine(SearchPattern::FromBytes(c.text, c.options), 0), c.line);
}

INSTANTIATE_TEST_SUITE_P(Search, HostileSearch, testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
