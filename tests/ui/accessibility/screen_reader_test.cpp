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
#include "ui/common/test_hooks.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/notes.h"
#include "ui/search/find_all.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/file_lines_accessible.h"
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

    ListenAsAReader reader;
    view->FileLines->setFocus();
    view->FileLines->setItemIndex(0);
    reader.clear();
    QTest::keyClick(view->FileLines, Qt::Key_Down);
    ASSERT_EQ(view->FileLines->itemIndex(), 1);
    EXPECT_EQ(text->cursorPosition(), 7);
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(7, 14));
    const std::vector<Heard> caret = reader.of(QAccessible::TextCaretMoved, view->FileLines);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_EQ(caret[0].caret, 7);
    EXPECT_FALSE(reader.of(QAccessible::TextSelectionChanged, view->FileLines).empty());

    // Shift+Down selects two lines: one stretch of text.
    QTest::keyClick(view->FileLines, Qt::Key_Down, Qt::ShiftModifier);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(7, 15));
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
