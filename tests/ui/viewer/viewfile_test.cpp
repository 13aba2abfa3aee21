// The view window on its own: rows, font, scrolling, selection and closing.
#include "ui/viewer/viewfile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/viewer/member_lines.h"
#include "ui/common/line_list_view.h"

namespace {

// Qt allows one application object per process, so all tests share this one, made on first use.
// QApplication keeps a reference to argc and uses argv for as long as it lives, hence the statics.
// The object is never deleted.
QApplication& App() {
    static int argc = 1;
    static char name[] = "viewfile_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

class ViewFileFormTest : public testing::Test {
protected:
    // No widget may be created before the application object exists, so every test goes through
    // App() first.
    void SetUp() override { App(); }

    // Reads the text the model holds for the row, before tabs are widened or the row is scrolled;
    // the tests of the drawing compare images instead.
    static QString Row(const TViewFileForm* window, int row) {
        const QAbstractItemModel* model = window->FileLines->model();
        return model->data(model->index(row, 0)).toString();
    }
};

TEST_F(ViewFileFormTest, newWindowIsFreeStandingCaptionedFileViewEmptyAndWithoutSlot) {
    TViewFileForm* window = CreateViewWindow();
    // The global follows the newest window: the second call moves it on, while the first window
    // stays open and valid.
    EXPECT_EQ(ViewFileForm, window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowTitle(), "File View");
    EXPECT_EQ(window->FileLines->model()->rowCount(), 0);
    EXPECT_EQ(window->SlotItem, nullptr);

    TViewFileForm* second = CreateViewWindow();
    EXPECT_NE(second, window);
    EXPECT_EQ(ViewFileForm, second);
}

TEST_F(ViewFileFormTest, showsOneRowPerLineInFileOrderWithNoneSelected) {
    TViewFileForm* window = CreateViewWindow();
    // Covers three kinds of line end. CR LF ends "first" as one end, LF ends "second", and the
    // lone CR ends an empty third line, which makes four rows. The \xe9 bytes are not valid UTF-8
    // here, so they are read as Windows-1252.
    window->FileLines->setLines(tarnwick::SplitMemberLines("first\r\nsecond\n\rfourth \xe9t\xe9"));
    window->activateWindow();
    // The list takes the focus before the check, because an item view may make its first row
    // current on receiving it. Here the index must still be -1.
    window->FileLines->setFocus();
    QApplication::processEvents();

    ASSERT_EQ(window->FileLines->model()->rowCount(), 4);
    EXPECT_EQ(Row(window, 0), "first");
    EXPECT_EQ(Row(window, 1), "second");
    EXPECT_EQ(Row(window, 2), "");
    EXPECT_EQ(Row(window, 3), QString::fromUtf8("fourth \u00e9t\u00e9"));  // Windows-1252
    EXPECT_EQ(window->FileLines->itemIndex(), -1);
    // The user may select a range of lines here (the navigation lists keep single selection).
    EXPECT_EQ(window->FileLines->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(ViewFileFormTest, linesAreInAFixedPitchNinePointFont) {
    TViewFileForm* window = CreateViewWindow();
    const QFont font = window->FileLines->font();
    // QFont tells what was asked for and QFontInfo what the system really supplies, so the fixed
    // pitch is checked on the latter. The family is checked only where Courier New is installed.
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << font.toString().toStdString();
    EXPECT_EQ(font.pointSize(), 9);
    if (QFontDatabase::families().contains("Courier New")) {
        EXPECT_EQ(font.family(), "Courier New");
    }
}

TEST_F(ViewFileFormTest, longLinesScrollSidewaysToTheirLastColumn) {
    TViewFileForm* window = CreateViewWindow();
    window->resize(300, 200);
    // The long line has 3000 columns: 2999 times W, then Z. The single Z makes its far end look
    // different from any other stretch of it.
    std::string text = "short\n" + std::string(2999, 'W') + "Z\nshort again\n";
    window->FileLines->setLines(tarnwick::SplitMemberLines(text));
    window->FileLines->selectAndBringToTop(1);
    QApplication::processEvents();

    FileLinesView* list = window->FileLines;
    QScrollBar* sideways = list->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_EQ(sideways->value(), 0);
    // The range reaches the longest line's last column, with a column to spare.
    EXPECT_EQ(sideways->maximum() + list->columnsShown(), 3001);
    // Scrolling counts columns and does not widen the rows, so the rectangle stays inside the
    // viewport and the same one serves for both images.
    const QRect row = list->visualRect(list->model()->index(1, 0));
    EXPECT_LE(row.right(), list->viewport()->width());

    // At the far end the last character is drawn: the row differs from a row of W alone.
    const QImage before = list->viewport()->grab().toImage().copy(row);
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    const QImage after = list->viewport()->grab().toImage().copy(row);
    EXPECT_NE(before, after);

    // Right and Left move a column at a time.
    list->setFocus();
    // Starts away from both ends so that no step is cut off: 10 goes to 11, then two steps back
    // give 9.
    sideways->setValue(10);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(sideways->value(), 11);
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(sideways->value(), 9);
}

TEST_F(ViewFileFormTest, tabsAreDrawnToTheNextTabStop) {
    TViewFileForm* window = CreateViewWindow();
    window->resize(400, 200);
    window->FileLines->setLines(
        tarnwick::SplitMemberLines("top\n\tX\n        X\n X\nab\tX\n    X\n"));
    QApplication::processEvents();

    // A tab reaches the next multiple of eight columns: "\tX" looks exactly like eight blanks
    // and X, not like one blank and X.
    LineListView* list = window->FileLines;
    // One image of the whole viewport is cut into rows, so rows with the same pixels compare equal
    // wherever they stand. None of them is selected, which would change the background.
    const QImage image = list->viewport()->grab().toImage();
    auto row = [&](int n) { return image.copy(list->visualRect(list->model()->index(n, 0))); };
    EXPECT_EQ(row(1), row(2));
    EXPECT_NE(row(1), row(3));

    // Four columns a stop for this window: "ab\tX" like four blanks and X.
    window->FileLines->setTabWidth(4);
    QApplication::processEvents();
    const QImage four = list->viewport()->grab().toImage();
    auto rowOf4 = [&](int n) { return four.copy(list->visualRect(list->model()->index(n, 0))); };
    EXPECT_NE(rowOf4(4), rowOf4(5));  // "ab" is drawn in front
    // The comparison starts at column 4, because "ab" fills columns 0 and 1 of one row only. The
    // tab covers columns 2 and 3, so X stands at column 4 in both rows.
    const int x = 2 + 4 * window->FileLines->columnWidth();
    EXPECT_EQ(rowOf4(4).copy(x, 0, 40, rowOf4(4).height()),
              rowOf4(5).copy(x, 0, 40, rowOf4(5).height()));
}

TEST_F(ViewFileFormTest, selectAndBringToTopMakesTheLineSelectedAndTopmost) {
    TViewFileForm* window = CreateViewWindow();
    window->resize(400, 300);
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "line " + std::to_string(i) + "\n";
    window->FileLines->setLines(tarnwick::SplitMemberLines(text));
    window->FileLines->selectAndBringToTop(5000);
    QApplication::processEvents();

    EXPECT_EQ(window->FileLines->itemIndex(), 5000);
    EXPECT_EQ(window->FileLines->indexAt(QPoint(1, 1)).row(), 5000);
}

// This window was made without the program around it and has no slot, so no close reaction empties
// it. In the running program the same close gives the lines back and destroys the window.
TEST_F(ViewFileFormTest, closingHidesTheWindowAndKeepsItsCaptionAndLines) {
    QPointer<TViewFileForm> window = CreateViewWindow();
    window->setWindowTitle("MERGE.C");
    window->FileLines->setLines(tarnwick::SplitMemberLines("a\nb\n"));
    ASSERT_TRUE(window->close());
    QApplication::processEvents();

    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->windowTitle(), "MERGE.C");
    EXPECT_EQ(window->FileLines->model()->rowCount(), 2);
}

TEST_F(ViewFileFormTest, windowsAreFreedWhenTheApplicationQuits) {
    QPointer<TViewFileForm> open = CreateViewWindow();
    QPointer<TViewFileForm> closed = CreateViewWindow();
    closed->close();
    // quit() has no effect before the event loop runs, so it is queued and takes effect once
    // exec() has started.
    QTimer::singleShot(0, &App(), &QCoreApplication::quit);
    App().exec();
    // The application object outlives exec(), so the windows have to be freed by the quitting
    // itself. Having no parent, they would not be deleted by another widget, and the hidden one
    // has to go as well.
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(closed.isNull());
}

}  // namespace
