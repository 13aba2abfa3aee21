// A view window's find bar on its real widgets: /, the count and order of the occurrences, the
// wrap at either end, the options, and Escape.
#include "ui/viewer/find_in_file_bar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <string>

#include "core/viewer/member_lines.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/viewer/viewfile.h"

namespace {
using tarnwick_test::WaitFor;

class FindInFileBarTest : public testing::Test {
protected:
    void SetUp() override {
        tarnwick_test::EnsureApplication();
        window = CreateViewWindow();
        window->resize(640, 360);
        view = window->FileLines;
        bar = window->FindInFile;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        view->setFocus();
    }
    void TearDown() override { DestroyViewWindow(window); }

    void Fill(const std::string& bytes) {
        view->setLines(tarnwick::SplitMemberLines(bytes));
        QApplication::processEvents();
    }
    // Types `text` into the open bar and waits for its count.
    QString Type(const QString& text) {
        bar->Text->clear();
        QTest::keyClicks(bar->Text, text);
        return Settled();
    }
    QString Settled() {
        EXPECT_TRUE(WaitFor([this] { return !bar->searching(); }));
        return bar->Count->text();
    }
    // The current occurrence's line and its byte in it.
    std::pair<int, std::size_t> Current() const {
        const auto match = view->currentOccurrence();
        return {view->matchLine(), match ? match->start : std::string::npos};
    }

    TViewFileForm* window = nullptr;
    FileLinesView* view = nullptr;
    FindInFileBar* bar = nullptr;
};

const char kScript[] =
    "#!/bin/sh\n"        // 0
    "lock() {\n"         // 1
    "\tflock -x 9\n"     // 2
    "}\n"                // 3
    "unlock() { :; }\n"  // 4
    "lock; lock\n"       // 5
    "echo done\n";       // 6

TEST_F(FindInFileBarTest, slashOpensTheBarAtTheWindowsBottomAndEscapeGivesTheLinesBack) {
    Fill(kScript);
    ASSERT_TRUE(bar->isHidden());
    QTest::keyClick(view, Qt::Key_Slash);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->Text->hasFocus());
    EXPECT_GE(bar->geometry().top(), view->geometry().bottom());
    EXPECT_EQ(Type("lock"), "1 of 5");
    EXPECT_FALSE(view->marksOnRow(2).empty());

    QTest::keyClick(bar->Text, Qt::Key_Escape);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(view->marksOnRow(2).empty());  // its marks went with it

    // The context menu's entry opens it too, with the text as it was, searched again.
    view->findInFileAction()->trigger();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Text->selectedText(), "lock");
    EXPECT_EQ(Settled(), "1 of 5");
}

TEST_F(FindInFileBarTest, enterAndShiftEnterGoThroughTheOccurrencesInFileOrderAndWrap) {
    Fill(kScript);
    QTest::keyClick(view, Qt::Key_Slash);
    ASSERT_EQ(Type("lock"), "1 of 5");
    // Every occurrence of the member, in file order: "flock", "unlock", then two on line 5.
    const std::pair<int, std::size_t> order[] = {{1, 0}, {2, 2}, {4, 2}, {5, 0}, {5, 6}};
    EXPECT_EQ(Current(), order[0]);
    for (int k = 1; k < 5; ++k) {
        QTest::keyClick(bar->Text, Qt::Key_Return);
        EXPECT_EQ(bar->Count->text(), QStringLiteral("%1 of 5").arg(k + 1));
        EXPECT_EQ(Current(), order[k]) << k;
        EXPECT_EQ(view->itemIndex(), order[k].first);
    }
    // The current one is marked as the match, the others on its line as other occurrences.
    const std::vector<FileLinesView::Mark> line5 = {{0, 4, false}, {6, 4, true}};
    EXPECT_EQ(view->marksOnRow(5), line5);

    QTest::keyClick(bar->Text, Qt::Key_Return);
    EXPECT_EQ(bar->Count->text(), "1 of 5 (wrapped)");
    EXPECT_EQ(Current(), order[0]);
    QTest::keyClick(bar->Text, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(bar->Count->text(), "5 of 5 (wrapped)");
    EXPECT_EQ(Current(), order[4]);
    // The bar, its count and word included, fits a window of 80 columns of the view's font
    // (a new window's width).
    EXPECT_LE(bar->minimumSizeHint().width(), 80 * view->columnWidth());
    QTest::keyClick(bar->Text, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(bar->Count->text(), "4 of 5");
    EXPECT_EQ(Current(), order[3]);
}

TEST_F(FindInFileBarTest, theOptionsAreFindAllsAndARegularExpressionsErrorIsSaid) {
    // Find all's letters; none takes Alt+X, the program's Exit from every window.
    EXPECT_EQ(QKeySequence::mnemonic(bar->MatchCase->text()), QKeySequence(Qt::ALT | Qt::Key_C));
    EXPECT_EQ(QKeySequence::mnemonic(bar->WholeWord->text()), QKeySequence(Qt::ALT | Qt::Key_W));
    EXPECT_EQ(QKeySequence::mnemonic(bar->RegularExpression->text()),
              QKeySequence(Qt::ALT | Qt::Key_R));
    Fill(kScript);
    QTest::keyClick(view, Qt::Key_Slash);
    ASSERT_EQ(Type("lock"), "1 of 5");
    bar->WholeWord->setChecked(true);
    EXPECT_EQ(Settled(), "1 of 3");  // not flock, not unlock
    bar->WholeWord->setChecked(false);
    bar->MatchCase->setChecked(true);
    EXPECT_EQ(Type("LOCK"), "No occurrences");
    bar->MatchCase->setChecked(false);
    bar->RegularExpression->setChecked(true);
    EXPECT_EQ(Type("[fn]lock"), "1 of 2");
    EXPECT_EQ(Current(), (std::pair<int, std::size_t>{2, 1}));
    EXPECT_TRUE(Type("a[b").contains("missing ]")) << bar->Count->text().toStdString();
    EXPECT_TRUE(view->marksOnRow(2).empty());
    EXPECT_EQ(Type(""), "");
}

TEST_F(FindInFileBarTest, theSearchStartsFromTheLineTheViewIsAtAndWrapsPastTheEnd) {
    Fill(kScript);
    view->setItemIndex(3);
    QTest::keyClick(view, Qt::Key_Slash);
    EXPECT_EQ(Type("lock"), "3 of 5");
    EXPECT_EQ(Current(), (std::pair<int, std::size_t>{4, 2}));
    // From the last line there is none further on: the first one, saying so.
    QTest::keyClick(bar->Text, Qt::Key_Escape);
    view->setItemIndex(6);
    QTest::keyClick(view, Qt::Key_Slash);
    EXPECT_EQ(Type("lock"), "1 of 5 (wrapped)");
}

TEST_F(FindInFileBarTest, anOccurrenceFarDownIsBroughtIntoSightAThirdOfTheWayDown) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += i == 400 ? "\t\tneedle\n" : "filler\n";
    Fill(text);
    QTest::keyClick(view, Qt::Key_Slash);
    ASSERT_EQ(Type("needle"), "1 of 1");
    const int shown = view->viewport()->height() / view->lineHeight();
    EXPECT_EQ(view->topIndex(), 400 - shown / 3);
    EXPECT_EQ(view->matchColumn(), 16);
}

TEST_F(FindInFileBarTest, linesReplacedWhileTheBarIsOpenAreSearchedAnew) {
    Fill(kScript);
    QTest::keyClick(view, Qt::Key_Slash);
    ASSERT_EQ(Type("lock"), "1 of 5");
    Fill("lock\n");
    EXPECT_EQ(Settled(), "1 of 1");
    EXPECT_EQ(Current(), (std::pair<int, std::size_t>{0, 0}));
}

}  // namespace
