/*
 * Drives the Sections, Groups and Files lists with real clicks and keys and checks how a selection
 * in one moves the others. Control runs one way: a section selects its first group through
 * FirstGroup, and that group its first file through FirstFile; nothing flows back up. Most checks
 * compare the three selected lines at once, so that a list which moved when it should not have is
 * caught too. Further tests cover the Notes window, the height and painting of the lists, and the
 * decoding of their lines.
 */
#include <QMdiArea>

#include "tests/ui/support/ui_test_support.h"
#include "ui/mainwin/load_index.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"

namespace {

// The navigation fixture: sections Alpha, Beta (only a deleted group), Gamma, Delta (no groups);
// FirstGroup 0 2 2 4 over four groups, FirstFile 0 2 3 4 over four Files lines.
class Navigation : public tarnwick_test::ProgramTest {
protected:
    // Each test begins with the first line selected in all three lists, {0, 0, 0}; several
    // expectations below count on that.
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection("ui/navigation.ndx");
    }
    static CatalogueList* sections() { return SectionsForm->SectionList; }
    static CatalogueList* groups() { return GroupsForm->GroupList; }
    static CatalogueList* files() { return FilesForm->FileList; }

    // A click of the user's on line n.
    static void click(CatalogueList* list, int n) {
        // visualRect gives viewport coordinates, so the click must be sent to the viewport and not
        // to the list itself.
        const QRect line = list->visualRect(list->model()->index(n, 0));
        ASSERT_TRUE(line.isValid()) << n;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    }
    // Always in the order Sections, Groups, Files, with -1 for a list without a selection.
    static QList<int> selections() {
        return {sections()->itemIndex(), groups()->itemIndex(), files()->itemIndex()};
    }
};

TEST_F(Navigation, sectionClickMovesGroupsAndFilesToItsFirstGroupAndFile) {
    struct Case {
        int section;
        QList<int> expected;  // Sections, Groups, Files
    };
    // Beta has no group of its own: Groups goes on to Gamma's first group.
    const Case cases[] = {{2, {2, 2, 3}}, {0, {0, 0, 0}}, {1, {1, 2, 3}}};
    // Section 2 leads to group FirstGroup[2] = 2 and on to file FirstFile[2] = 3. Section 1 gives
    // the same two lines, so it comes after section 0: straight after section 2 the lists would
    // already stand there and the case would prove nothing.
    for (const Case& c : cases) {
        click(sections(), c.section);
        EXPECT_EQ(selections(), c.expected) << c.section;
    }
}

// Section 0 is still the selected line when it is clicked, so the selection does not change. The
// lists must follow the click itself; a reaction to changes alone would leave them at {0, 2, 0}.
TEST_F(Navigation, clickingTheSelectedSectionAgainMovesTheListsBack) {
    click(groups(), 2);
    click(files(), 0);
    ASSERT_EQ(selections(), (QList<int>{0, 2, 0}));
    click(sections(), 0);
    EXPECT_EQ(selections(), (QList<int>{0, 0, 0}));
}

TEST_F(Navigation, arrowKeysInSectionsMoveGroupsAndFilesAtEveryStep) {
    sections()->setFocus();
    QTest::keyClick(sections(), Qt::Key_Down);
    EXPECT_EQ(selections(), (QList<int>{1, 2, 3}));
    QTest::keyClick(sections(), Qt::Key_Up);
    EXPECT_EQ(selections(), (QList<int>{0, 0, 0}));
    // Only Sections is checked at its last line; what the other lists do there has its own test
    // below.
    QTest::keyClick(sections(), Qt::Key_End);
    EXPECT_EQ(sections()->itemIndex(), 3);
    QTest::keyClick(sections(), Qt::Key_Home);
    EXPECT_EQ(selections(), (QList<int>{0, 0, 0}));
    // Moving the other lists must not take the focus, or the next arrow key would go to the wrong
    // one.
    EXPECT_EQ(QApplication::focusWidget(), sections());
}

TEST_F(Navigation, typedLetterInGroupsMovesFiles) {
    groups()->setFocus();
    QTest::keyClicks(groups(), "G");
    EXPECT_EQ(groups()->itemIndex(), 2);
    EXPECT_EQ(files()->itemIndex(), 3);
    EXPECT_EQ(sections()->itemIndex(), 0);
}

// FirstGroup[3] is 4, past the last of the groups 0 to 3, so nothing is selected in Groups and the
// chain stops before Files. File 2 is chosen first so that staying put differs from both the
// initial 0 and a cleared -1.
TEST_F(Navigation, lastSectionWithoutGroupsLeavesNoGroupSelectedAndFilesWhereTheyWere) {
    click(files(), 2);
    click(sections(), 3);
    EXPECT_EQ(selections(), (QList<int>{3, -1, 2}));
}

TEST_F(Navigation, groupClickMovesFilesAndLeavesSectionsAlone) {
    click(groups(), 2);
    EXPECT_EQ(selections(), (QList<int>{0, 2, 3}));
    click(groups(), 1);
    EXPECT_EQ(selections(), (QList<int>{0, 1, 2}));
}

// FirstFile[3] is 4, equal to the number of files, so the selection is cleared. Compare the
// section without groups, which leaves Files untouched.
TEST_F(Navigation, lastGroupWithoutFilesLeavesNoFileSelected) {
    click(groups(), 3);
    EXPECT_EQ(selections(), (QList<int>{0, 3, -1}));
}

// File 1 lies in group 0, whose files are 0 and 1, yet Groups stays at 2: choosing a file never
// moves the lists above it.
TEST_F(Navigation, fileClickSelectsTheLineAndMovesNothingElse) {
    click(sections(), 2);
    click(files(), 1);
    EXPECT_EQ(selections(), (QList<int>{2, 2, 1}));
}

// setItemIndex does not set off the chain. Had it done so, section 2 would have moved Files to 3
// and group 3 would then have cleared it; Files is still at 0.
TEST_F(Navigation, selectingByProgramMovesNoOtherList) {
    sections()->setItemIndex(2);
    groups()->setItemIndex(3);
    EXPECT_EQ(selections(), (QList<int>{2, 3, 0}));
}

TEST_F(Navigation, clickBelowTheLastLineKeepsTheSelection) {
    click(sections(), 2);
    const QPoint below(5, sections()->viewport()->height() - 3);
    // Makes sure the window is tall enough for the point to lie below the last line; otherwise the
    // click would simply select one.
    ASSERT_FALSE(sections()->indexAt(below).isValid());
    QTest::mouseClick(sections()->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(selections(), (QList<int>{2, 2, 3}));
    // In Qt's single selection mode a Ctrl+click on the selected line normally deselects it; here
    // the line must stay selected.
    QTest::mouseClick(sections()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      sections()->visualRect(sections()->model()->index(2, 0)).center());
    EXPECT_EQ(sections()->itemIndex(), 2);
}

TEST_F(Navigation, viewCommandsShowAndFocusTheirWindowAndChangeNoSelection) {
    click(sections(), 2);
    const QList<int> before = selections();
    // Each command aims at a window that is not active at that moment. Sections, clicked just
    // before, comes last so that it too has to be brought back.
    const QList<std::tuple<QAction*, QMdiSubWindow*, QWidget*>> commands = {
        {MainForm->Files1, FilesForm, files()},
        {MainForm->Groups1, GroupsForm, groups()},
        {MainForm->Sections1, SectionsForm, sections()},
    };
    for (const auto& [command, window, list] : commands) {
        command->trigger();
        EXPECT_EQ(MainForm->MdiArea->activeSubWindow(), window);
        EXPECT_EQ(QApplication::focusWidget(), list);
    }
    EXPECT_EQ(selections(), before);
}

TEST_F(Navigation, notesCommandShowsTheNotesWhichTheNextLoadHidesAgain) {
    EXPECT_FALSE(NotesForm->isVisible());
    MainForm->Notes1->trigger();
    // Activation arrives through the event loop, and focusWidget() reports the list only once its
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(NotesForm));
    EXPECT_TRUE(NotesForm->isVisible());
    EXPECT_EQ(NotesForm->windowTitle(), "Notes");
    EXPECT_EQ(QApplication::focusWidget(), NotesForm->NoteList);
    EXPECT_EQ(NotesForm->NoteList->lines()[3], "NOTES: First note line.");

    collection_.add("ui/other.ndx", "other.ndx");
    // The load replaces the notes as well as hiding the window, which the different text at the
    // same line shows below.
    LoadIndex(collection_.file("other.ndx").toStdString());
    EXPECT_FALSE(NotesForm->isVisible());
    MainForm->Notes1->trigger();
    EXPECT_TRUE(NotesForm->isVisible());
    EXPECT_EQ(NotesForm->NoteList->lines()[3], "NOTES: Only note.");
}

TEST_F(Navigation, closingNotesHidesItAndTheCommandShowsItWhereItWas) {
    MainForm->Notes1Click();
    // A place where the whole window lies on the screen (one past an edge is moved onto it).
    NotesForm->move(30, 25);
    // Read back rather than taken as (30, 25), so the comparison is with the place the window
    // really got.
    const QPoint place = NotesForm->pos();
    // close() only hides the window; the same object is shown again afterwards and so keeps its
    // place.
    EXPECT_TRUE(NotesForm->close());
    EXPECT_FALSE(NotesForm->isVisible());
    EXPECT_NE(NotesForm, nullptr);
    MainForm->Notes1Click();
    EXPECT_TRUE(NotesForm->isVisible());
    EXPECT_EQ(NotesForm->pos(), place);
}

TEST_F(Navigation, listsShowOneLineOfAFixedPitchFontPerRow) {
    for (CatalogueList* list : {sections(), groups(), files(), NotesForm->NoteList}) {
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_GE(list->lineHeight(), QFontMetrics(list->font()).height());
        if (list->count() > 0) {
            EXPECT_EQ(list->rowHeight(0), list->lineHeight());
            EXPECT_EQ(list->rowHeight(list->count() - 1), list->lineHeight());
        }
        EXPECT_EQ(list->model()->columnCount(), 1);
        // No column header stands above the first line.
        EXPECT_EQ(list->viewport()->geometry().top(), list->contentsRect().top());
        // QFontInfo describes the font actually in use, while QFont would only repeat what was
        // asked for.
        EXPECT_TRUE(QFontInfo(list->font()).fixedPitch()) << qPrintable(list->objectName());
    }
    // Leading and padding blanks are shown as they stand; with the fixed pitch they keep the
    // columns aligned.
    EXPECT_EQ(files()->model()->index(0, 0).data().toString(), "  A1.C        first of alpha one");
}

TEST_F(Navigation, sectionsGroupsAndFilesShowOnlyWholeLinesAndNotesIsNotCut) {
    MainForm->Notes1Click();
    const int line = files()->lineHeight();
    const QList<QWidget*> windows = {SectionsForm, GroupsForm, FilesForm, NotesForm};
    // As many heights as a line has pixels: every way of ending inside a line comes once.
    for (int height = 150; height < 150 + line; ++height) {
        for (QWidget* window : windows) window->resize(320, height);
        // Lets the new sizes reach the lists before they are measured.
        QApplication::processEvents();
        for (CatalogueList* list : {sections(), groups(), files()}) {
            // The part of a line left over at the bottom. With lines of 16 pixels, a contents
            // height of 150 gives a viewport of 144 and a cut of 6; a cut of 16 or more would mean
            // that a whole line was lost.
            const int cut = list->contentsRect().height() - list->viewport()->height();
            EXPECT_EQ(list->viewport()->height() % line, 0)
                << qPrintable(list->objectName()) << " at " << height;
            EXPECT_GE(cut, 0);
            EXPECT_LT(cut, line);
        }
        CatalogueList* notes = NotesForm->NoteList;
        EXPECT_EQ(notes->viewport()->height(), notes->contentsRect().height()) << height;
    }
}

TEST_F(Navigation, theStripBelowTheLastWholeLineKeepsTheListsBackground) {
    const auto cut = [] {
        return files()->contentsRect().height() - files()->viewport()->height();
    };
    // Looks for a height that leaves a strip of at least two pixels, so that its first and last
    // rows, both sampled below, are different ones.
    for (int height = 150; height < 150 + files()->lineHeight() && cut() < 2; ++height) {
        FilesForm->resize(320, height);
        QApplication::processEvents();
    }
    ASSERT_GE(cut(), 2);
    const QImage image = files()->grab().toImage();
    const QColor background = files()->palette().color(QPalette::Base);
    const int x = files()->width() / 3;
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row of the
    // strip.
    EXPECT_EQ(image.pixelColor(x, files()->viewport()->geometry().bottom() + 1), background);
    EXPECT_EQ(image.pixelColor(x, files()->contentsRect().bottom()), background);
}

// The encoding is chosen line by line, as one file mixes both. C3 A9 is valid UTF-8 for é, whereas
// E9 followed by a space is not and is read as Windows-1252. The bytes 93 and 94 tell that set
// from Latin-1, where they are control characters and not curly quotes.
TEST_F(Navigation, linesShowAsUtf8OrWindows1252AndKeepTheirBytes) {
    // A hex escape takes in every hex digit after it, so the character that follows one here must
    // not be 0-9 or a-f.
    collection_.write("bytes.ndx",
                      "| +++ Bytes\n| ~~~ x\n|NOTES:\n\n***\n*  Caf\xc3\xa9 (UTF-8)\n***\n"
                      "=== Caf\xe9 1252 ===\n===\n  NAIVE.C     na\xefve \x93quoted\x94\n");
    LoadIndex(collection_.file("bytes.ndx").toStdString());
    const auto shown = [](CatalogueList* list) {
        return list->model()->index(0, 0).data().toString();
    };
    // Sections and Groups show the bare title without its asterisk or equals signs; a file line
    // keeps its leading blanks.
    EXPECT_EQ(shown(sections()), QString::fromUtf8("Caf\u00e9 (UTF-8)"));
    EXPECT_EQ(shown(groups()), QString::fromUtf8("Caf\u00e9 1252"));
    EXPECT_EQ(shown(files()), QString::fromUtf8("  NAIVE.C     na\u00efve \u201cquoted\u201d"));
    // Decoding is for display only: lines() still returns the bytes as they were in the index.
    EXPECT_EQ(files()->lines()[0], "  NAIVE.C     na\xefve \x93quoted\x94");
}

}  // namespace
