// What a desktop user meets in the first minute: the empty start that says what to do, an
// index dropped on the window, and the keys Linux programs answer to.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "tests/ui/support/ui_test_support.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/index_drop.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/shortcut_menu.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/notes.h"

namespace {

using tarnwick_test::ModalAnswerer;

// Supplies a drag and its data to the tests. Each test starts the program itself, because some
// need an index at the start and others none.
class DesktopStart : public tarnwick_test::ProgramTest {
protected:
    // Drags `data` over the middle of the Sections list and lets it go there, through the main
    // window's native window as the window system delivers it: the list itself takes no drops,
    // so the drop reaches the main window. Says whether the drag was accepted.
    bool dragAndDrop(const QMimeData& data) {
        QWindow* window = MainForm->windowHandle();
        const QPoint at = SectionsForm->SectionList->viewport()->mapTo(
            MainForm, SectionsForm->SectionList->viewport()->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The move carries on with the answer the enter got, and its own final answer decides
        // between drop and leave: a drag that is refused ends without a drop event.
        move.setAccepted(enter.isAccepted());
        QApplication::sendEvent(window, &move);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
            return false;
        }
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }

    // Builds what a file manager hands over: a list of file URLs. The paths are not checked for
    // existence, so missing files and folders can be offered too. The caller owns the data and has
    // to keep it alive until the drag is over; a temporary inside the call to dragAndDrop() lasts
    // long enough.
    static std::unique_ptr<QMimeData> Files(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
};

TEST_F(DesktopStart, emptyStartShowsThePlaceholderOverTheEmptySectionsList) {
    StartOnCollection();
    CatalogueList* sections = SectionsForm->SectionList;
    EXPECT_TRUE(sections->showsPlaceholder());
    EXPECT_EQ(sections->placeholderText(),
              "No index loaded. File > Load index... (Ctrl+O), or drop an .ndx file here.");
    // Painted, not listed: the lists stay empty with nothing selected.
    EXPECT_EQ(sections->count(), 0);
    EXPECT_EQ(sections->itemIndex(), -1);
    EXPECT_EQ(sections->model()->rowCount(), 0);
    for (CatalogueList* list : {GroupsForm->GroupList, FilesForm->FileList, NotesForm->NoteList})
        EXPECT_FALSE(list->showsPlaceholder());

    // The text is in the list's pixels: without it the empty list looks otherwise.
    const QImage shown = sections->viewport()->grab().toImage();
    sections->setPlaceholderText({});
    EXPECT_NE(sections->viewport()->grab().toImage(), shown);
    // Gives the list a text again, so that the check after the load cannot pass merely because the
    // text was cleared.
    sections->setPlaceholderText(QStringLiteral("No index loaded."));

    // It goes with the first load.
    collection_.add("ui/other.ndx", "other.ndx");
    LoadIndex(collection_.file("other.ndx").toStdString());
    EXPECT_FALSE(sections->showsPlaceholder());
}

TEST_F(DesktopStart, startWithTheDefaultIndexShowsNoPlaceholder) {
    StartOnCollection("ui/navigation.ndx");
    EXPECT_FALSE(SectionsForm->SectionList->showsPlaceholder());
}

// The name in capitals shows that the extension is matched without regard to case. No box may come
// up on the way, which is why the answerer's record has to stay empty.
TEST_F(DesktopStart, droppingOneIndexLoadsItAsLoadIndexDoes) {
    StartOnCollection("ui/navigation.ndx");
    collection_.add("ui/other.ndx", "OTHER.NDX");
    ModalAnswerer answerer;
    ASSERT_TRUE(dragAndDrop(*Files({collection_.file("OTHER.NDX")})));

    EXPECT_EQ(ProgramIndex.IndexPath, collection_.file("OTHER.NDX").toStdString());
    EXPECT_EQ(MainForm->FileCount, 2);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), 0);
    EXPECT_TRUE(answerer.answered().isEmpty());

    // The Load index dialog then starts on the dropped file, as after choosing it there.
    QString offered;
    answerer.answerNextWith([&offered](QWidget* modal) {
        const QStringList chosen = static_cast<QFileDialog*>(modal)->selectedFiles();
        offered = chosen.isEmpty() ? QString() : chosen.first();
        static_cast<QDialog*>(modal)->reject();
    });
    MainForm->OpenItemClick();
    EXPECT_EQ(offered, collection_.file("OTHER.NDX"));
}

// The drop itself is accepted, since it is one local .ndx file; the contents are judged when it is
// loaded. The box then appears, and the file count and path remain those of the index loaded at
// the start.
TEST_F(DesktopStart, droppedRefusedIndexGetsTheInvalidIndexBoxAndChangesNothing) {
    StartOnCollection("ui/navigation.ndx");
    collection_.add("tools/refused_no_notes.ndx", "refused.ndx");
    const std::int32_t files = MainForm->FileCount;
    ModalAnswerer answerer;
    EXPECT_TRUE(dragAndDrop(*Files({collection_.file("refused.ndx")})));
    EXPECT_EQ(answerer.answered(), QStringList{"BadIndexBox"});
    EXPECT_EQ(MainForm->FileCount, files);
    EXPECT_EQ(ProgramIndex.IndexPath, collection_.file("Pellicor.ndx").toStdString());
}

TEST_F(DesktopStart, dropCursorRefusesAnythingButOneLocalIndexFile) {
    StartOnCollection("ui/navigation.ndx");
    collection_.add("ui/other.ndx", "one.ndx");
    collection_.add("ui/other.ndx", "two.ndx");
    collection_.add("ui/search/HEAP.C", "HEAP.C");
    // A folder whose name ends like an index, so the name alone does not make it a valid drop.
    QDir(collection_.path()).mkdir("folder.ndx");
    auto text = std::make_unique<QMimeData>();
    text->setText(collection_.file("one.ndx"));
    auto remote = std::make_unique<QMimeData>();
    remote->setUrls({QUrl("https://example.org/Pellicor.ndx")});

    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
    };
    // Filled one by one because a Case owns its data through a unique_ptr: a braced list would
    // have to copy its elements, and these can only be moved.
    std::vector<Case> cases;
    cases.push_back({"another file", Files({collection_.file("HEAP.C")})});
    cases.push_back(
        {"two indexes", Files({collection_.file("one.ndx"), collection_.file("two.ndx")})});
    cases.push_back({"a folder", Files({collection_.file("folder.ndx")})});
    cases.push_back({"a missing file", Files({collection_.file("gone.ndx")})});
    cases.push_back({"a remote URL", std::move(remote)});
    cases.push_back({"plain text", std::move(text)});
    ModalAnswerer answerer;
    for (const Case& c : cases) {
        EXPECT_TRUE(DroppedIndex(c.data.get()).isEmpty()) << c.what;
        EXPECT_FALSE(dragAndDrop(*c.data)) << c.what;
    }
    EXPECT_TRUE(answerer.answered().isEmpty());
    EXPECT_EQ(ProgramIndex.IndexPath, collection_.file("Pellicor.ndx").toStdString());
    // One of the same indexes on its own passes, which shows that the refusals above come from the
    // data and not from a check that turns everything down.
    EXPECT_EQ(DroppedIndex(Files({collection_.file("one.ndx")}).get()),
              collection_.file("one.ndx"));
}

TEST_F(DesktopStart, ctrlOOpensLoadIndexAndCtrlQEndsTheProgram) {
    StartOnCollection();
    ModalAnswerer answerer;
    answerer.answerNextWith([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // The key press is posted to run from the event loop while WaitFor() waits, because the dialog
    // it opens holds up the key press until it is answered.
    QTimer::singleShot(0, [] { QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier); });
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return answerer.answered().size() == 1; }));
    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});

    ActivateMainForm();
    // The order of the two keys matters: shortcut() returns the first, which is also the one Qt's
    // own menus show.
    EXPECT_EQ(MainForm->ExitItem->shortcut(), QKeySequence("Alt+X"));
    EXPECT_EQ(MainForm->ExitItem->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Alt+X"), QKeySequence("Ctrl+Q")}));
    QTimer::singleShot(0, [] { QTest::keyClick(MainForm, Qt::Key_Q, Qt::ControlModifier); });
    // Ends the loop with 99 after five seconds, so a Ctrl+Q that does nothing fails the comparison
    // with 0 instead of hanging the test run.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(MainForm->isVisible());
}

TEST_F(DesktopStart, fileMenuShowsEveryKeyOfItsEntriesInOneColumn) {
    StartOnCollection();
    auto* menu = qobject_cast<ShortcutMenu*>(MainForm->FileMenu);
    ASSERT_NE(menu, nullptr);
    // initStyleOption() fills in what the style will paint, so the text can be checked without
    // opening the menu; the part after the tab goes in the shortcut column.
    QStyleOptionMenuItem open;
    menu->initStyleOption(&open, MainForm->OpenItem);
    QStyleOptionMenuItem exit;
    menu->initStyleOption(&exit, MainForm->ExitItem);
    EXPECT_EQ(open.text, "&Load index...\tCtrl+O");
    EXPECT_EQ(exit.text, "E&xit\tAlt+X, Ctrl+Q");
    // The same reserved width for both entries makes their key columns line up, and it has to hold
    // the longer text, that of the exit entry.
    EXPECT_EQ(open.reservedShortcutWidth, exit.reservedShortcutWidth);
    EXPECT_GE(exit.reservedShortcutWidth, exit.fontMetrics.horizontalAdvance("Alt+X, Ctrl+Q"));
    // Qt's own menus show the first key alone; the others are untouched.
    QStyleOptionMenuItem find;
    qobject_cast<ShortcutMenu*>(MainForm->Tools1)->initStyleOption(&find, MainForm->Find1);
    EXPECT_EQ(find.text, "&Find text\tCtrl+F");
}

}  // namespace
