/*
 * Drives the Sections, Groups and Files lists by mouse, keyboard and direct calls, and checks
 * which line is selected, which line stands at the top and which signals come out. One fixture
 * starts the program on a generated index with more lines than the windows hold, the other on a
 * ready-made index. A choice travels downwards, from section to group to file, so the expected
 * rows follow from the generated counts. Within a test, later checks build on the selection and
 * the signal counts left by earlier steps, so the order of the input matters.
 */
#include <QAction>
#include <QSignalSpy>

#include "tests/ui/support/ui_test_support.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"

namespace {

// An index of `sections` sections, each with one group of `filesPerGroup` files, so that the
// lists are longer than their windows.
QByteArray LongIndex(int sections, int filesPerGroup) {
    QByteArray text = "| +++ Long +++\n| ~~~ Many lines ~~~\n|NOTES: none\n\n";
    for (int s = 0; s < sections; ++s) {
        text += "***\n*  Section " + QByteArray::number(s) + "\n***\n";
        text += "=== Group " + QByteArray::number(s) + " ===\n===\n";
        // File numbers restart in each section and are padded to two digits, so section 21 begins
        // with F21_00.C.
        for (int f = 0; f < filesPerGroup; ++f)
            text += "  F" + QByteArray::number(s) + "_" +
                    QByteArray::number(f).rightJustified(2, '0') + ".C    file " +
                    QByteArray::number(f) + "\n";
    }
    return text;
}

// With one group to a section and 30 files to a group, section s, group s and file row 30 * s
// belong together, in lists of 40, 40 and 1200 lines.
class Scrolling : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Written before the program starts, since the lists are filled from it.
        collection_.write("Pellicor.ndx", LongIndex(40, 30));
        StartOnCollection();
    }
};

TEST_F(Scrolling, sectionChoiceBringsTheChosenGroupAndFileToTheTop) {
    CatalogueList* sections = SectionsForm->SectionList;
    sections->setFocus();
    // Scrolls row 21 into the viewport first; the click below is aimed at that row's rectangle and
    // would miss a line lying outside it.
    sections->setTopIndex(20);
    const QRect line = sections->visualRect(sections->model()->index(21, 0));
    QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, line.center());

    EXPECT_EQ(GroupsForm->GroupList->itemIndex(), 21);
    EXPECT_EQ(GroupsForm->GroupList->topIndex(), 21);
    // Group 21 begins after 21 groups of 30 files, at row 630.
    EXPECT_EQ(FilesForm->FileList->itemIndex(), 21 * 30);
    EXPECT_EQ(FilesForm->FileList->topIndex(), 21 * 30);
}

TEST_F(Scrolling, groupChoiceBringsTheFileToTheTopEvenWhenItWasVisibleAlready) {
    CatalogueList* files = FilesForm->FileList;
    CatalogueList* groups = GroupsForm->GroupList;
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                      groups->visualRect(groups->model()->index(1, 0)).center());
    EXPECT_EQ(files->itemIndex(), 30);
    EXPECT_EQ(files->topIndex(), 30);
}

// The last of the 1200 files, row 1199, is selected but cannot stand at the top, because the list
// scrolls no further than a full last page.
TEST_F(Scrolling, topIndexStopsWhereTheLastLinesFillTheList) {
    CatalogueList* files = FilesForm->FileList;
    files->selectAndBringToTop(files->count() - 1);
    EXPECT_EQ(files->itemIndex(), files->count() - 1);
    EXPECT_GT(files->topIndex(), 0);
    EXPECT_LT(files->topIndex(), files->count() - 1);
}

TEST_F(Scrolling, atTheEndOfTheListTheTopAndTheLastLineBothShowWhole) {
    CatalogueList* files = FilesForm->FileList;
    // Grows the form one pixel at a time through one whole line height, so that heights which are
    // not a multiple of the line height are met as well.
    for (int height = 200; height < 200 + files->lineHeight(); ++height) {
        FilesForm->resize(320, height);
        QApplication::processEvents();
        files->selectAndBringToTop(files->count() - 1);
        const QRect top = files->visualRect(files->model()->index(files->topIndex(), 0));
        const QRect last = files->visualRect(files->model()->index(files->count() - 1, 0));
        EXPECT_EQ(top.top(), 0) << height;
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. Together with the
        // check on the top line, this means the lines shown fill the viewport exactly, with none
        // cut at either edge.
        EXPECT_EQ(last.bottom() + 1, files->viewport()->height()) << height;
    }
}

// count() is one past the last row; it and a negative index both end as -1, the value for no
// selection, rather than being moved to the nearest line.
TEST_F(Scrolling, anIndexPastTheEndSelectsNoLine) {
    CatalogueList* files = FilesForm->FileList;
    files->selectAndBringToTop(files->count());
    EXPECT_EQ(files->itemIndex(), -1);
    files->setItemIndex(-5);
    EXPECT_EQ(files->itemIndex(), -1);
}

class ListEvents : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection("ui/navigation.ndx");
    }
};

TEST_F(ListEvents, clickIsRaisedByTheUserOnlyAndForEveryClickOnALine) {
    CatalogueList* files = FilesForm->FileList;
    QSignalSpy clicks(files, &CatalogueList::Click);
    files->setItemIndex(2);
    files->selectAndBringToTop(3);
    EXPECT_EQ(clicks.count(), 0);

    const QPoint line1 = files->visualRect(files->model()->index(1, 0)).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, line1);
    // The second click changes no selection and is still counted: Click follows the user's action,
    // not a change of line.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, line1);
    EXPECT_EQ(clicks.count(), 2);
    QTest::mouseClick(files->viewport(), Qt::RightButton, {},
                      files->visualRect(files->model()->index(3, 0)).center());
    // The right button neither selects row 3 nor raises Click.
    EXPECT_EQ(files->itemIndex(), 1);
    EXPECT_EQ(clicks.count(), 2);

    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyClick(files, Qt::Key_End);
    QTest::keyClick(files, Qt::Key_Down);  // already on the last line
    // Down and End each moved the selection and added one; the last Down had nowhere to go and
    // added none.
    EXPECT_EQ(clicks.count(), 4);
}

TEST_F(ListEvents, doubleClickAndEnterOpenTheLineThatIsSelected) {
    // Gives row 2 a file that can be opened, so the double click succeeds without a box.
    collection_.write("A3.C", "int a3;\n");
    tarnwick_test::ModalAnswerer answerer;
    CatalogueList* files = FilesForm->FileList;
    QSignalSpy doubleClicks(files, &CatalogueList::DblClick);
    QSignalSpy keys(files, &CatalogueList::KeyPress);
    const QPoint line2 = files->visualRect(files->model()->index(2, 0)).center();
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, line2);
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(files->itemIndex(), 2);
    ASSERT_NE(MainForm->ViewSlots[0], nullptr);
    EXPECT_EQ(MainForm->File11->text(), "A3.C");
    EXPECT_TRUE(answerer.answered().isEmpty());

    // A1.C is not in the collection: Enter on its line reports it.
    files->activateWindow();
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Home);
    QTest::keyClick(files, Qt::Key_Return);
    QTest::keyClick(files, Qt::Key_Enter);
    QTest::keyClick(files, Qt::Key_A);
    // Four keys were pressed but three are reported: Home only moves the selection. Return and
    // Enter both arrive as 13, and A as its character.
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys[0][0].toInt(), 13);
    EXPECT_EQ(keys[1][0].toInt(), 13);
    EXPECT_EQ(keys[2][0].toInt(), 'a');
    // One box each for Return and Enter; the letter opens nothing. The failed opens leave the
    // second view slot free.
    EXPECT_EQ(answerer.answered(), (QStringList{"LoadErrorBox", "LoadErrorBox"}));
    EXPECT_EQ(MainForm->ViewSlots[1], nullptr);
}

TEST_F(ListEvents, emptyListsIgnoreClicksDoubleClicksAndEnter) {
    tarnwick_test::Collection empty;
    // The group line has no title and no file lines follow, which leaves one section, no groups
    // and no files.
    empty.write("empty.ndx", "| +++ x\n| ~~~ y\n|NOTES:\n\n***\n*  S\n***\n===\n===\n");
    LoadIndex(empty.file("empty.ndx").toStdString());
    ASSERT_EQ(FilesForm->FileList->count(), 0);
    ASSERT_EQ(GroupsForm->GroupList->count(), 0);
    ASSERT_EQ(SectionsForm->SectionList->count(), 1);

    tarnwick_test::ModalAnswerer answerer;
    CatalogueList* files = FilesForm->FileList;
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Return);
    // Called directly, the handlers run with no line selected whether or not the list would have
    // raised its signal.
    FilesForm->FileListDblClick();
    FilesForm->FileListKeyPress(13);
    QTest::mouseClick(GroupsForm->GroupList->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    GroupsForm->GroupListClick();
    // The one section has FirstGroup 0 == GroupCount: nothing to select below it.
    QTest::mouseClick(
        SectionsForm->SectionList->viewport(), Qt::LeftButton, {},
        SectionsForm->SectionList->visualRect(SectionsForm->SectionList->model()->index(0, 0))
            .center());
    EXPECT_EQ(GroupsForm->GroupList->itemIndex(), -1);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), -1);
    EXPECT_TRUE(answerer.answered().isEmpty());
}

}  // namespace
