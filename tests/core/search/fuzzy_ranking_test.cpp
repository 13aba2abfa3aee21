// Go to member's ranking over a whole index: which member a user gets first for what they type,
// on a made-up collection of about a hundred members (tests/data/search/members.ndx).
#include "core/search/fuzzy_ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/index_loader.h"

namespace {

using tarnwick::MemberTable;
using tarnwick::RankMembers;

// Each test loads the index afresh and ranks against its own table. A row's file number indexes
// both the table and the Files list.
class FuzzyRanking : public ::testing::Test {
protected:
    void SetUp() override {
        tarnwick::LoadResult loaded =
            tarnwick::LoadIndexFile(TARNWICK_TEST_DATA "/search/members.ndx");
        ASSERT_TRUE(loaded.loaded()) << loaded.refusalText;
        // Only the Files list is needed from here on, so it is moved out of the loaded catalogue
        // and kept in the fixture beside the table.
        files = std::move(loaded.catalogue->Files);
        table = MemberTable(files);
        // Equal sizes are the ground for using a row's file number as a position in the Files
        // list, and for the blank query's match count.
        ASSERT_EQ(table.size(), files.size());
    }

    // The names of the first `count` rows for `query`.
    std::vector<std::string> Top(std::string_view query, std::size_t count) const {
        std::vector<std::string> names;
        // rows is a data member of the returned temporary, so the range-for keeps the whole
        // Ranking alive for the loop. Going through a function that returns a reference to it
        // would not give that guarantee before C++23.
        for (const tarnwick::RankedMember& row : RankMembers(table, query, count).rows)
            names.emplace_back(table.Name(static_cast<std::size_t>(row.file)));
        return names;
    }
    // The placeholder turns a query without matches into a readable mismatch, where front() on an
    // empty vector would be undefined.
    std::string First(std::string_view query) const {
        const std::vector<std::string> top = Top(query, 1);
        return top.empty() ? std::string("(none)") : top.front();
    }

    tarnwick::TextLines files;
    MemberTable table;
};

TEST_F(FuzzyRanking, theMemberAUserMeansComesFirst) {
    struct Case {
        const char* query;
        const char* first;
        const char* why;
    };
    // The reasons are printed on failure but not checked. Several rows depend on which other
    // members the index holds, so adding a member with a close name can change an expected winner.
    const Case cases[] = {
        {"qs3", "QSORT3.C", "start of the name, then consecutive, then a digit after letters"},
        {"QSort", "QSORT3.C", "case folded; the superseded QSORT2.C stands in a deleted group"},
        {"qsort3.c", "QSORT3.C", "the whole name"},
        {"3 qsort", "QSORT3.C", "words in any order"},
        {"sort 3", "QSORT3.C", "every word must match: SORTNET.C has no 3"},
        {"sort", "SORTNET.C", "a prefix beats the same letters inside HEAPSORT.C or QSORT3.C"},
        {"bst", "BST.C", "consecutive beats BITSET.C's gaps"},
        {"parse", "INI_PARSE.C", "a word start after '_' beats the middle of SPARSE.C"},
        {"sb", "StrBuf.cpp", "a lower-to-upper change starts a word: beats SUBSTR.C's nearer b"},
        {"b64", "BASE64.C", "scattered letters and digits"},
        {"dij", "DIJKSTRA.C", "a prefix"},
        {"crc", "CRC16.C", "CRC16.C and CRC32.C tie: Files order"},
        {"cksum", "CHECKSUM.C", "a name match ranks above ADLER32.C's description word"},
        {"prefix tree", "TRIE.CPP", "both words in the description only"},
        {"tree prefix", "TRIE.CPP", "the same in the other order"},
        {"linear", "RAND48.C",
         "a word start beats INTERP.C's earlier nonlinearly; KTHSMALL.C ties, with a longer name"},
        {"priority queue", "HEAP.C", "QUEUE.C's name matches one word, its line not the other"},
        {"day week", "DAYOFWK.C", "one word in the name, one in the description"},
        {"ringbuf", "RINGBUF.C", "the whole name"},
    };
    for (const Case& c : cases) EXPECT_EQ(First(c.query), c.first) << c.query << ": " << c.why;
}

// The queries reach the deleted members by name and by description. Up to 100 rows are looked at
// rather than the first alone, because a deleted member far down the ranking would be just as
// wrong.
TEST_F(FuzzyRanking, membersOfDeletedGroupsAreNeverOffered) {
    for (const char* query : {"oldsort", "qsort", "superseded"}) {
        for (const std::string& name : Top(query, 100)) {
            EXPECT_NE(name, "OLDSORT.C") << query;
            EXPECT_NE(name, "QSORT2.C") << query;
        }
    }
}

// Length is compared before Files order: signal.h with 8 characters goes ahead of sigaction.h with
// 11. For "c" the seven names have lengths 7, 7, 8, 8, 10, 10 and 10, and CHECKSUM.C closes the
// last group, so the order within a length is not alphabetical.
TEST_F(FuzzyRanking, equalScoresRankTheShorterNameFirstThenFilesOrder) {
    // Each pair scores the same (the word is a prefix of both names), and the longer name stands
    // first in the Files list, as a directory listing puts it: fzf's tie-break turns them round.
    struct Case {
        const char* query;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"stdio", "stdio.h", "stdio-ldbl.h"},
        {"errno", "errno.h", "errno-base.h"},
        {"sig", "signal.h", "sigaction.h"},
    };
    // Asking for two rows checks that the longer name follows directly, with no other member
    // between the pair.
    for (const Case& c : cases)
        EXPECT_EQ(Top(c.query, 2), (std::vector<std::string>{c.first, c.second})) << c.query;
    // Every name that starts with C scores the same for "c": by length, and names of one length
    // in Files order, ahead of the names with a C after their dot.
    EXPECT_EQ(Top("c", 7), (std::vector<std::string>{"CRC16.C", "CRC32.C", "CIRCLE.C", "CONFIG.C",
                                                     "COUNTSRT.C", "CSVSPLIT.C", "CHECKSUM.C"}));
}

TEST_F(FuzzyRanking, nameMatchesRankAboveEveryDescriptionMatch) {
    const tarnwick::Ranking ranking = RankMembers(table, "cksum", 100);
    // The next checks index rows 0 and 1, so a shorter result has to end the test here.
    ASSERT_GE(ranking.rows.size(), 2u);
    // CHECKSUM.C by its name, ADLER32.C by a whole word of its description.
    EXPECT_EQ(table.Name(static_cast<std::size_t>(ranking.rows[0].file)), "CHECKSUM.C");
    EXPECT_EQ(table.Name(static_cast<std::size_t>(ranking.rows[1].file)), "ADLER32.C");
    // nameWords may stay equal or fall from one row to the next but never rise, so no name match
    // can follow a row that has fewer of them.
    for (std::size_t i = 1; i < ranking.rows.size(); ++i)
        EXPECT_GE(ranking.rows[i - 1].nameWords, ranking.rows[i].nameWords);
}

TEST_F(FuzzyRanking, rowsAreCutButEveryMatchIsCounted) {
    // The limit is meant to lie above the number of members, giving the uncut ranking to compare
    // with; the check that matches equals the row count confirms that nothing was cut.
    const tarnwick::Ranking all = RankMembers(table, "e", 1000);
    const tarnwick::Ranking cut = RankMembers(table, "e", 7);
    ASSERT_GT(all.rows.size(), 7u);
    EXPECT_EQ(all.matches, all.rows.size());
    // The count covers what matched before the cut, so a caller showing 7 rows can still tell how
    // many there are in all.
    EXPECT_EQ(cut.matches, all.matches);
    ASSERT_EQ(cut.rows.size(), 7u);
    // The cut ranking has to be the start of the full one, row for row; seven good matches in
    // another order would fail.
    for (std::size_t i = 0; i < cut.rows.size(); ++i) EXPECT_EQ(cut.rows[i].file, all.rows[i].file);
}

// A query of spaces holds no words and behaves like the empty one. Each member then counts as a
// match, so matches is the table size although only 4 rows are returned.
TEST_F(FuzzyRanking, anEmptyQueryGivesTheFilesListInItsOrder) {
    for (const char* blank : {"", "   "}) {
        const tarnwick::Ranking ranking = RankMembers(table, blank, 4);
        ASSERT_EQ(ranking.rows.size(), 4u) << '"' << blank << '"';
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ranking.rows[i].file, static_cast<int>(i));
        EXPECT_EQ(ranking.matches, table.size());
    }
}

// Both the rows and the count must be zero, which tells this result from a ranking that was merely
// cut short.
TEST_F(FuzzyRanking, aQueryThatMatchesNothingGivesNoRows) {
    const tarnwick::Ranking ranking = RankMembers(table, "zzqx", 10);
    EXPECT_TRUE(ranking.rows.empty());
    EXPECT_EQ(ranking.matches, 0u);
}

// The flag is set before the call, so the outcome does not depend on timing. "e" does match
// members, as the cut test shows, so the empty rows come from the stop, and stopped is what tells
// the two cases apart.
TEST_F(FuzzyRanking, aSetStopEndsTheRankingWithoutRows) {
    const std::atomic<bool> stop{true};
    const tarnwick::Ranking ranking = RankMembers(table, "e", 10, &stop);
    EXPECT_TRUE(ranking.stopped);
    EXPECT_TRUE(ranking.rows.empty());
    // Passing a flag that stays false must not mark the ranking as stopped.
    const std::atomic<bool> go{false};
    EXPECT_FALSE(RankMembers(table, "e", 10, &go).stopped);
}

}  // namespace
