// View windows opened from the Files list of the running program, and the twelve view slots.
#include "ui/viewer/view_slots.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <array>
#include <string>

#include <sys/stat.h>

#include "core/search/search_pattern.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/common/line_list_view.h"
#include "ui/common/loaderr.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/notes.h"
#include "ui/viewer/viewfile.h"

namespace {

// The Files lines of tests/data/viewer/viewer.ndx.
enum FilesLine { kLines = 0, kTabs = 1, kMerge = 2, kMissing = 3, kAmpersand = 4 };

// What the View menu shows of the slots: per slot, its window and its entry.
struct SlotState {
    // A null pointer marks an empty slot. One index runs through all three arrays, so element n of
    // each describes the same slot.
    std::array<TViewFileForm*, 12> windows{};
    std::array<bool, 12> visible{};
    std::array<QString, 12> captions;
    // Compares all three arrays, so a single EXPECT_EQ on two snapshots catches a changed window,
    // visibility or caption in any slot. The caption of a hidden entry counts too.
    bool operator==(const SlotState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SlotState. Without it a failed comparison of two snapshots would print raw bytes.
void PrintTo(const SlotState& state, std::ostream* out) {
    for (std::size_t n = 0; n < 12; ++n) {
        *out << "\n  slot " << n << ": " << (state.windows[n] ? "window" : "empty") << ", entry "
             << (state.visible[n] ? "visible " : "hidden ") << state.captions[n].toStdString();
    }
}

class ViewSlotsTest : public tarnwick_test::ProgramTest {
protected:
    // Only lays out the files; the program starts in Start(), so a test can still replace a member
    // in between, as UnreadableMemberTest does. MERGE.C is added a second time as ODD&ONE.C, and
    // MISSING.C is not added at all, which is what makes the kMissing line fail to load.
    void SetUp() override {
        ProgramTest::SetUp();
        collection_.add("viewer/viewer.ndx", "Pellicor.ndx");
        collection_.add("viewer/line_ends.txt", "LINES.TXT");
        collection_.add("viewer/TABS.C", "TABS.C");
        collection_.add("viewer/MERGE.C", "MERGE.C");
        collection_.add("viewer/MERGE.C", "ODD&ONE.C");
    }

    // Each test calls this itself once its files are in place. The count of five matches the
    // FilesLine values 0 to 4, so a changed index file shows up here before the line numbers
    // mislead a test.
    void Start() {
        StartIn(collection_.path());
        ASSERT_EQ(MainForm->FileCount, 5);
    }

    // Opens Files line n as a double-click on the selected line does.
    TViewFileForm* Open(int line) {
        // The handler takes no row, so the line has to be selected before the call. The result is
        // whatever ViewFileForm holds afterwards: when the open fails that is still the previous
        // window, or null, so a non-null result alone does not prove that a new window was made.
        FilesForm->FileList->setItemIndex(line);
        FilesForm->FileListDblClick();
        QApplication::processEvents();
        return ViewFileForm;
    }

    // Takes a snapshot by value, so it can be kept and compared after later opens and closes. The
    // comparison looks at the window pointers only as addresses, which keeps it valid even when a
    // window has been destroyed since.
    static SlotState Slots() {
        SlotState state;
        state.windows = MainForm->ViewSlots.windows();
        for (int n = 0; n < 12; ++n) {
            const auto i = static_cast<std::size_t>(n);
            state.visible[i] = MainForm->ViewSlotEntry(n)->isVisible();
            state.captions[i] = MainForm->ViewSlotEntry(n)->text();
        }
        return state;
    }

    // The view windows of the process (earlier tests' too).
    static int ViewWindows() {
        // A closed window is destroyed through a posted DeferredDelete event. Delivering those
        // first keeps windows that are already on their way out from being counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int windows = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows += qobject_cast<TViewFileForm*>(widget) != nullptr;
        // Windows left by earlier tests are included, so the number means something only against a
        // count taken earlier in the same test, as in windowsBefore + 1.
        return windows;
    }

    static int RowCount(const TViewFileForm* window) {
        return window->FileLines->model()->rowCount();
    }

    // Makes `window` the active window and presses a key on the widget that has the focus.
    static void PressIn(QWidget* window, Qt::Key key) {
        // Activation is asynchronous, and the focus widget belongs to the active window. Without
        // the wait the key could go to a widget of the window that was active before, and the test
        // would pass or fail for the wrong reason.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), window);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    }
};

// Follows one open from the Files line to the window, its slot and its menu entry. Slots count
// from zero and entries from one: slot 0 has File11, slot 1 has File21.
TEST_F(ViewSlotsTest, openingShowsTheMemberLinesTitledWithItsNameInTheFirstSlot) {
    Start();
    TViewFileForm* window = Open(kLines);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "LINES.TXT");
    ASSERT_EQ(RowCount(window), 6);
    EXPECT_EQ(window->FileLines->model()->index(4, 0).data().toString(), "");
    // The model hands out the tab as it stands in the member; widening it to a tab stop is a
    // matter of drawing. Row 4 is an empty line and still counts as a row.
    EXPECT_EQ(window->FileLines->model()->index(5, 0).data().toString(), "\tlast");
    EXPECT_EQ(window->FileLines->itemIndex(), -1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));

    EXPECT_EQ(MainForm->ViewSlots[0], window);
    EXPECT_EQ(window->SlotItem, MainForm->File11);
    EXPECT_TRUE(MainForm->File11->isVisible());
    EXPECT_EQ(MainForm->File11->text(), "LINES.TXT");
    EXPECT_FALSE(MainForm->File21->isVisible());
}

// QAction::iconText() is the text without its mnemonic marks: a doubled '&' comes out as one,
// while a single '&' is dropped. An entry text of ODD&ONE.C would therefore give ODDONE.C here and
// fail the comparison.
TEST_F(ViewSlotsTest, captionsAreTheMemberNameAloneShownAsWritten) {
    Start();
    TViewFileForm* window = Open(kAmpersand);
    EXPECT_EQ(window->windowTitle(), "ODD&ONE.C");
    // The menu shows the '&' itself rather than underlining the letter after it.
    EXPECT_EQ(MainForm->File11->iconText(), "ODD&ONE.C");
    EXPECT_FALSE(window->windowTitle().contains('/'));
}

// Opening does not look for a window that already shows the member. Two entries may thus carry the
// same caption, and only the slot tells which window each one stands for.
TEST_F(ViewSlotsTest, sameLineTwiceGivesTwoWindowsAndTwoEntries) {
    Start();
    TViewFileForm* first = Open(kTabs);
    TViewFileForm* second = Open(kTabs);
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(MainForm->ViewSlots[0], first);
    EXPECT_EQ(MainForm->ViewSlots[1], second);
    EXPECT_EQ(second->SlotItem, MainForm->File21);
    for (QAction* entry : {MainForm->File11, MainForm->File21}) {
        EXPECT_TRUE(entry->isVisible());
        EXPECT_EQ(entry->text(), "TABS.C");
    }
    EXPECT_FALSE(MainForm->File31->isVisible());
}

TEST_F(ViewSlotsTest, freedSlotZeroIsTakenBeforeSlotThree) {
    Start();
    TViewFileForm* first = Open(kLines);
    Open(kTabs);
    Open(kTabs);
    // Slots 0, 1 and 2 are taken at this point. close() empties slot 0 before it returns, so the
    // checks below need no event processing.
    first->close();
    EXPECT_EQ(MainForm->ViewSlots[0], nullptr);
    EXPECT_FALSE(MainForm->File11->isVisible());

    // The lowest free slot wins: with 1 and 2 taken and 0 and 3 free, the window goes to slot 0
    // and the entry of slot 3 stays hidden.
    TViewFileForm* next = Open(kMerge);
    EXPECT_EQ(MainForm->ViewSlots[0], next);
    EXPECT_EQ(next->SlotItem, MainForm->File11);
    EXPECT_TRUE(MainForm->File11->isVisible());
    EXPECT_EQ(MainForm->File11->text(), "MERGE.C");
    EXPECT_EQ(MainForm->ViewSlots[3], nullptr);
    EXPECT_FALSE(MainForm->File41->isVisible());
}

TEST_F(ViewSlotsTest, closingGivesTheSlotBackAndDestroysTheWindowNothingCanShowAgain) {
    Start();
    // QPointer turns null when the window is destroyed, which lets the test tell "closed but still
    // there" from "gone" without touching freed memory.
    QPointer<TViewFileForm> window = Open(kLines);
    window->close();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isHidden());
    // Nothing can show it again: its lines are given back at once, the window with them.
    EXPECT_EQ(RowCount(window), 0);
    EXPECT_EQ(MainForm->ViewSlots[0], nullptr);
    EXPECT_FALSE(MainForm->File11->isVisible());
    // Destruction is only posted by the close, so the window object outlives close() until this
    // event is delivered. ViewFileForm must be null after that, not left pointing at the destroyed
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ViewFileForm, nullptr);
}

// The slots end with the main window; a view window lives on with the application, and its
// later close must reach no slot.
TEST_F(ViewSlotsTest, aWindowClosedAfterTheMainWindowIsGoneTouchesNothingOfIt) {
    Start();
    QPointer<TViewFileForm> window = Open(kLines);
    ASSERT_EQ(MainForm->ViewSlots[0], window.data());
    // Ends the main window and its slots while the view window stays open. From here on the test
    // must not use MainForm.
    DestroyForms();
    window->close();
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(RowCount(window), 6);  // kept: no close reaction ran
    // With no close reaction, nothing has scheduled the window for deletion, so the test deletes
    // it itself. Otherwise it would stay among the top-level widgets that ViewWindows() counts in
    // later tests.
    delete window.data();
}

TEST_F(ViewSlotsTest, ctrlWClosesAViewWindowAsItsCloseButtonDoes) {
    Start();
    QPointer<TViewFileForm> window = Open(kLines);
    ASSERT_EQ(MainForm->ViewSlots[0], window.data());
    window->FileLines->setFocus();
    // The key goes to the list inside the window, where the focus is while reading, so the
    // shortcut has to work from the child widget and not just from the window itself.
    QTest::keyClick(window->FileLines, Qt::Key_W, Qt::ControlModifier);
    // Each round of the wait delivers pending deletions, because the window turns null only once
    // its DeferredDelete event has run.
    ASSERT_TRUE(tarnwick_test::WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
    EXPECT_EQ(MainForm->ViewSlots[0], nullptr);
    EXPECT_FALSE(MainForm->File11->isVisible());
}

TEST_F(ViewSlotsTest, aWindowOpenedFromTheFilesListKnowsItsPathAndMarksNothing) {
    Start();
    TViewFileForm* window = Open(kTabs);
    // The view keeps the full path although the title shows the name alone. No search led to this
    // window, so there is no pattern to mark, and the match line is -1 for "none".
    EXPECT_EQ(window->FileLines->memberPath(),
              QDir(collection_.path()).filePath("TABS.C").toStdString());
    EXPECT_EQ(window->FileLines->markPattern(), nullptr);
    EXPECT_EQ(window->FileLines->matchLine(), -1);
}

TEST_F(ViewSlotsTest, thirteenthWindowHasNoSlotAndClosingItChangesNothing) {
    Start();
    // Fills all twelve slots, with even turns opening LINES.TXT and odd turns TABS.C. The snapshot
    // taken next is the reference for both the open and the close of the extra window.
    for (int i = 0; i < 12; ++i) Open(i % 2 ? kTabs : kLines);
    const SlotState full = Slots();
    for (std::size_t n = 0; n < 12; ++n) ASSERT_TRUE(full.visible[n]) << "slot " << n;

    QPointer<TViewFileForm> thirteenth = Open(kMerge);
    EXPECT_TRUE(thirteenth->isVisible());
    EXPECT_EQ(thirteenth->windowTitle(), "MERGE.C");
    EXPECT_EQ(RowCount(thirteenth), 1);
    // A null SlotItem is how a window records that it has no entry. With all slots taken, opening
    // still succeeds and displaces none of the twelve.
    EXPECT_EQ(thirteenth->SlotItem, nullptr);
    EXPECT_EQ(Slots(), full);

    thirteenth->close();
    EXPECT_EQ(Slots(), full);
    // Without a slot nothing could show it again either.
    EXPECT_EQ(RowCount(thirteenth), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(thirteenth.isNull());
}

TEST_F(ViewSlotsTest, windowsOpenedAndClosedManyTimesLeaveNothingBehind) {
    Start();
    // The baseline is taken after Start() and before the first open, so windows that earlier tests
    // left behind cancel out in the final count.
    const int windowsBefore = ViewWindows();
    // Up to 200 windows, as many opens and closes of a member; one stays open.
    for (int i = 0; i < 200; ++i) {
        TViewFileForm* window = Open(i % 2 ? kTabs : kMerge);
        window->FileLines->selectAllLines();
        // Gives the window marks and a selection, then paints it at once instead of leaving the
        // update to a later event. The close thus has all of that state to release, not just the
        // lines.
        window->FileLines->showMatch(tarnwick::SearchPattern::FromTypedText("a", {}), 0);
        window->FileLines->viewport()->repaint();
        ASSERT_NE(window->FileLines->checkpoints(), nullptr);
        // No events are processed between this close and the checks below, so the window object
        // still exists and may be read. Its deletion comes later.
        window->close();
        // Closed, it holds no lines, marks, colouring or selection even before it goes.
        const FileLinesView* lines = window->FileLines;
        EXPECT_EQ(lines->lines().bufferSize(), 0u);
        EXPECT_EQ(lines->count(), 0);
        EXPECT_EQ(lines->checkpoints(), nullptr);
        EXPECT_EQ(lines->markPattern(), nullptr);
        EXPECT_TRUE(lines->selectionModel()->selection().isEmpty());
    }
    TViewFileForm* open = Open(kTabs);
    EXPECT_EQ(ViewWindows(), windowsBefore + 1);
    EXPECT_GT(open->FileLines->lines().bufferSize(), 0u);
}

TEST_F(ViewSlotsTest, secondCloseOfAWindowChangesNoSlot) {
    Start();
    // Find text's own window, the one window that may be closed twice: it stays when closed.
    TViewFileForm* first = Open(kLines);
    // Must be set before the close: being FindView is what keeps this window from being destroyed,
    // and the test goes on using the plain pointer afterwards.
    MainForm->FindText.FindView = first;
    first->close();
    TViewFileForm* second = Open(kMerge);
    // The precondition of the whole test: slot 0, which the first window gave up, now belongs to
    // the second. A close reaction that cleared the slot by its old entry would hit the wrong
    // window.
    ASSERT_EQ(MainForm->ViewSlots[0], second);
    const SlotState before = Slots();

    // As Find text does with its own window after the user has closed it.
    first->close();
    EXPECT_EQ(Slots(), before);
    // Qt sends no second close event to a hidden window; the close reaction itself must also
    // leave alone the slot that its old entry now serves.
    first->FormClose();
    EXPECT_EQ(Slots(), before);
    EXPECT_TRUE(MainForm->File11->isVisible());
    EXPECT_EQ(MainForm->File11->text(), "MERGE.C");
    // FindView was set by hand above, so it is cleared by hand before the fixture takes the
    // program down.
    MainForm->FindText.FindView = nullptr;
}

// F5 belongs to slot 4, the fifth one. Three open windows fill slots 0 to 2, so the key finds
// nothing to bring back and must leave focus, slots and window state as they are.
TEST_F(ViewSlotsTest, emptySlotKeyDoesNothing) {
    Start();
    Open(kLines);
    Open(kTabs);
    TViewFileForm* focused = Open(kMerge);
    const SlotState before = Slots();
    PressIn(focused, Qt::Key_F5);
    EXPECT_EQ(QApplication::activeWindow(), focused);
    EXPECT_EQ(Slots(), before);
    EXPECT_FALSE(focused->isMinimized());
}

// Who has the focus when F5 is pressed.
enum class FocusIn { MainWindow, ViewWindow, Notes };

// A scoped enum does not convert to a number by itself, hence the cast. Failure messages show 0, 1
// or 2 in the order of the declaration.
void PrintTo(FocusIn focus, std::ostream* out) {
    *out << static_cast<int>(focus);
}

// Runs the same test once for each place the focus can be, since the slot keys have to work from
// every one of these windows.
class BringBackTest : public ViewSlotsTest, public testing::WithParamInterface<FocusIn> {};

TEST_P(BringBackTest, slotKeyRestoresAMinimisedWindowAndFocusesIt) {
    Start();
    // Four windows take slots 0 to 3, which puts the next one in slot 4, the slot that F5 serves.
    for (int i = 0; i < 4; ++i) Open(kLines);
    TViewFileForm* fifth = Open(kTabs);
    ASSERT_EQ(MainForm->ViewSlots[4], fifth);
    fifth->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(fifth->isMinimized());

    // The main window is the default and the other two values override it. The notes window has to
    // be opened first, because PressIn() needs a window it can activate.
    QWidget* focused = MainForm;
    if (GetParam() == FocusIn::ViewWindow) focused = MainForm->ViewSlots[1];
    if (GetParam() == FocusIn::Notes) {
        MainForm->Notes1Click();
        focused = NotesForm;
    }
    PressIn(focused, Qt::Key_F5);

    EXPECT_FALSE(fifth->isMinimized());
    EXPECT_TRUE(fifth->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(fifth));
    // Being active is not enough: the focus has to land on the lines, so that the keyboard scrolls
    // them straight away.
    EXPECT_EQ(QApplication::focusWidget(), fifth->FileLines);
}

INSTANTIATE_TEST_SUITE_P(ViewSlots, BringBackTest,
                         testing::Values(FocusIn::MainWindow, FocusIn::ViewWindow, FocusIn::Notes),
                         [](const testing::TestParamInfo<FocusIn>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores. The return after the switch
                             // gives the function a result on every path.
                             switch (info.param) {
                                 case FocusIn::MainWindow:
                                     return std::string("MainWindow");
                                 case FocusIn::ViewWindow:
                                     return std::string("ViewWindow");
                                 case FocusIn::Notes:
                                     return std::string("Notes");
                             }
                             return std::string();
                         });

// Bringing a window back must undo only a minimised state. Showing it as a normal window in every
// case would pass BringBackTest but shrink the maximised window here.
TEST_F(ViewSlotsTest, slotEntryBringsBackItsWindowAndAMaximisedOneStaysMaximised) {
    Start();
    TViewFileForm* first = Open(kLines);
    first->showMaximized();
    Open(kTabs);
    MainForm->File11->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_TRUE(first->isMaximized());
}

// Sends a real key event to the list, whereas Open() calls the handler directly. This covers the
// connection from the key to the handler.
TEST_F(ViewSlotsTest, enterOpensTheSelectedLine) {
    Start();
    ActivateMainForm();
    FilesForm->FileList->setItemIndex(kTabs);
    FilesForm->FileList->setFocus();
    QTest::keyClick(FilesForm->FileList, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->windowTitle(), "TABS.C");
    EXPECT_EQ(RowCount(ViewFileForm), 4);
}

TEST_F(ViewSlotsTest, doubleClickOpensTheClickedLine) {
    Start();
    ActivateMainForm();
    CatalogueList* list = FilesForm->FileList;
    ASSERT_EQ(list->itemIndex(), 0);
    const QRect row = list->visualRect(list->model()->index(kMerge, 0));
    // visualRect() is in viewport coordinates, so the click has to go to the viewport rather than
    // to the list itself.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QApplication::processEvents();
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->windowTitle(), "MERGE.C");
    EXPECT_EQ(MainForm->File11->text(), "MERGE.C");
}

TEST_F(ViewSlotsTest, missingMemberShowsErrorLoadingFileAndOpensNothing) {
    Start();
    Open(kLines);
    TViewFileForm* last = ViewFileForm;
    const SlotState before = Slots();
    // The answerer has to exist before the open, because the box comes up during that call and
    // something must answer it.
    tarnwick_test::ModalAnswerer answerer;
    Open(kMissing);
    EXPECT_EQ(answerer.answered(), QStringList{"LoadErrorBox"});
    EXPECT_EQ(ViewFileForm, last);
    EXPECT_EQ(Slots(), before);
}

// The box keeps its texts and names the member's full path on a line of its own below them.
TEST_F(ViewSlotsTest, missingMemberBoxNamesTheFullPathBelowItsTexts) {
    Start();
    tarnwick_test::ModalAnswerer answerer;
    QStringList shown;
    // Runs while the box is on screen, the only time isVisible() can tell a shown label from a
    // hidden one. The callback also has to press the button, or the box would stay open.
    answerer.answerNextWith([&shown](QWidget* modal) {
        for (const char* name : {"Label1", "Label2", "Label3", "PathLabel", "ReasonLabel"}) {
            const QLabel* label = modal->findChild<QLabel*>(QLatin1String(name));
            shown << (label->isVisible() ? label->text() : QStringLiteral("(hidden)"));
        }
        tarnwick_test::PressDefaultButton(modal);
    });
    Open(kMissing);
    QTRY_COMPARE(answerer.answered(), QStringList{"LoadErrorBox"});
    EXPECT_EQ(shown, (QStringList{"Error loading file",
                                  "Please verify that the file you wish to load is located",
                                  "in the same directory as the index file and try again.",
                                  collection_.file("MISSING.C"),
                                  // A file that is not there needs no reason below its path.
                                  "(hidden)"}));
    // The path's line stands below the two texts.
    EXPECT_GT(LoadErrorBox->PathLabel->geometry().top(), LoadErrorBox->Label3->geometry().bottom());
}

// A member that passes the readability test but cannot be read as a file.
struct UnreadableMember {
    const char* name;
    // Puts something at the member's path that is not a regular file. A plain function pointer is
    // enough because the lambdas below capture nothing.
    void (*make)(const QString& path);
    // A part of the expected message, looked for with contains(), not the whole text.
    const char* reason;
};

void PrintTo(const UnreadableMember& member, std::ostream* out) {
    *out << member.name;
}

class UnreadableMemberTest : public ViewSlotsTest,
                             public testing::WithParamInterface<UnreadableMember> {};

TEST_P(UnreadableMemberTest, reportsTheReasonAndLeavesNoWindowAndNoSlot) {
    const QString path = collection_.file("MERGE.C");
    // SetUp() has already put a good MERGE.C there. It has to go before make() can create
    // something else under that name, and both steps come before the program starts.
    QFile::remove(path);
    GetParam().make(path);
    Start();
    tarnwick_test::ModalAnswerer answerer;
    QString report;
    // Starts as true, so the check at the end also fails if the callback never ran.
    bool windowShown = true;
    answerer.answerNextWith([&report, &windowShown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) report = box->text();
        // No empty window stands behind the report.
        windowShown = ViewFileForm && ViewFileForm->isVisible();
        tarnwick_test::PressDefaultButton(modal);
    });

    const SlotState before = Slots();
    const int windowsBefore = ViewWindows();
    for (int attempt = 0; attempt < 2; ++attempt) {
        Open(kMerge);  // a FIFO must not block here
        EXPECT_TRUE(report.contains(path)) << report.toStdString();
        EXPECT_TRUE(report.contains(GetParam().reason)) << report.toStdString();
        // A callback serves one box only, so the next attempt needs a new one. windowShown is
        // therefore judged on the first attempt alone.
        answerer.answerNextWith([&report](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) report = box->text();
            tarnwick_test::PressDefaultButton(modal);
        });
    }
    EXPECT_EQ(answerer.answered(), (QStringList{"ErrorReport", "ErrorReport"}));
    EXPECT_FALSE(windowShown);
    // No empty window stays, one more each attempt; no slot is taken.
    EXPECT_EQ(ViewFileForm, nullptr);
    // Two failed attempts must leave the count where it was; a window kept after each failure
    // would make it grow by two.
    EXPECT_EQ(ViewWindows(), windowsBefore);
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(before.windows, (std::array<TViewFileForm*, 12>{}));
}

// Opening a FIFO for reading normally waits for a writer, and the device is reached through a
// symbolic link, so each case needs to be recognised by the kind of file behind the path.
INSTANTIATE_TEST_SUITE_P(
    ViewSlots, UnreadableMemberTest,
    testing::Values(
        UnreadableMember{"Directory", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
                         "directory"},
        UnreadableMember{"Fifo",
                         [](const QString& p) { ASSERT_EQ(::mkfifo(qPrintable(p), 0600), 0); },
                         "not a regular file"},
        UnreadableMember{"Device",
                         [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/null", p)); },
                         "not a regular file"}),
    [](const testing::TestParamInfo<UnreadableMember>& info) {
        return std::string(info.param.name);
    });

}  // namespace
