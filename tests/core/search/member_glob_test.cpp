/*
 * Checks how a comma-separated list of globs picks members by name, first as a table of single
 * decisions through FromList and Chooses. Further tests build a list with successive Add calls,
 * match a pattern with hundreds of stars, and apply a list to a range of Files lines through
 * ChooseMembers. The last one pins how the name is cut out of a Files line, which is the text the
 * globs are compared with.
 */
#include "core/search/member_glob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnwick::MemberGlob;

// One decision: whether the glob list picks the member of that name.
struct Case {
    const char* list;
    const char* name;
    bool chosen;
};

TEST(MemberGlob, choosesTheMembersItsListNames) {
    // What happens to a name that no glob matches depends on the list. "!TEST*" alone keeps
    // QSORT3.C, since a list of excludes starts from all members, while "*.C, !TEST*" rejects
    // TEST.H, since an include is present and does not match it. With "!TEST*, TEST1.C" both globs
    // match TEST1.C and the later one wins.
    const Case cases[] = {
        // Empty: every member.
        {"", "QSORT3.C", true},
        {" , ", "QSORT3.C", true},
        // * and ?
        {"*.C", "QSORT3.C", true},
        {"*.C", "QSORT3.H", false},
        {"*.C", ".C", true},
        {"*.C", "QSORT3.CC", false},
        {"Q*3*", "QSORT3.C", true},
        {"*T*T*", "TEST.C", true},
        {"*T*T*X", "TEST.C", false},
        {"?.C", "A.C", true},
        {"?.C", "AB.C", false},
        {"??", "A", false},
        {"QSORT", "QSORT3.C", false},  // the whole name
        // Case: ASCII letters fold both ways, other bytes do not.
        {"*.c", "QSORT3.C", true},
        {"qsort3.C", "QSORT3.c", true},
        {"\xC9*", "\xE9t\xE9.c", false},
        {"\xE9*", "\xE9t\xE9.c", true},
        // Classes
        {"[QR]*", "QSORT3.C", true},
        {"[qr]*", "QSORT3.C", true},
        {"[A-P]*", "QSORT3.C", false},
        {"[a-z]SORT3.C", "QSORT3.C", true},
        {"[!Q]*", "QSORT3.C", false},
        {"[!q]*", "QSORT3.C", false},
        {"[^A-P]*", "QSORT3.C", true},
        {"QSORT[0-9].C", "QSORT3.C", true},
        {"QSORT[!0-9].C", "QSORT3.C", false},
        {"[]]*", "]X", true},
        {"[!]]*", "]X", false},
        {"[a-]", "-", true},
        {"[ab", "[ab", true},  // never closed: plain bytes
        {"[ab", "a", false},
        // Escapes
        {"\\*.C", "*.C", true},
        {"\\*.C", "A.C", false},
        {"A\\,B", "A,B", true},
        {"[\\]]", "]", true},
        // Lists: any include chooses; ! excludes; the last matching glob decides.
        {"*.C, *.h", "STRING.H", true},
        {"*.C,*.h", "QSORT3.C", true},
        {"*.C, *.h", "NOTES.TXT", false},
        {"!TEST*", "TEST1.C", false},
        {"!TEST*", "QSORT3.C", true},
        {"!test*", "TEST1.C", false},
        {"*.C, !TEST*", "TEST1.C", false},
        {"*.C, !TEST*", "QSORT3.C", true},
        {"*.C, !TEST*", "TEST.H", false},
        {"!TEST*, TEST1.C", "TEST1.C", true},
        {"!TEST*, !*.H", "QSORT3.C", true},
        {"!TEST*, !*.H", "X.H", false},
        {"!", "QSORT3.C", true},
        // Bytes a name may hold
        {"*", "", true},
        {"?", "", false},
        {" LEADING.C", " LEADING.C", false},  // spaces round a glob are dropped
        {"\\ LEADING.C", " LEADING.C", true},
    };
    // A failed row does not stop the loop, and the message names the list and the member, so one
    // run shows all rows that broke.
    for (const Case& c : cases)
        EXPECT_EQ(MemberGlob::FromList(c.list).Chooses(c.name), c.chosen)
            << '"' << c.list << "\" on \"" << c.name << '"';
}

// TEST1.C is first chosen by "*.C" but excluded by "!TEST*", then chosen again once its own name
// is added behind them. For TEST2.C the exclude is still the last match, so it stays out.
TEST(MemberGlob, aGlobAddedLaterDecidesOverAnEarlierOne) {
    MemberGlob glob;
    EXPECT_TRUE(glob.empty());
    glob.Add("*.C");
    glob.Add("!TEST*");
    EXPECT_FALSE(glob.empty());
    EXPECT_TRUE(glob.Chooses("QSORT3.C"));
    EXPECT_FALSE(glob.Chooses("TEST1.C"));
    glob.Add("TEST1.C");
    EXPECT_TRUE(glob.Chooses("TEST1.C"));
    EXPECT_FALSE(glob.Chooses("TEST2.C"));
}

TEST(MemberGlob, aNameOfManyStarsIsMatchedWithoutBlowingUp) {
    // Exponential backtracking would take ages here; the walk is linear per star.
    const std::string name(4000, 'a');
    std::string list;
    // The 200 repeats need at least 200 letters, which the name of 4000 has, so the stars can
    // share out the rest in a vast number of ways.
    for (int i = 0; i < 200; ++i) list += "a*";
    // The name holds no b, so the match must fail, and a matcher that tried each way of sharing
    // out the letters would go through them all before giving up.
    EXPECT_FALSE(MemberGlob::FromList(list + "b").Chooses(name));
    // Without the closing b the same list matches, which shows that the failure above is due to
    // the b and not to the length of the list.
    EXPECT_TRUE(MemberGlob::FromList(list).Chooses(name));
}

tarnwick::TextLines Lines(const std::vector<std::string>& lines) {
    tarnwick::TextLines text;
    for (const std::string& line : lines) text.append(line);
    return text;
}

TEST(MemberGlob, choosingWithTheScopeKeepsTheChosenLinesOfTheScopeInOrder) {
    const tarnwick::TextLines files = Lines({
        "  QSORT3.C    Three-way quicksort",
        "+ TEST1.C     Its test",
        "* STRING.H    Strings",
        "  MERGE.C     Merge sort",
        "- TEST2.C     Another test",
    });
    struct Row {
        const char* list;
        tarnwick::FilesRange scope;
        // For each chosen line, its position in the whole Files list, not in the scope: scope {2,
        // 5} gives 3 for MERGE.C.
        std::vector<std::size_t> fileOf;
    };
    const Row rows[] = {
        {"", {0, 5}, {0, 1, 2, 3, 4}},
        {"", {1, 3}, {1, 2}},
        {"*.c", {0, 5}, {0, 1, 3, 4}},
        {"*.C, !test*", {0, 5}, {0, 3}},
        {"*.C, !test*", {2, 5}, {3}},
        {"*.H", {3, 5}, {}},
        {"*", {4, 9}, {4}},  // a scope past the list is cut to it
    };
    for (const Row& row : rows) {
        const tarnwick::ChosenMembers chosen =
            tarnwick::ChooseMembers(files, row.scope, MemberGlob::FromList(row.list));
        EXPECT_EQ(chosen.fileOf, row.fileOf) << row.list;
        // The loop below indexes both lists in step, so differing sizes have to end the test
        // first.
        ASSERT_EQ(chosen.files.size(), row.fileOf.size()) << row.list;
        for (std::size_t i = 0; i < chosen.fileOf.size(); ++i)
            EXPECT_EQ(chosen.files[i], files[chosen.fileOf[i]]) << row.list;
    }
}

// The name field starts at the third character and is at most 12 wide: "ABCDEFGHIJKLdescription"
// gives its first 12 letters even without a space. A space at the very start of the field belongs
// to the name and does not cut it, and a line too short to reach the field gives an empty name.
TEST(MemberGlob, theNameIsTheNameFieldCutAtItsFirstSpace) {
    EXPECT_EQ(tarnwick::MemberNameOfFilesLine("+ QSORT3.C    Three-way"), "QSORT3.C");
    EXPECT_EQ(tarnwick::MemberNameOfFilesLine("  ABCDEFGHIJKLdescription"), "ABCDEFGHIJKL");
    EXPECT_EQ(tarnwick::MemberNameOfFilesLine("-  LEADING.C  x"), " LEADING.C");
    EXPECT_EQ(tarnwick::MemberNameOfFilesLine("+"), "");
}

}  // namespace
