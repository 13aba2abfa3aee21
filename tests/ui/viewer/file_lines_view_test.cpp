// Reading and taking code in a view window, on its real widgets: the match marked and in sight,
// selecting and copying lines, the line numbers, going to a line, zoom and the palette.
#include "ui/viewer/file_lines_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/common/test_hooks.h"
#include "core/search/find_in_line.h"
#include "core/viewer/member_lines.h"
#include "tests/ui/support/ui_test_support.h"
#include "tests/ui/viewer/palettes.h"
#include "ui/viewer/line_selection.h"
#include "ui/viewer/row_formats.h"
#include "ui/viewer/row_text.h"
#include "ui/viewer/viewfile.h"

namespace {

using Mark = FileLinesView::Mark;

}  // namespace

// Readable marks in failure messages.
void PrintTo(const FileLinesView::Mark& mark, std::ostream* out) {
    *out << '[' << mark.start << ", +" << mark.length << (mark.isMatch ? " match]" : "]");
}

namespace {
using tarnwick_test::WaitFor;

class FileLinesViewTest : public testing::Test {
protected:
    void SetUp() override {
        tarnwick_test::EnsureApplication();
        window = CreateViewWindow();
        window->resize(480, 320);
        list = window->FileLines;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        list->setFocus();
    }

    void Fill(const std::string& bytes) {
        list->setLines(tarnwick::SplitMemberLines(bytes));
        QApplication::processEvents();
    }
    // The centre of line `row`'s cell at column `column` of the text, in viewport pixels.
    QPoint Cell(int row, long long column) const {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // By the font's own advance: the rounded column width drifts a cell in 20 columns.
        const double advance = QFontMetricsF(list->font()).horizontalAdvance(QLatin1Char('M'));
        const double x = 2 + (column - list->horizontalScrollBar()->value() + 0.5) * advance;
        return {static_cast<int>(x), rect.center().y()};
    }
    // The colour just inside the top edge of a character cell (the edge itself may be the
    // current line's frame), where no glyph reaches.
    QColor CellBackground(int row, long long column) const {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QImage image = list->viewport()->grab().toImage();
        return image.pixelColor(Cell(row, column).x(), rect.top() + 1);
    }
    // Whether a glyph in the cell is drawn in `colour` rather than in `other`: glyph edges
    // blend with the background, so a pixel is taken as the blend of the background with the
    // colour that fits it best.
    bool CellDrawnIn(int row, long long column, const QColor& colour, const QColor& other) const {
        const QImage image = list->viewport()->grab().toImage();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QColor background = image.pixelColor(Cell(row, column).x(), rect.top() + 1);
        // How far the pixel lies from the blends of the background with c, and how much of c.
        auto fit = [&](const QColor& pixel, const QColor& c, double* share) {
            const double b[3] = {background.redF(), background.greenF(), background.blueF()};
            const double d[3] = {c.redF() - b[0], c.greenF() - b[1], c.blueF() - b[2]};
            const double p[3] = {pixel.redF() - b[0], pixel.greenF() - b[1], pixel.blueF() - b[2]};
            const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            const double t =
                length > 0
                    ? std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length, 0.0, 1.0)
                    : 0.0;
            *share = t;
            double off = 0;
            for (int k = 0; k < 3; ++k) off += (p[k] - t * d[k]) * (p[k] - t * d[k]);
            return off;
        };
        const int left = Cell(row, column).x() - list->columnWidth() / 2;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = left; x < left + list->columnWidth(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                double share = 0, otherShare = 0;
                const double off = fit(pixel, colour, &share);
                const double otherOff = fit(pixel, other, &otherShare);
                if (share > 0.6 && off < 0.01 && off < otherOff) return true;
            }
        }
        return false;
    }
    int SelectedRowCount() const {
        int rows = 0;
        for (const QItemSelectionRange& range : list->selectionModel()->selection())
            rows += range.height();
        return rows;
    }

    TViewFileForm* window = nullptr;
    FileLinesView* list = nullptr;
};

// ---- the match marked, by the search's own matcher

struct MarkCase {
    const char* name;
    std::string line;
    const char* typed;  // UTF-8, as the dialog gives it
    bool matchCase;
    bool wholeWord;
    std::vector<Mark> marks;
};

TEST_F(FileLinesViewTest, theMarkedBytesAreTheSearchsOccurrencesWithTheMatchFirst) {
    const std::vector<MarkCase> cases = {
        {"case folded",
         "Max max MAX",
         "max",
         false,
         false,
         {{0, 3, true}, {4, 3, false}, {8, 3, false}}},
        {"match case", "Max max MAX", "max", true, false, {{4, 3, true}}},
        // "_" is not a letter or digit: max_len holds a whole word "max".
        {"whole word",
         "imax max max_len maxim max",
         "max",
         false,
         true,
         {{5, 3, true}, {9, 3, false}, {23, 3, false}}},
        // Windows-1252 line: the typed é is looked for as byte E9; only ASCII letters fold.
        {"Windows-1252",
         "caf\xe9 CAF\xc9 caf\xe9",
         "caf\xc3\xa9",
         false,
         false,
         {{0, 4, true}, {10, 4, false}}},
        {"UTF-8",
         "caf\xc3\xa9 CAF\xc3\x89 caf\xc3\xa9",
         "caf\xc3\xa9",
         false,
         false,
         {{0, 5, true}, {12, 5, false}}},
        {"three on a line",
         "aXbXcX",
         "x",
         false,
         false,
         {{1, 1, true}, {3, 1, false}, {5, 1, false}}},
        {"overlapping", "aaaa", "aa", false, false, {{0, 2, true}, {1, 2, false}, {2, 2, false}}},
    };
    std::string text;
    for (const MarkCase& c : cases) text += c.line + "\n";
    Fill(text);
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        const MarkCase& c = cases[static_cast<std::size_t>(row)];
        const auto pattern =
            tarnwick::SearchPattern::FromTypedText(c.typed, {c.matchCase, c.wholeWord});
        list->showMatch(pattern, row);
        EXPECT_EQ(list->marksOnRow(row), c.marks) << c.name;
        // The match is where FindInLine stops on that line, in the line's own form of the text.
        const auto bytes = pattern.BytesFor(c.line);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_EQ(tarnwick::FindInLine(c.line, *bytes, c.matchCase, c.wholeWord),
                  static_cast<int>(c.marks.front().start))
            << c.name;
        // The other lines on screen are marked lighter, none as the match.
        const int other = (row + 1) % static_cast<int>(cases.size());
        for (const Mark& mark : list->marksOnRow(other)) EXPECT_FALSE(mark.isMatch) << c.name;
    }
}

TEST_F(FileLinesViewTest, theMatchIsPaintedInTheHighlightColourAndOthersLighter) {
    Fill("one needle two needle\nneedle here\n");
    const QPalette colours = list->palette();
    const QColor base = CellBackground(1, 0);
    list->showMatch(tarnwick::SearchPattern::FromTypedText("needle", {}), 0);
    QApplication::processEvents();

    // Unselected: the match in the highlight colour, the others a lighter shade of it.
    const QColor highlight = RowColours::From(colours, QPalette::Active).highlight;
    EXPECT_EQ(CellBackground(0, 4), highlight);
    const QColor lighter = CellBackground(0, 15);
    EXPECT_NE(lighter, base);
    EXPECT_NE(lighter, highlight);
    EXPECT_EQ(CellBackground(1, 0), lighter);
    EXPECT_EQ(CellBackground(0, 0), base);  // "one" is not marked

    // On the selected line the match stays apart from the selection colour around it.
    list->selectAndBringToTop(0);
    QApplication::processEvents();
    EXPECT_NE(CellBackground(0, 4), CellBackground(0, 0));
}

TEST_F(FileLinesViewTest, aMatchPastColumnTwoHundredIsScrolledIntoSight) {
    const std::string longLine = std::string(250, 'a') + " needle " + std::string(300, 'b');
    Fill("short needle\n" + longLine + "\n");
    QScrollBar* sideways = list->horizontalScrollBar();
    list->selectAndBringToTop(1);
    list->showMatch(tarnwick::SearchPattern::FromTypedText("needle", {}), 1);
    QApplication::processEvents();

    ASSERT_EQ(list->matchColumn(), 251);
    EXPECT_GT(sideways->value(), 0);
    EXPECT_LE(sideways->value(), 251);
    EXPECT_LE(251 + 6, sideways->value() + list->columnsShown());
    EXPECT_EQ(CellBackground(1, 251), CellBackground(1, 254));  // both inside the mark
    EXPECT_NE(CellBackground(1, 251), CellBackground(1, 249));

    // A match near the start of its line shows from the first column again.
    list->selectAndBringToTop(0);
    list->showMatch(tarnwick::SearchPattern::FromTypedText("needle", {}), 0);
    EXPECT_EQ(sideways->value(), 0);
}

TEST_F(FileLinesViewTest, shiftEndAndShiftHomeExtendTheSelectionToTheLastAndFirstLine) {
    // Many pages of lines, so that a key that moved by a page would stop short.
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::to_string(i) + "\n";
    Fill(text);
    ASSERT_LT(list->viewport()->height() / list->lineHeight() * 3, 400);
    list->setItemIndex(200);
    QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRowCount(), 200);
    EXPECT_TRUE(list->selectedText().startsWith("200\n201\n"));
    EXPECT_TRUE(list->selectedText().endsWith("\n398\n399"));
    EXPECT_EQ(list->currentIndex().row(), 399);
    // From the same anchor, Shift+Home selects up to the first line instead.
    QTest::keyClick(list, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRowCount(), 201);
    EXPECT_TRUE(list->selectedText().startsWith("0\n1\n"));
    EXPECT_TRUE(list->selectedText().endsWith("\n199\n200"));
    EXPECT_EQ(list->currentIndex().row(), 0);
}

TEST_F(FileLinesViewTest, aMatchAfterTabsIsMarkedOverItsTextAndTheScrollReachesTheLastColumn) {
    // A tab-indented shell script: the word after two tabs starts at column 16.
    Fill("case $1 in\n\t\tneedle x)\n\t\t\t\t\t\t\t\t\t\t\t\tend\n");
    list->showMatch(tarnwick::SearchPattern::FromTypedText("needle", {}), 1);
    QApplication::processEvents();
    ASSERT_EQ(list->matchColumn(), 16);
    const QColor base = CellBackground(0, 0);
    EXPECT_EQ(CellBackground(1, 15), base);
    EXPECT_NE(CellBackground(1, 16), base);
    EXPECT_NE(CellBackground(1, 21), base);
    EXPECT_EQ(CellBackground(1, 22), base);

    // Twelve tabs and "end" take 99 columns; the scroll reaches the last one and no further.
    QScrollBar* sideways = list->horizontalScrollBar();
    EXPECT_EQ(sideways->maximum(), 99 + 1 - list->columnsShown());

    // Four columns a stop: the mark and the range follow.
    list->tabWidthAction(4)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(list->tabWidth(), 4);
    EXPECT_EQ(list->matchColumn(), 8);
    EXPECT_NE(CellBackground(1, 8), base);
    EXPECT_EQ(CellBackground(1, 7), base);
    EXPECT_EQ(sideways->maximum(), std::max(0, 51 + 1 - list->columnsShown()));

    // What is copied keeps the tabs as the file has them.
    list->selectAndBringToTop(1);
    EXPECT_EQ(list->selectedText(), "\t\tneedle x)");
}

TEST_F(FileLinesViewTest, theTabWidthIsEachWindowsOwn) {
    TViewFileForm* other = CreateViewWindow();
    list->setTabWidth(2);
    EXPECT_EQ(other->FileLines->tabWidth(), 8);
    EXPECT_TRUE(list->tabWidthAction(2)->isChecked());
    EXPECT_FALSE(list->tabWidthAction(8)->isChecked());
    EXPECT_TRUE(other->FileLines->tabWidthAction(8)->isChecked());
    DestroyViewWindow(other);
}

TEST_F(FileLinesViewTest, separateRangesAreCopiedInLineOrderOneLineFeedBetweenThem) {
    Fill("l0\nl1\nl2\nl3\nl4\nl5\n");
    auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(
                type, Cell(row, 0), list->viewport()->mapToGlobal(Cell(row, 0)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(list->viewport(), &event);
        }
    };
    // A range of two lines chosen last, then a line above it and one between, by Ctrl+click.
    click(4, Qt::NoModifier);
    click(5, Qt::ShiftModifier);
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(SelectedRowCount(), 4);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "l0\nl2\nl4\nl5");

    // Ctrl+click on a selected line takes it out; Ctrl+Space puts the current line back.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(list->selectedText(), "l0\nl4\nl5");
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list->selectedText(), "l0\nl2\nl4\nl5");
}

TEST_F(FileLinesViewTest, thePrimarySelectionsOfferGivesNothingOnceTheLinesAreReplaced) {
    // The offscreen platform has no selection clipboard, so the offer the view would give it
    // is taken as it is; on X11 the same object is what another program's paste reads.
    Fill("one\ntwo\nthree\n");
    list->selectAllLines();
    std::unique_ptr<QMimeData> offer(list->primarySelectionOffer());
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->text(), "one\ntwo\nthree");
    std::unique_ptr<QMimeData> second(list->primarySelectionOffer());

    Fill("other\nlines\nnow\n");
    EXPECT_TRUE(offer->text().isEmpty());
    // The same rows of the new lines are not what was selected either.
    list->selectAllLines();
    EXPECT_TRUE(second->text().isEmpty());
    std::unique_ptr<QMimeData> fresh(list->primarySelectionOffer());
    EXPECT_EQ(fresh->text(), "other\nlines\nnow");
}

TEST_F(FileLinesViewTest, aMatchStartingOnTheFirstScreenButRunningPastItsEdgeIsScrolledIntoSight) {
    const int shown = list->columnsShown();
    ASSERT_GT(shown, 20);
    // The match starts three columns before the right edge and is twelve long.
    Fill(std::string(static_cast<std::size_t>(shown - 3), 'a') + "needle-point\n");
    list->showMatch(tarnwick::SearchPattern::FromTypedText("needle-point", {}), 0);
    QApplication::processEvents();
    const int value = list->horizontalScrollBar()->value();
    EXPECT_GT(value, 0);
    EXPECT_LE(value, shown - 3);
    EXPECT_LE(shown - 3 + 12, value + list->columnsShown());
}

TEST_F(FileLinesViewTest, theLastColumnIsWholeInSightAtFullRightScrollAtAnyWidthAndZoom) {
    // A row whose only ink is its last character, and a row with that character alone: at
    // full right scroll the one must show all of the glyph the other shows at column 0.
    Fill(std::string(300, ' ') + "M\nM\n");
    auto inkColumns = [this](int row) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QColor background = image.pixelColor(image.width() - 1, rect.top());
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (image.pixelColor(x, y) != background) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    for (const int width : {584, 1000, 1777}) {
        for (const int zoom : {0, 3, -2, 11}) {
            list->resetZoom();
            list->zoom(zoom);
            window->resize(width, 320);
            ASSERT_TRUE(WaitFor([&] { return list->width() == width; }));
            QApplication::processEvents();
            list->horizontalScrollBar()->setValue(0);
            const auto [alone, aloneEnd] = inkColumns(1);
            ASSERT_GE(alone, 0);
            QScrollBar* bar = list->horizontalScrollBar();
            bar->setValue(bar->maximum());
            const auto [first, last] = inkColumns(0);
            const std::string where =
                "width " + std::to_string(width) + ", zoom " + std::to_string(zoom);
            ASSERT_GE(first, 0) << where << ": the last character is out of sight";
            // Antialiasing at another fraction of a pixel may widen or narrow it by one.
            EXPECT_LE(std::abs((last - first) - (aloneEnd - alone)), 1) << where;
            EXPECT_LT(last, list->viewport()->width() - 1) << where;
        }
    }
}

TEST_F(FileLinesViewTest, everyContextMenuEntryHasALetterOfItsOwn) {
    QString letters;
    for (const QAction* action : list->contextMenu()->actions()) {
        if (action->isSeparator()) continue;
        const QString text = action->text();
        const qsizetype mark = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(mark, 0) << text.toStdString() << " has no letter";
        ASSERT_LT(mark + 1, text.size()) << text.toStdString();
        const QChar letter = text.at(mark + 1).toLower();
        EXPECT_FALSE(letters.contains(letter))
            << text.toStdString() << ": " << QString(letter).toStdString() << " is taken";
        letters += letter;
    }
    EXPECT_EQ(letters.size(), 10);
}

TEST_F(FileLinesViewTest, shiftWheelScrollsSideways) {
    Fill(std::string(400, 'x') + "\n");
    QScrollBar* sideways = list->horizontalScrollBar();
    QWheelEvent wheel(QPointF(10, 5), list->viewport()->mapToGlobal(QPointF(10, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_GT(sideways->value(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

// ---- select and copy

TEST_F(FileLinesViewTest, shiftClickDragAndShiftArrowsSelectARangeAndCtrlCCopiesItAsShown) {
    // CR LF line ends, an empty line, a Windows-1252 line and a UTF-8 line.
    Fill("first\r\n\r\ncaf\xe9\r\n\xc3\xa9t\xc3\xa9\r\nlast\r\n");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Cell(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, Cell(3, 1));
    EXPECT_EQ(SelectedRowCount(), 4);
    const QString expected = QString::fromUtf8("first\n\ncaf\u00e9\n\u00e9t\u00e9");
    EXPECT_EQ(list->selectedText(), expected);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // Shift+Up from the range's end takes one line off; Shift+Down past it adds the last one.
    QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRowCount(), 3);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedText(), expected + "\nlast");

    // A drag from line 4 up to line 2 selects 2..4, the anchor where the button went down.
    // (Sent as events of their own: QTest would take a press this soon after a click for a
    // double-click.)
    auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, Cell(4, 0), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, Cell(2, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Cell(2, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list->selectedText(), QString::fromUtf8("caf\u00e9\n\u00e9t\u00e9\nlast"));
}

TEST_F(FileLinesViewTest, aSelectionTooLargeForTheMemoryLeftIsNotCopiedAndABoxSaysSo) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += std::string(49, 'x') + "\n";  // 5,000 bytes
    Fill(text);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Room for the copy of 1,000 of them, not of 5,000.
    tarnwick::SetUsableMemoryForTesting(1000 * kCopyBytesPerByte);
    tarnwick_test::ModalAnswerer answerer;
    QString said;
    answerer.answerNextWith([&said](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) said = box->text();
        tarnwick_test::PressDefaultButton(modal);
    });
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(answerer.answered(), QStringList{"CopyTooLargeBox"});
    EXPECT_EQ(said, "The selected lines are too large to copy.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    // Nor is it offered as the primary selection.
    std::unique_ptr<QMimeData> offer(list->primarySelectionOffer());
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->text().isEmpty());

    // Twenty lines fit.
    list->selectionModel()->select(
        QItemSelection(list->model()->index(0, 0), list->model()->index(19, 0)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    tarnwick::SetUsableMemoryForTesting(std::nullopt);
    EXPECT_EQ(answerer.answered(), QStringList{"CopyTooLargeBox"});
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 20 * 50 - 1);
}

TEST_F(FileLinesViewTest, ctrlASelectsEveryLineAndTheProgramStillSelectsOne) {
    Fill("a\n\nc\nd\n");
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedRowCount(), 4);
    EXPECT_EQ(list->selectedText(), "a\n\nc\nd");
    EXPECT_EQ(list->itemIndex(), 0);

    list->selectAndBringToTop(2);
    EXPECT_EQ(SelectedRowCount(), 1);
    EXPECT_EQ(list->itemIndex(), 2);
    EXPECT_EQ(list->selectedText(), "c");
    // A plain click or arrow selects one line too.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(SelectedRowCount(), 1);
    EXPECT_EQ(list->itemIndex(), 3);
}

TEST_F(FileLinesViewTest, theContextMenuCopiesSelectsAllCopiesThePathAndHidesTheNumbers) {
    Fill("alpha\nbeta\n");
    list->setMemberPath("/collection/SRC/MERGE.C");
    auto openMenu = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, Cell(0, 0),
                                list->viewport()->mapToGlobal(Cell(0, 0)));
        QApplication::sendEvent(list->viewport(), &event);
        return WaitFor([this] { return list->contextMenu()->isVisible(); });
    };
    ASSERT_TRUE(openMenu());
    EXPECT_FALSE(list->copyAction()->isEnabled());  // nothing selected yet
    list->selectAllAction()->trigger();
    list->contextMenu()->close();
    EXPECT_EQ(SelectedRowCount(), 2);

    ASSERT_TRUE(openMenu());
    EXPECT_TRUE(list->copyAction()->isEnabled());
    list->copyAction()->trigger();
    list->contextMenu()->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha\nbeta");

    list->copyPathAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/collection/SRC/MERGE.C");

    // Line numbers are on by default; the entry turns them off for this window.
    const int textLeft = list->viewport()->geometry().left();
    EXPECT_GT(list->gutterWidth(), 0);
    list->lineNumbersAction()->trigger();
    EXPECT_FALSE(list->lineNumbersShown());
    EXPECT_EQ(list->gutterWidth(), 0);
    EXPECT_LT(list->viewport()->geometry().left(), textLeft);
}

// ---- line numbers and go to line

TEST_F(FileLinesViewTest, theGutterNumbersTheLinesOnScreen) {
    std::string text;
    for (int i = 0; i < 12000; ++i) text += "x\n";
    Fill(text);
    QWidget* gutter = list->findChild<QWidget*>(QStringLiteral("LineNumbers"));
    ASSERT_NE(gutter, nullptr);
    EXPECT_TRUE(gutter->isVisible());
    // Five digits wide, left of the rows.
    EXPECT_GE(list->gutterWidth(), 5 * list->columnWidth());
    EXPECT_EQ(gutter->geometry().right() + 1, list->viewport()->geometry().left());
    // What it shows moves with the top line.
    const QImage atTop = gutter->grab().toImage();
    list->setTopIndex(11000);
    QApplication::processEvents();
    EXPECT_NE(gutter->grab().toImage(), atTop);
}

TEST_F(FileLinesViewTest, goToLinePlacesTheLineAThirdOfTheWayDownWithinTheBounds) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
    Fill(text + std::string(300, 'w') + "\n");
    // Scrolled sideways, a line gone to shows from its start.
    list->horizontalScrollBar()->setValue(120);
    list->goToLine(50);
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    const int third = list->viewport()->height() / list->lineHeight() / 3;
    ASSERT_GT(third, 1);
    struct Case {
        long long number;
        int row;
    };
    for (const Case& c : {Case{42, 41}, Case{1, 0}, Case{0, 0}, Case{-5, 0}, Case{3, 2},
                          Case{101, 100}, Case{102, 100}, Case{2'000'000'000, 100}}) {
        list->goToLine(c.number);
        EXPECT_EQ(list->itemIndex(), c.row) << c.number;
        EXPECT_EQ(SelectedRowCount(), 1) << c.number;
        // As far down as the file's start lets it, never on the top row with lines above.
        if (c.row < 80) {
            EXPECT_EQ(list->topIndex(), std::max(0, c.row - third)) << c.number;
        }
    }
    // At the end the top stops where the last line is still whole at the bottom.
    EXPECT_EQ(list->topIndex(), list->verticalScrollBar()->maximum());

    // Ctrl+G asks, and the answer goes there.
    QTest::keyClick(list, Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([this] { return list->lineDialog() && list->lineDialog()->isVisible(); }));
    EXPECT_EQ(list->lineDialog()->intValue(), 101);  // the selected line's number
    list->lineDialog()->setIntValue(30);
    list->lineDialog()->accept();
    EXPECT_EQ(list->itemIndex(), 29);
    EXPECT_EQ(list->topIndex(), 29 - third);
}

TEST_F(FileLinesViewTest, aShownMatchStandsAThirdDownWithTextBeforeItInSight) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += i == 200 ? std::string(300, 'a') + "needle" + std::string(300, 'b') + "\n"
                         : "line " + std::to_string(i) + "\n";
    Fill(text);
    const int third = list->viewport()->height() / list->lineHeight() / 3;
    // As Find text brings it: selected and made the top line first.
    list->selectAndBringToTop(200);
    list->showMatch(tarnwick::SearchPattern::FromTypedText("needle", {}), 200);
    QApplication::processEvents();
    EXPECT_EQ(list->topIndex(), 200 - third);
    const QScrollBar* sideways = list->horizontalScrollBar();
    EXPECT_LT(sideways->value(), 300 - 4);  // some of the a's before it
    EXPECT_LE(306, sideways->value() + list->columnsShown());
    // Near the file's start it goes only as far down as the start allows.
    list->selectAndBringToTop(1);
    list->showMatch(tarnwick::SearchPattern::FromTypedText("line 1", {}), 1);
    EXPECT_EQ(list->topIndex(), 0);
    EXPECT_EQ(sideways->value(), 0);
}

// ---- zoom and palette

TEST_F(FileLinesViewTest, ctrlPlusMinusZeroAndCtrlWheelZoomThisWindowOnly) {
    Fill("zoom\n");
    TViewFileForm* other = CreateViewWindow();
    const int normal = FileLinesView::defaultPointSize();
    const int normalHeight = list->lineHeight();
    EXPECT_EQ(list->font().pointSize(), normal);

    QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(list->font().pointSize(), normal + 2);
    EXPECT_GT(list->lineHeight(), normalHeight);
    EXPECT_EQ(other->FileLines->font().pointSize(), normal);

    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(list->font().pointSize(), normal - 1);

    QTest::keyClick(list, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(list->font().pointSize(), normal);
    EXPECT_EQ(list->lineHeight(), normalHeight);

    QWheelEvent wheel(QPointF(10, 5), list->viewport()->mapToGlobal(QPointF(10, 5)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_EQ(list->font().pointSize(), normal + 1);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    // A touchpad's half notches: two make one step.
    QWheelEvent half(QPointF(10, 5), list->viewport()->mapToGlobal(QPointF(10, 5)), QPoint(),
                     QPoint(0, -60), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &half);
    EXPECT_EQ(list->font().pointSize(), normal + 1);
    QApplication::sendEvent(list->viewport(), &half);
    EXPECT_EQ(list->font().pointSize(), normal);
    list->zoom(1);

    // Never below 4 points, and one step up from there is 5.
    for (int i = 0; i < 40; ++i) list->zoom(-1);
    EXPECT_EQ(list->font().pointSize(), 4);
    list->zoom(1);
    EXPECT_EQ(list->font().pointSize(), 5);
    // Never above 72 points, by keys as by calls, and one step down from there is 71.
    for (int i = 0; i < 80; ++i) QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(list->font().pointSize(), 72);
    list->zoom(1);
    EXPECT_EQ(list->font().pointSize(), 72);
    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(list->font().pointSize(), 71);
}

TEST_F(FileLinesViewTest, textAndBackgroundComeFromThePalette) {
    // The default theme: the application's Base and Text, black on white.
    EXPECT_EQ(list->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(list->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));

    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    QApplication::setPalette(dark);
    TViewFileForm* night = CreateViewWindow();
    night->resize(300, 200);
    night->FileLines->setLines(tarnwick::SplitMemberLines("MMMM\n"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(night));
    const QImage image = night->FileLines->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() - 5, image.height() - 5), QColor(30, 30, 30));
    // Somewhere in the row the text colour is drawn.
    bool textSeen = false;
    const int rowHeight = night->FileLines->lineHeight();
    for (int y = 0; y < rowHeight && !textSeen; ++y)
        for (int x = 0; x < 60 && !textSeen; ++x)
            textSeen = image.pixelColor(x, y) == QColor(220, 220, 220);
    EXPECT_TRUE(textSeen);
}

// ---- syntax colouring

TEST_F(FileLinesViewTest, theMembersExtensionChoosesTheColouringAndAHugeMemberHasNone) {
    Fill("int x;\n");
    list->setMemberPath("/collection/SRC/QSORT.C");
    EXPECT_EQ(list->colouring(), tarnwick::SyntaxLanguage::C);
    list->setMemberPath("/collection/v1.c/README");
    EXPECT_EQ(list->colouring(), tarnwick::SyntaxLanguage::Plain);
    list->setMemberPath("/collection/GAME.BAS");
    EXPECT_EQ(list->colouring(), tarnwick::SyntaxLanguage::Basic);

    // Lines replaced by more than the limit: no colouring, whatever the name.
    Fill(std::string(FileLinesView::kMostColouredBytes + 1, 'x') + "\n");
    ASSERT_GT(list->lines().bufferSize(), FileLinesView::kMostColouredBytes);
    list->setMemberPath("/collection/BIG.C");
    EXPECT_EQ(list->colouring(), tarnwick::SyntaxLanguage::Plain);
    EXPECT_EQ(list->checkpoints(), nullptr);
}

TEST_F(FileLinesViewTest, keywordsAreInTheKeywordColourAndTheMatchPaintsOverThem) {
    Fill("int x;\nint y;\n");
    list->setMemberPath("/c/A.C");
    QApplication::processEvents();
    const RowColours colours = RowColours::From(list->palette(), QPalette::Active);
    const QColor keyword = colours.tokens[static_cast<int>(tarnwick::TokenKind::Keyword)];
    auto rowHas = [&](int row, int column, const QColor& colour) {
        return CellDrawnIn(row, column, colour, colours.text);
    };
    EXPECT_TRUE(rowHas(0, 1, keyword));   // "int"
    EXPECT_FALSE(rowHas(0, 4, keyword));  // "x"

    list->showMatch(tarnwick::SearchPattern::FromTypedText("int", {}), 0);
    QApplication::processEvents();
    EXPECT_EQ(CellBackground(0, 1), colours.highlight);
    EXPECT_FALSE(rowHas(0, 1, keyword));
    // A selected row is drawn on the same highlight, whatever the style takes from the theme.
    list->selectAndBringToTop(1);
    QApplication::processEvents();
    EXPECT_EQ(CellBackground(1, 4), colours.highlight);
}

TEST_F(FileLinesViewTest, onADarkSchemeStringsCommentsAndTheSelectionAreDrawnToBeRead) {
    list->setPalette(
        tarnwick_test::Qt6ctScheme(QStringLiteral("viewer/palettes/qt6ct_darker.conf")));
    Fill("char* s = \"a string\"; /* note */\nint y;\n");
    list->setMemberPath("/c/A.C");
    QApplication::processEvents();
    const RowColours colours = RowColours::From(list->palette(), QPalette::Active);
    ASSERT_EQ(colours.base, QColor(0x3d, 0x3d, 0x3d));
    const QColor string = colours.tokens[static_cast<int>(tarnwick::TokenKind::String)];
    const QColor comment = colours.tokens[static_cast<int>(tarnwick::TokenKind::Comment)];
    // The theme's own link colour, which strings were drawn in, does not read here.
    ASSERT_LT(
        ContrastRatio(list->palette().color(QPalette::Active, QPalette::LinkVisited), colours.base),
        2.0);
    EXPECT_EQ(CellBackground(0, 12), colours.base);
    EXPECT_TRUE(CellDrawnIn(0, 14, string, colours.text));   // "string"
    EXPECT_TRUE(CellDrawnIn(0, 27, comment, colours.text));  // "note"
    EXPECT_GE(ContrastRatio(string, colours.base), kLeastContrast);

    // The selected row is drawn on the highlight chosen for its text.
    list->selectAndBringToTop(1);
    QApplication::processEvents();
    EXPECT_EQ(CellBackground(1, 1), colours.highlight);
    EXPECT_GE(ContrastRatio(colours.highlightedText, CellBackground(1, 1)), kLeastContrast);
}

TEST_F(FileLinesViewTest, aPaintFarDownFindsItsStateFromCheckpoints) {
    // About 15 MB of C, a block comment opened on the last line but one.
    std::string text;
    const int count = 1'000'000;
    text.reserve(static_cast<std::size_t>(count) * 15);
    for (int i = 0; i < count - 2; ++i) text += "int x; /* c */\n";
    text += "/* open\nint inside;\n";
    Fill(text);
    list->setMemberPath("/c/BIG.C");
    ASSERT_EQ(list->colouring(), tarnwick::SyntaxLanguage::C);
    list->goToLine(count - 1);
    list->viewport()->repaint();
    const std::size_t first = list->checkpoints()->linesScanned();
    EXPECT_LE(first, static_cast<std::size_t>(count) + 1024);
    // The last line is inside the comment: no keyword colour on "int".
    const QColor link = RowColours::From(list->palette(), QPalette::Active)
                            .tokens[static_cast<int>(tarnwick::TokenKind::Keyword)];
    const QColor plain = list->palette().color(QPalette::Active, QPalette::Text);
    bool linked = false;
    for (int column = 0; column < 3; ++column)
        linked |= CellDrawnIn(count - 1, column, link, plain);
    EXPECT_FALSE(linked);

    // Painting again, a line up or a page further, scans no more than a checkpoint's lines.
    for (int top : {count - 30, count - 400, count / 2}) {
        const std::size_t before = list->checkpoints()->linesScanned();
        list->setTopIndex(top);
        list->viewport()->repaint();
        EXPECT_LE(list->checkpoints()->linesScanned() - before, 2 * 1024u) << top;
    }
}

}  // namespace
