// Find text's own view window in the running program: the match is marked by the search's
// matcher and scrolled into sight.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "tests/ui/search/search_test_support.h"
#include "ui/viewer/viewfile.h"

namespace {

class FindView : public tarnwick_test::SearchTest {
protected:
    void Find(const QString& text, bool matchCase = false, bool wholeWord = false) {
        MainForm->Find1Click();
        Enter(MainForm->FindDialog1, text, matchCase, wholeWord);
    }
    static FileLinesView* Shown() {
        return MainForm->FindText.FindView ? MainForm->FindText.FindView->FileLines : nullptr;
    }
};

TEST_F(FindView, aMatchPastColumnTwoHundredIsMarkedAndInSightAfterFindNext) {
    const std::string longLine = std::string(250, ' ') + "x = Needle(needle);";
    std::string text = "first line\n" + longLine + "\n";
    for (int i = 0; i < 60; ++i) text += "filler\n";
    collection_.write("QSORT.C", QByteArray::fromStdString(text));
    StartOnCollection();
    Find("needle", false, true);
    Press(MainForm->FindDialog1);

    FileLinesView* view = Shown();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->itemIndex(), 1);
    EXPECT_EQ(view->topIndex(), 0);  // the first line stays in sight above it
    // Both whole words are marked, the first as the match.
    const std::vector<FileLinesView::Mark> expected = {{254, 6, true}, {261, 6, false}};
    EXPECT_EQ(view->marksOnRow(1), expected);
    const QScrollBar* sideways = view->horizontalScrollBar();
    ASSERT_TRUE(tarnwick_test::WaitFor([&] {
        return sideways->value() <= 254 && 260 <= sideways->value() + view->columnsShown();
    })) << sideways->value()
        << " + " << view->columnsShown();
    EXPECT_GT(sideways->value(), 0);
    EXPECT_EQ(view->memberPath(), QDir(collection_.path()).filePath("QSORT.C").toStdString());

    // Match case: the next press stops at the same line's second word, and marks it alone.
    Find("needle", true, true);
    Press(MainForm->FindDialog1);
    view = Shown();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->itemIndex(), 1);
    const std::vector<FileLinesView::Mark> exact = {{261, 6, true}};
    EXPECT_EQ(view->marksOnRow(1), exact);

    // Closed, Find text's window keeps its lines and marks: Find Next may show it again.
    MainForm->FindText.FindView->close();
    ASSERT_TRUE(MainForm->FindText.FindView->isHidden());
    EXPECT_EQ(view->count(), 62);
    EXPECT_EQ(view->marksOnRow(1), exact);
}

TEST_F(FindView, findTextsWindowHasItsOwnFindBarThatLeavesTheSearchsPlaceAlone) {
    std::string text = "first needle\n";
    for (int i = 0; i < 40; ++i) text += i % 10 == 0 ? "\tfiller needle\n" : "filler\n";
    collection_.write("QSORT.C", QByteArray::fromStdString(text));
    StartOnCollection();
    Find("needle");
    Press(MainForm->FindDialog1);
    TViewFileForm* window = MainForm->FindText.FindView;
    ASSERT_NE(window, nullptr);
    const int fileIndex = MainForm->FindText.FindFileIndex;
    const int lineIndex = MainForm->FindText.FindLineIndex;

    QTest::keyClick(window->FileLines, Qt::Key_Slash);
    ASSERT_TRUE(window->FindInFile->isVisible());
    QTest::keyClicks(window->FindInFile->Text, "filler");
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !window->FindInFile->searching(); }));
    EXPECT_EQ(window->FindInFile->Count->text(), "1 of 40");
    QTest::keyClick(window->FindInFile->Text, Qt::Key_Return);
    EXPECT_EQ(window->FindInFile->Count->text(), "2 of 40");
    EXPECT_EQ(MainForm->FindText.FindFileIndex, fileIndex);
    EXPECT_EQ(MainForm->FindText.FindLineIndex, lineIndex);
    EXPECT_EQ(MainForm->FindText.FindView, window);
}

}  // namespace
