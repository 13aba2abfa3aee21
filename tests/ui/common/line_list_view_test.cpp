// The list view on its own, on a model far larger than any test file: 200,000,000 synthetic
// lines, so that its pixel height (billions) passes what an int holds.
#include "ui/common/line_list_view.h"

#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

#include "tests/ui/support/ui_test_support.h"

namespace {

constexpr int kLines = 200'000'000;

// "line N" for every row, computed when asked; it records which rows were drawn.
class SyntheticLines : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : kLines;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        asked.insert(index.row());
        return QStringLiteral("line %1").arg(index.row());
    }
    mutable std::set<int> asked;
};

class LineListViewTest : public testing::Test {
protected:
    void SetUp() override {
        tarnwick_test::EnsureApplication();
        view_ = std::make_unique<LineListView>();
        view_->setModel(&model_);
        view_->resize(300, 200);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        view_->setFocus();
    }
    // Whole lines the viewport shows.
    int shown() const { return view_->viewport()->height() / view_->lineHeight(); }
    // The rows the next paint asks the model for.
    std::set<int> drawnRows() {
        model_.asked.clear();
        view_->viewport()->repaint();
        return model_.asked;
    }

    SyntheticLines model_;
    std::unique_ptr<LineListView> view_;
};

TEST_F(LineListViewTest, bringsAnyLineToTheTopSelectedAndDrawsOnlyTheLinesOnScreen) {
    ASSERT_GT(static_cast<long long>(kLines) * view_->lineHeight(), INT_MAX);
    for (const int line : {150'000'000, 1'500'000, kLines - shown(), 0}) {
        view_->selectAndBringToTop(line);
        EXPECT_EQ(view_->itemIndex(), line);
        EXPECT_EQ(view_->topIndex(), line);
        EXPECT_EQ(view_->visualRect(view_->model()->index(line, 0)).top(), 0) << line;
        EXPECT_EQ(view_->indexAt(QPoint(5, 1)).row(), line);
        const std::set<int> drawn = drawnRows();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(*drawn.begin(), line);
        EXPECT_LE(*drawn.rbegin(), line + shown());
    }
}

TEST_F(LineListViewTest, endReachesTheLastLineAndShowsItWhole) {
    view_->setItemIndex(3);
    QTest::keyClick(view_.get(), Qt::Key_End);
    EXPECT_EQ(view_->itemIndex(), kLines - 1);
    EXPECT_EQ(view_->topIndex(), kLines - shown());
    const QRect last = view_->visualRect(view_->model()->index(kLines - 1, 0));
    EXPECT_TRUE(view_->viewport()->rect().contains(last));
    EXPECT_EQ(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
    EXPECT_EQ(*drawnRows().rbegin(), kLines - 1);
    // Past the end nothing more: the list stops at its last line.
    view_->selectAndBringToTop(kLines - 1);
    EXPECT_EQ(view_->topIndex(), kLines - shown());
    QTest::keyClick(view_.get(), Qt::Key_Home);
    EXPECT_EQ(view_->itemIndex(), 0);
    EXPECT_EQ(view_->topIndex(), 0);
}

TEST_F(LineListViewTest, keysAndTheMouseMoveTheSelectionAtTheFarEnd) {
    view_->selectAndBringToTop(kLines - 2 * shown());
    const int top = view_->topIndex();
    QTest::keyClick(view_.get(), Qt::Key_Down);
    EXPECT_EQ(view_->itemIndex(), top + 1);
    QTest::keyClick(view_.get(), Qt::Key_Up);
    QTest::keyClick(view_.get(), Qt::Key_Up);
    EXPECT_EQ(view_->itemIndex(), top - 1);
    EXPECT_EQ(view_->topIndex(), top - 1);  // the selected line is kept on screen
    // A page is the list's height in whole lines.
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    EXPECT_EQ(view_->itemIndex(), top - 1 + shown());
    QTest::keyClick(view_.get(), Qt::Key_PageUp);
    EXPECT_EQ(view_->itemIndex(), top - 1);

    const QRect third = view_->visualRect(view_->model()->index(view_->topIndex() + 2, 0));
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(view_->itemIndex(), view_->topIndex() + 2);
    // Only one line is ever selected.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      third.translated(0, view_->lineHeight()).center());
    EXPECT_EQ(view_->selectionModel()->selectedIndexes().size(), 1);
}

// Down from the last whole line on screen scrolls by one line, wherever the list is scrolled
// to, so that the newly selected line shows whole; Up from the top line does the same upwards.
TEST_F(LineListViewTest, downFromTheLastLineOnScreenBringsTheNextLineIntoView) {
    for (const int top : {0, 1, 1'500'000, kLines - shown() - 1}) {
        view_->setTopIndex(top);
        view_->setItemIndex(top + shown() - 1);
        ASSERT_EQ(view_->topIndex(), top);
        QTest::keyClick(view_.get(), Qt::Key_Down);
        EXPECT_EQ(view_->itemIndex(), top + shown()) << top;
        EXPECT_EQ(view_->topIndex(), top + 1) << top;
        const QRect selected = view_->visualRect(view_->currentIndex());
        EXPECT_TRUE(view_->viewport()->rect().contains(selected)) << top;
        QTest::keyClick(view_.get(), Qt::Key_Up);
        EXPECT_EQ(view_->topIndex(), top + 1) << top;  // still on screen: no scroll
        view_->setItemIndex(top + 1);
        QTest::keyClick(view_.get(), Qt::Key_Up);
        EXPECT_EQ(view_->itemIndex(), top) << top;
        EXPECT_EQ(view_->topIndex(), top) << top;
    }
}

// A list lower than one line still shows what it can of one line, scrolls by one, and keeps
// the selected line on it, with or without integral height.
TEST_F(LineListViewTest, aListLowerThanOneLineKeepsOneLineOnScreen) {
    const int frame = view_->height() - view_->viewport()->height();
    for (const bool integral : {false, true}) {
        view_->setIntegralHeight(integral);
        for (const int height : {1, view_->lineHeight() / 2, view_->lineHeight() - 1}) {
            view_->resize(300, frame + height);
            QApplication::processEvents();
            ASSERT_EQ(view_->height(), frame + height);
            EXPECT_EQ(view_->viewport()->height(), height) << integral << ' ' << height;
            EXPECT_EQ(view_->verticalScrollBar()->pageStep(), 1) << integral << ' ' << height;
            EXPECT_EQ(view_->verticalScrollBar()->maximum(), kLines - 1);
            view_->selectAndBringToTop(1000);
            QTest::keyClick(view_.get(), Qt::Key_Down);
            EXPECT_EQ(view_->itemIndex(), 1001);
            EXPECT_EQ(view_->topIndex(), 1001) << integral << ' ' << height;
            EXPECT_EQ(view_->visualRect(view_->currentIndex()).top(), 0);
        }
    }
}

TEST_F(LineListViewTest, theScrollBarCountsLinesAndReachesEveryOne) {
    QScrollBar* bar = view_->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), kLines - shown());
    EXPECT_EQ(bar->pageStep(), shown());
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(view_->topIndex(), bar->maximum() / 2);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view_->indexAt(QPoint(5, shown() * view_->lineHeight() - 1)).row(), kLines - 1);
}

}  // namespace
