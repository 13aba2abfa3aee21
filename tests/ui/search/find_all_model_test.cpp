// Find all's rows on their own: how batches from the pass become rows (excerpts, members that
// go on over several batches, folding while rows arrive), without a pass or a window.
#include "ui/search/find_all_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

#include "core/search/matcher.h"
#include "tests/ui/support/ui_test_support.h"

namespace {

using Kind = FindAllModel::Kind;

class FindAllModelTest : public ::testing::Test {
protected:
    void SetUp() override { tarnwick_test::EnsureApplication(); }

    // A batch of one member (Files line `file`) with `lines` matching lines "needle N".
    static FindAllBatch Member(std::int64_t file, int lines, bool continues, int firstLine = 0) {
        FindAllBatch batch;
        const std::string name = "M" + std::to_string(file) + ".C";
        batch.beginMember(file, name, "  " + name + "  a member", continues);
        for (int n = 0; n < lines; ++n) {
            const std::string text = "needle " + std::to_string(firstLine + n);
            const tarnwick::Occurrence occurrence{0, 6};
            batch.addMatch(firstLine + n, text, std::vector{occurrence}, true);
        }
        return batch;
    }
};

// A line longer than the kept excerpt, matched near its end: the excerpt ends with the line
// (none of the bytes after it, which lie next in the member's buffer) and is cut before only.
TEST_F(FindAllModelTest, anExcerptNearALinesEndStaysInTheLineAndIsCutBeforeIt) {
    const std::string line = std::string(3000, 'x') + "needle" + std::string(10, 'y');
    const std::string buffer = line + "\nNEXT LINE NEXT LINE";
    FindAllBatch batch;
    batch.beginMember(0, "LONG.C", "  LONG.C", false);
    const tarnwick::Occurrence occurrence{3000, 6};
    batch.addMatch(0, std::string_view(buffer.data(), line.size()), std::vector{occurrence}, true);
    FindAllModel model;
    model.append(std::move(batch));
    const QString text = model.shown(1).text;
    EXPECT_FALSE(text.contains(QStringLiteral("NEXT"))) << qPrintable(text.right(40));
    EXPECT_TRUE(text.endsWith(QStringLiteral("needleyyyyyyyyyy"))) << qPrintable(text.right(40));
    EXPECT_TRUE(text.startsWith(QStringLiteral("       1: …x"))) << qPrintable(text.left(20));
    EXPECT_EQ(text.count(QChar(0x2026)), 1);
    // As much of the line as is kept: the last kKeptBytes of it.
    EXPECT_EQ(text.size(), 10 + 1 + static_cast<qsizetype>(FindAllBatch::kKeptBytes));
    const QString tip = model.tip(1);
    EXPECT_FALSE(tip.contains(QStringLiteral("NEXT")));
    EXPECT_FALSE(tip.endsWith(QChar(0x2026)));
}

// A member of more matching lines than a batch holds arrives over several batches: merged on
// the way (as the pass merges what the window has not taken yet) or appended one by one, every
// row stays under its own member and the counts add up.
TEST_F(FindAllModelTest, aMemberGoingOnOverBatchesKeepsItsRowsAndCountsPastABlock) {
    constexpr int kFirst = 65536;
    constexpr int kMore = 10;
    for (const bool merged : {true, false}) {
        FindAllModel model;
        FindAllBatch first = Member(3, kFirst, false);
        FindAllBatch second = Member(3, kMore, true, kFirst);
        FindAllBatch next = Member(4, 2, false);
        if (merged) {
            first.append(std::move(second));
            first.append(std::move(next));
            model.append(std::move(first));
        } else {
            model.append(std::move(first));
            model.append(std::move(second));
            model.append(std::move(next));
        }
        ASSERT_EQ(model.memberCount(), 2) << merged;
        EXPECT_EQ(model.keptMatches(0), kFirst + kMore);
        EXPECT_EQ(model.rowCount(), 1 + kFirst + kMore + 1 + 2);
        EXPECT_EQ(model.lines(), kFirst + kMore + 2);
        EXPECT_EQ(model.occurrences(), kFirst + kMore + 2);
        // The rows each side of the batches' seam, and the next member's head after them.
        for (const int row : {kFirst, kFirst + 1, kFirst + kMore}) {
            EXPECT_EQ(model.place(row).member, 0) << row;
            EXPECT_EQ(model.lineOf(row), row - 1) << row;
            EXPECT_EQ(model.fileOf(row), 3) << row;
        }
        EXPECT_EQ(model.kind(kFirst + kMore + 1), Kind::Member);
        EXPECT_EQ(model.fileOf(kFirst + kMore + 1), 4);
        EXPECT_TRUE(model.shown(0).text.contains(QStringLiteral("65,546 matches")))
            << qPrintable(model.shown(0).text);
    }
}

// Folding a member while its lines still arrive adds no rows for them (no blank rows in the
// list); unfolding shows them all, in order.
TEST_F(FindAllModelTest, foldingAMemberWhileItsLinesArriveInsertsNoRows) {
    FindAllModel model;
    model.append(Member(0, 3, false));
    model.setFolded(0, true);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.append(Member(0, 4, true, 3));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.shown(0).text.contains(QStringLiteral("7 matches")));
    // The next member's rows come after the folded one.
    model.append(Member(1, 1, false));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.fileOf(1), 1);
    model.setFolded(0, false);
    ASSERT_EQ(model.rowCount(), 1 + 7 + 2);
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(model.lineOf(row), row - 1);
    EXPECT_EQ(model.kind(8), Kind::Member);
}

}  // namespace
