// What a screen reader reads through Qt's accessibility interfaces on the real windows: the
// catalogue lists' rows, a view window's lines as text and as rows, the status line's message,
// the free-standing windows' role, and the events that tell it the current line moved.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <vector>

#include "tests/ui/search/search_test_support.h"
#include "ui/common/loaderr.h"
#include "ui/common/spoken_notice.h"
#include "ui/common/test_hooks.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/notes.h"
#include "ui/search/find_all.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/file_lines_accessible.h"
#include "ui/viewer/file_lines_view.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::kHeap;
using tarnwick_test::kMerge;
using tarnwick_test::kQsort;
using tarnwick_test::WaitFor;

// An accessibility event as a reader receives it: what happened, to which object, at which
// child (-1: the object itself), and the caret position for a caret move.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    int child;
    int caret = -1;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard>* Recorded = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    if (!Recorded) return;
    Heard heard{event->type(), event->object(), event->child()};
    if (event->type() == QAccessible::TextCaretMoved)
        heard.caret = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    Recorded->push_back(heard);
}

// While it lives, every event the lists send is kept, as a screen reader would receive it.
// (Offscreen, Qt has no assistive technology to pass events to and drops them.)
class ListenAsAReader {
public:
    ListenAsAReader() {
        Recorded = &heard_;
        SetAccessibleEventSinkForTesting(RecordEvent);
    }
    ~ListenAsAReader() {
        SetAccessibleEventSinkForTesting(nullptr);
        Recorded = nullptr;
    }
    ListenAsAReader(const ListenAsAReader&) = delete;
    ListenAsAReader& operator=(const ListenAsAReader&) = delete;

    // The events of `type` sent for `object`, in order.
    std::vector<Heard> of(QAccessible::Event type, QObject* object) const {
        std::vector<Heard> found;
        for (const Heard& h : heard_)
            if (h.type == type && h.object == object) found.push_back(h);
        return found;
    }
    void clear() { heard_.clear(); }

private:
    std::vector<Heard> heard_;
};

QAccessibleInterface* Interface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

class ScreenReader : public tarnwick_test::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        StartOnCollection();
        ASSERT_EQ(MainForm->FileCount, 6);
    }

    // Opens Files line `n` in a view window, as Enter on it does.
    TViewFileForm* Open(int n) {
        MainForm->Files1Click();
        FilesForm->FileList->setItemIndex(n);
        QTest::keyClick(FilesForm->FileList, Qt::Key_Return);
        return ViewFileForm;
    }
};

TEST_F(ScreenReader, theFilesListIsAListWhoseRowsAreItsLinesAsShown) {
    QAccessibleInterface* list = Interface(FilesForm->FileList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Files");
    ASSERT_EQ(list->childCount(), 6);
    ASSERT_NE(list->tableInterface(), nullptr);
    EXPECT_EQ(list->tableInterface()->rowCount(), 6);

    QAccessibleInterface* row = list->child(kHeap);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), "* HEAP.C      heap sort: heap then sift");
    EXPECT_EQ(row->parent(), list);
    EXPECT_EQ(list->indexOfChild(row), kHeap);
    // Asked again, the same row: a reader's reference to it stays good.
    EXPECT_EQ(list->child(kHeap), row);
    EXPECT_EQ(list->tableInterface()->cellAt(kHeap, 0), row);
    ASSERT_NE(row->tableCellInterface(), nullptr);
    EXPECT_EQ(row->tableCellInterface()->rowIndex(), kHeap);
    EXPECT_EQ(list->child(6), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);

    // The Sections, Groups and Notes lists are read the same way.
    for (CatalogueList* other :
         {SectionsForm->SectionList, GroupsForm->GroupList, NotesForm->NoteList}) {
        QAccessibleInterface* otherList = Interface(other);
        ASSERT_NE(otherList, nullptr);
        EXPECT_EQ(otherList->role(), QAccessible::List);
        EXPECT_EQ(otherList->childCount(), other->count());
        ASSERT_GT(other->count(), 0);
        EXPECT_EQ(otherList->child(0)->text(QAccessible::Name),
                  other->model()->index(0, 0).data().toString());
    }
}

TEST_F(ScreenReader, downMovesTheFocusedAndSelectedRowAndTellsTheReader) {
    ListenAsAReader reader;
    QAccessibleInterface* list = Interface(FilesForm->FileList);
    ASSERT_NE(list, nullptr);
    FilesForm->FileList->setItemIndex(kQsort);
    MainForm->Files1Click();
    ASSERT_TRUE(WaitFor([] { return FilesForm->FileList->hasFocus(); }));
    // Coming into the list, the reader hears the line it is on.
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<Heard> focus = reader.of(QAccessible::Focus, FilesForm->FileList);
        return !focus.empty() && focus.back().child == kQsort;
    }));
    reader.clear();

    QTest::keyClick(FilesForm->FileList, Qt::Key_Down);
    ASSERT_EQ(FilesForm->FileList->itemIndex(), kHeap);
    QAccessibleInterface* focused = list->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(list->indexOfChild(focused), kHeap);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
    EXPECT_FALSE(list->child(kQsort)->state().selected);
    EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{kHeap});

    const std::vector<Heard> focus = reader.of(QAccessible::Focus, FilesForm->FileList);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].child, kHeap);
    EXPECT_EQ(reader.of(QAccessible::SelectionRemove, FilesForm->FileList),
              (std::vector<Heard>{{QAccessible::SelectionRemove, FilesForm->FileList, kQsort}}));
    EXPECT_EQ(reader.of(QAccessible::Selection, FilesForm->FileList),
              (std::vector<Heard>{{QAccessible::Selection, FilesForm->FileList, kHeap}}));
}

TEST_F(ScreenReader, aClickOnALineTellsTheReaderItIsFocusedAndSelected) {
    ListenAsAReader reader;
    CatalogueList* files = FilesForm->FileList;
    ASSERT_NE(Interface(files), nullptr);  // the reader has looked at the list
    MainForm->Files1Click();
    ASSERT_TRUE(WaitFor([] { return FilesForm->FileList->hasFocus(); }));
    reader.clear();
    const QRect merge = files->visualRect(files->model()->index(kMerge, 0));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, merge.center());
    ASSERT_EQ(files->itemIndex(), kMerge);
    const std::vector<Heard> focus = reader.of(QAccessible::Focus, files);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().child, kMerge);
    EXPECT_FALSE(reader.of(QAccessible::Selection, files).empty());
}

// Locate file selects the line it finds while its dialog keeps the keyboard: the reader is told
// of the new selection, and the focus, which stays in the dialog, is not moved to the list.
TEST_F(ScreenReader, aLineLocateFileFindsIsToldAsSelectedWithoutTakingTheFocus) {
    ListenAsAReader reader;
    ASSERT_NE(Interface(FilesForm->FileList), nullptr);
    MainForm->Locate1Click();
    Enter(MainForm->FindDialog2, "heap");
    reader.clear();
    Press(MainForm->FindDialog2);
    ASSERT_EQ(FilesForm->FileList->itemIndex(), kHeap);
    EXPECT_EQ(reader.of(QAccessible::Selection, FilesForm->FileList),
              (std::vector<Heard>{{QAccessible::Selection, FilesForm->FileList, kHeap}}));
    EXPECT_TRUE(reader.of(QAccessible::Focus, FilesForm->FileList).empty());
    EXPECT_TRUE(Interface(FilesForm->FileList)->child(kHeap)->state().selected);
}

TEST_F(ScreenReader, aViewWindowsLinesAreReadAsTextWithTheCurrentLineAsTheCaret) {
    collection_.write("QSORT.C", "int a;\nint b;\n\nint c;\n");
    TViewFileForm* view = Open(kQsort);
    ASSERT_NE(view, nullptr);
    QAccessibleInterface* lines = Interface(view->FileLines);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->role(), QAccessible::EditableText);
    EXPECT_TRUE(lines->state().readOnly);
    EXPECT_EQ(lines->text(QAccessible::Name), "File lines");
    QAccessibleTextInterface* text = lines->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 22);
    EXPECT_EQ(text->text(0, text->characterCount()), "int a;\nint b;\n\nint c;\n");
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end), "int b;\n");
    EXPECT_EQ(std::pair(start, end), std::pair(7, 14));
    EXPECT_EQ(text->textAtOffset(15, QAccessible::LineBoundary, &start, &end), "int c;\n");
    EXPECT_EQ(text->textAfterOffset(9, QAccessible::LineBoundary, &start, &end), "\n");
    EXPECT_EQ(std::pair(start, end), std::pair(14, 15));
    EXPECT_EQ(text->textBeforeOffset(9, QAccessible::LineBoundary, &start, &end), "int a;\n");
    EXPECT_EQ(text->textAtOffset(19, QAccessible::WordBoundary, &start, &end), "c");
    EXPECT_EQ(std::pair(start, end), std::pair(19, 20));

    // The rows are the lines, described by their numbers.
    ASSERT_EQ(lines->childCount(), 4);
    EXPECT_EQ(lines->child(3)->text(QAccessible::Name), "int c;");
    EXPECT_EQ(lines->child(3)->text(QAccessible::Description), "Line 4");

    // The caret stands on the current line.
    view->FileLines->setItemIndex(1);
    EXPECT_EQ(text->cursorPosition(), 7);
}

// The lines of a view window with the keyboard in them, and a reader listening.
class ViewLinesReader : public ScreenReader {
protected:
    void SetUp() override {
        ScreenReader::SetUp();
        // Ten lines of "line N", N from 0: each 7 characters with its line end.
        QByteArray bytes;
        for (int i = 0; i < 10; ++i) bytes += "line " + QByteArray::number(i) + "\n";
        collection_.write("QSORT.C", bytes);
        view_ = Open(kQsort);
        ASSERT_NE(view_, nullptr);
        lines_ = view_->FileLines;
        view_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
        lines_->setFocus();
        ASSERT_TRUE(WaitFor([this] { return lines_->hasFocus(); }));
        text_ = Interface(lines_)->textInterface();
        ASSERT_NE(text_, nullptr);
        lines_->setCurrentIndex(lines_->model()->index(0, 0));
    }

    // The text's selections, as [first, last] lines.
    std::vector<std::pair<int, int>> selections() const {
        std::vector<std::pair<int, int>> found;
        for (int i = 0; i < text_->selectionCount(); ++i) {
            int start = -1;
            int end = -1;
            text_->selection(i, &start, &end);
            found.push_back({start / 7, end / 7 - 1});
        }
        return found;
    }
    // The selected lines of the view, as [first, last] ranges in line order.
    std::vector<std::pair<int, int>> selectedLines() const {
        std::vector<std::pair<int, int>> found;
        for (int row = 0; row < lines_->count(); ++row) {
            if (!lines_->selectionModel()->isRowSelected(row, {})) continue;
            if (!found.empty() && found.back().second == row - 1)
                found.back().second = row;
            else
                found.push_back({row, row});
        }
        return found;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(lines_, key, modifiers);
        // What a key changes is told once the key is done.
        QCoreApplication::processEvents();
    }

    TViewFileForm* view_ = nullptr;
    FileLinesView* lines_ = nullptr;
    QAccessibleTextInterface* text_ = nullptr;
};

// Up and Down move the caret: the text keeps the focus, the row it reaches is the active
// descendant, and nothing is told as a selection, though the list box marks the line it is on.
TEST_F(ViewLinesReader, plainUpAndDownMoveTheCaretWithoutASelection) {
    ListenAsAReader reader;
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    ASSERT_EQ(lines_->itemIndex(), 1);
    std::vector<int> carets;
    for (const Heard& h : reader.of(QAccessible::TextCaretMoved, lines_)) carets.push_back(h.caret);
    EXPECT_EQ(carets, (std::vector<int>{7, 14, 7}));
    std::vector<int> descendants;
    for (const Heard& h : reader.of(QAccessible::ActiveDescendantChanged, lines_))
        descendants.push_back(h.child);
    EXPECT_EQ(descendants, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(reader.of(QAccessible::Focus, lines_).empty());
    EXPECT_TRUE(reader.of(QAccessible::TextSelectionChanged, lines_).empty());
    EXPECT_EQ(text_->selectionCount(), 0);
    EXPECT_EQ(selectedLines(), (std::vector<std::pair<int, int>>{{1, 1}}));

    QAccessibleInterface* lines = Interface(lines_);
    EXPECT_TRUE(lines->state().focused);
    EXPECT_EQ(lines->focusChild(), lines->child(1));
    EXPECT_FALSE(lines->child(1)->state().focused);
}

// After every key that changes them, the text's selections are the selected lines, range for
// range, and the change is told once; a key that changes none tells none.
TEST_F(ViewLinesReader, theTextsSelectionsAreTheSelectedLinesAfterEveryKey) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::pair<int, int>> selections;
        size_t told;
    };
    using Ranges = std::vector<std::pair<int, int>>;
    const std::vector<Step> steps = {
        {Qt::Key_Down, Qt::ShiftModifier, Ranges{{0, 1}}, 1},
        {Qt::Key_Down, Qt::ShiftModifier, Ranges{{0, 2}}, 1},
        {Qt::Key_Up, Qt::ShiftModifier, Ranges{{0, 1}}, 1},
        // The current line alone again: the caret's line, no selection.
        {Qt::Key_Up, Qt::ShiftModifier, Ranges{}, 1},
        // Ctrl moves the current line and leaves the selection where it was.
        {Qt::Key_End, Qt::ControlModifier, Ranges{{0, 0}}, 1},
        {Qt::Key_Up, Qt::ShiftModifier, Ranges{{8, 9}}, 1},
        {Qt::Key_Up, Qt::ControlModifier, Ranges{{8, 9}}, 0},
        {Qt::Key_Up, Qt::ControlModifier, Ranges{{8, 9}}, 0},
        // Ctrl+Space adds the current line, 6, apart from the others.
        {Qt::Key_Space, Qt::ControlModifier, Ranges{{6, 6}, {8, 9}}, 1},
        // and takes it out again.
        {Qt::Key_Space, Qt::ControlModifier, Ranges{{8, 9}}, 1},
        {Qt::Key_Home, Qt::ControlModifier, Ranges{{8, 9}}, 0},
        {Qt::Key_Down, {}, Ranges{}, 1},
    };
    for (const Step& step : steps) {
        ListenAsAReader reader;
        press(step.key, step.modifiers);
        const std::string where = QKeySequence(step.modifiers | step.key)
                                      .toString(QKeySequence::PortableText)
                                      .toStdString();
        EXPECT_EQ(selections(), step.selections) << where;
        // The lone current line aside, the selections are the selected lines.
        Ranges selected = selectedLines();
        const int current = lines_->currentIndex().row();
        if (selected == Ranges{{current, current}}) selected.clear();
        EXPECT_EQ(selections(), selected) << where;
        EXPECT_EQ(reader.of(QAccessible::TextSelectionChanged, lines_).size(), step.told) << where;
    }
}

// A line taken out of the selection is told as that row, also when no line stays selected.
TEST_F(ViewLinesReader, aLineTakenOutOfTheSelectionIsToldAsItsRow) {
    press(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(selectedLines(), (std::vector<std::pair<int, int>>{{0, 1}}));
    {
        ListenAsAReader reader;
        press(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_EQ(selectedLines(), (std::vector<std::pair<int, int>>{{0, 0}}));
        EXPECT_EQ(reader.of(QAccessible::SelectionRemove, lines_),
                  (std::vector<Heard>{{QAccessible::SelectionRemove, lines_, 1}}));
        EXPECT_FALSE(Interface(lines_)->child(1)->state().selected);
    }
    // By a Ctrl+click on the last selected line: none stays selected.
    ListenAsAReader reader;
    const QRect first = lines_->visualRect(lines_->model()->index(0, 0));
    QTest::mouseClick(lines_->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(selectedLines().empty());
    EXPECT_EQ(reader.of(QAccessible::SelectionRemove, lines_),
              (std::vector<Heard>{{QAccessible::SelectionRemove, lines_, 0}}));
    EXPECT_EQ(text_->selectionCount(), 0);
}

// Qt's item view tells of each move of its current index and selection by itself, as the focus
// and selection of a row: for a line list those are not passed on (the list tells its own),
// and everything else is.
TEST_F(ScreenReader, qtsOwnRowEventsOfALineListAreNotPassedOn) {
    TViewFileForm* view = Open(kHeap);
    ASSERT_NE(view, nullptr);
    struct Case {
        QObject* object;
        QAccessible::Event type;
        int child;
        bool passed;
    };
    const std::vector<Case> cases = {
        {FilesForm->FileList, QAccessible::Focus, kHeap, false},
        {FilesForm->FileList, QAccessible::Focus, -1, true},
        {FilesForm->FileList, QAccessible::Selection, kHeap, false},
        {view->FileLines, QAccessible::Focus, 0, false},
        {view->FileLines, QAccessible::SelectionAdd, 0, false},
        {view->FileLines, QAccessible::SelectionRemove, 0, false},
        {view->FileLines, QAccessible::SelectionWithin, -1, false},
        {view->FileLines, QAccessible::Focus, -1, true},
        {view->FileLines, QAccessible::NameChanged, -1, true},
        {MainForm->StatusBar, QAccessible::Focus, -1, true},
    };
    for (const Case& c : cases) {
        QAccessibleEvent event(c.object, c.type);
        event.setChild(c.child);
        EXPECT_EQ(PassesItsOwnEventOnForTesting(&event), c.passed)
            << c.object->metaObject()->className() << ' ' << c.type << ' ' << c.child;
    }
    // Also when Qt names the row by its own interface.
    QAccessibleInterface* row = Interface(view->FileLines)->child(0);
    ASSERT_NE(row, nullptr);
    QAccessibleEvent byRow(row, QAccessible::Focus);
    EXPECT_FALSE(PassesItsOwnEventOnForTesting(&byRow));
}

// A row just below the last one on screen is off the screen; the last one shown is not.
TEST_F(ScreenReader, aRowJustBelowTheLastShownIsOffscreen) {
    collection_.write("QSORT.C", QByteArray(200, '\n'));
    TViewFileForm* view = Open(kQsort);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    FileLinesView* lines = view->FileLines;
    lines->setTopIndex(5);
    QAccessibleInterface* list = Interface(lines);
    int last = lines->topIndex();
    while (lines->visualRect(lines->model()->index(last + 1, 0)).bottom() <
           lines->viewport()->height())
        ++last;
    ASSERT_LT(last + 1, lines->count());
    EXPECT_FALSE(list->child(lines->topIndex())->state().offscreen);
    EXPECT_FALSE(list->child(last)->state().offscreen);
    EXPECT_TRUE(list->child(last + 1)->state().offscreen);
    EXPECT_TRUE(list->child(lines->topIndex() - 1)->state().offscreen);
}

// Offsets are counted line by line in blocks: across block edges, in lines whose characters
// are not bytes (UTF-8, Windows-1252), the text and the line at an offset still agree.
TEST_F(ScreenReader, offsetsAgreeWithTheTextAcrossManyLinesOfEveryEncoding) {
    QByteArray bytes;
    QString expected;
    std::vector<int> starts;
    const int lineCount = FileLinesAccessible::kStride * 3 + 7;
    for (int i = 0; i < lineCount; ++i) {
        starts.push_back(static_cast<int>(expected.size()));
        QByteArray line = QByteArray::number(i);
        QString shown = QString::number(i);
        if (i % 5 == 1) {
            line += " caf\xc3\xa9";  // UTF-8
            shown += QStringLiteral(" caf\u00e9");
        } else if (i % 5 == 2) {
            line += " \x93quoted\x94";  // Windows-1252
            shown += QStringLiteral(" \u201cquoted\u201d");
        } else if (i % 5 == 3) {
            line += " \xf0\x9f\x98\x80";  // outside the BMP: two UTF-16 units
            shown += QString::fromUtf8(" \xf0\x9f\x98\x80");
        }
        bytes += line + '\n';
        expected += shown + QLatin1Char('\n');
    }
    collection_.write("QSORT.C", bytes);
    TViewFileForm* view = Open(kQsort);
    ASSERT_NE(view, nullptr);
    auto* lines = dynamic_cast<FileLinesAccessible*>(Interface(view->FileLines));
    ASSERT_NE(lines, nullptr);
    // A far line first: the blocks before it are counted on the way.
    EXPECT_EQ(lines->offsetOfLine(lineCount - 2), starts[lineCount - 2]);
    EXPECT_EQ(lines->characterCount(), expected.size());
    EXPECT_EQ(lines->text(0, -1), expected);
    for (int line : {0, 1, 2, 3, 255, 256, 257, 511, 512, 768, lineCount - 1}) {
        EXPECT_EQ(lines->offsetOfLine(line), starts[line]) << line;
        EXPECT_EQ(lines->lineAtOffset(starts[line]), line) << line;
        const int end = line + 1 < lineCount ? starts[line + 1] : static_cast<int>(expected.size());
        EXPECT_EQ(lines->lineAtOffset(end - 1), line) << line;
        int start = -1;
        int stop = -1;
        EXPECT_EQ(lines->textAtOffset(end - 1, QAccessible::LineBoundary, &start, &stop),
                  expected.mid(starts[line], end - starts[line]))
            << line;
        EXPECT_EQ(std::pair(start, stop), std::pair(starts[line], end)) << line;
    }
    EXPECT_EQ(lines->text(starts[300] + 1, starts[302]),
              expected.mid(starts[300] + 1, starts[302] - starts[300] - 1));
}

// Find text's hit can be read: the caret stands on the match line.
TEST_F(ScreenReader, findTextsHitIsTheCaretLineOfItsWindow) {
    MainForm->Find1Click();
    Enter(MainForm->FindDialog1, "needle");
    Press(MainForm->FindDialog1);
    ASSERT_NE(MainForm->FindText.FindView, nullptr);
    QAccessibleTextInterface* text =
        Interface(MainForm->FindText.FindView->FileLines)->textInterface();
    ASSERT_NE(text, nullptr);
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end),
              "static int needle;\n");
}

// The keyboard stays in the dialog while Find Next and Locate file move elsewhere: a screen
// reader is told where each press went, as a notice it speaks as it appears.
TEST_F(ScreenReader, eachFindNextAndLocateFileSaysWhereItWent) {
    ListenAsAReader reader;
    MainForm->Find1Click();
    Enter(MainForm->FindDialog1, "needle");
    Press(MainForm->FindDialog1);
    // A new member is named; the next match in the same member says its line alone.
    EXPECT_EQ(LastSaidToScreenReader(MainForm->FindDialog1), "QSORT.C line 2: static int needle;");
    Press(MainForm->FindDialog1);
    EXPECT_EQ(LastSaidToScreenReader(MainForm->FindDialog1),
              "line 4: int main(void) { return needle; }");
    Press(MainForm->FindDialog1);
    EXPECT_EQ(LastSaidToScreenReader(MainForm->FindDialog1), "HEAP.C line 1: int needle_count;");
    bool shown = false;
    for (QObject* notice : MainForm->FindDialog1->window()->children())
        if (notice->objectName() == "SpokenNotice") {
            shown = !reader.of(QAccessible::ObjectShow, notice).empty();
            QAccessibleInterface* node = Interface(notice);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->role(), QAccessible::Notification);
            EXPECT_EQ(node->text(QAccessible::Name), "HEAP.C line 1: int needle_count;");
        }
    EXPECT_TRUE(shown);
    MainForm->FindDialog1->close();

    MainForm->Locate1Click();
    Enter(MainForm->FindDialog2, "heap");
    Press(MainForm->FindDialog2);
    ASSERT_EQ(FilesForm->FileList->itemIndex(), kHeap);
    EXPECT_EQ(LastSaidToScreenReader(MainForm->FindDialog2),
              FilesForm->FileList->model()->index(kHeap, 0).data().toString());
}

// A message box is read as a dialog whose description is its whole text, the path included.
TEST_F(ScreenReader, aMessageBoxIsDescribedByItsWholeTextWithThePath) {
    QString description;
    QAccessible::Role role = QAccessible::NoRole;
    boxes->answerNextWith([&](QWidget* modal) {
        QAccessibleInterface* box = Interface(modal);
        role = box->role();
        description = box->text(QAccessible::Description);
        tarnwick_test::PressDefaultButton(modal);
    });
    LoadErrorBox->ExecForMember(QStringLiteral("/collection/QSORT.C"));
    EXPECT_EQ(role, QAccessible::Dialog);
    EXPECT_EQ(description,
              "Error loading file Please verify that the file you wish to load is located in the "
              "same directory as the index file and try again. /collection/QSORT.C");
}

// Find text's own window bears the member's name as its title, as any view window of the
// member does; a screen reader is told it is the search's.
TEST_F(ScreenReader, findTextsWindowIsToldApartFromTheMembersViewWindow) {
    TViewFileForm* plain = Open(kQsort);
    ASSERT_NE(plain, nullptr);
    MainForm->Find1Click();
    Enter(MainForm->FindDialog1, "needle");
    Press(MainForm->FindDialog1);
    TViewFileForm* found = MainForm->FindText.FindView;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->windowTitle(), plain->windowTitle());
    EXPECT_EQ(Interface(plain)->text(QAccessible::Name), "QSORT.C");
    EXPECT_EQ(Interface(found)->text(QAccessible::Name), "QSORT.C (Find text)");
}

TEST_F(ScreenReader, theStatusLineIsNamedByItsMessage) {
    QAccessibleInterface* status = Interface(MainForm->StatusBar);
    ASSERT_NE(status, nullptr);
    QStatusTipEvent hint(MainForm->OpenItem->statusTip());
    QApplication::sendEvent(MainForm, &hint);
    ASSERT_EQ(MainForm->StatusBar->currentMessage(), MainForm->OpenItem->statusTip());
    EXPECT_EQ(status->text(QAccessible::Name), MainForm->OpenItem->statusTip());

    // With no message, it is named as what it is.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(MainForm, &none);
    EXPECT_EQ(status->text(QAccessible::Name), "Status line");
}

TEST_F(ScreenReader, theFreeStandingWindowsAreWindowsNamedByTheirTitles) {
    MainForm->Notes1Click();
    TViewFileForm* view = Open(kHeap);
    ASSERT_NE(view, nullptr);
    MainForm->FindAll1Click();
    ASSERT_NE(FindAllForm, nullptr);
    for (QWidget* window : std::initializer_list<QWidget*>{NotesForm, view, FindAllForm}) {
        QAccessibleInterface* node = Interface(window);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Window) << qPrintable(window->windowTitle());
        EXPECT_EQ(node->text(QAccessible::Name), window->windowTitle());
    }
    EXPECT_EQ(Interface(view)->text(QAccessible::Name), "HEAP.C");
    EXPECT_EQ(Interface(MainForm)->role(), QAccessible::Window);
}

}  // namespace
