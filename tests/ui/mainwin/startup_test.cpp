/*
 * Starts the program on a collection directory prepared by each test and checks the state it comes
 * up in, read from the global window pointers and ProgramIndex. The cases are no index, a valid
 * Pellicor.ndx and a truncated one. Whatever a start needs must be in place before StartIn: the
 * index file in the collection, and a ModalAnswerer where boxes are to be answered or counted.
 * Windows are looked at only after that call, since it is what creates them.
 */
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/catalogue/member_path.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/common/about.h"
#include "ui/common/finderr.h"
#include "ui/common/loaderr.h"
#include "ui/common/locerr.h"
#include "ui/common/ndxerror.h"
#include "ui/common/program_index.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"

namespace {

using tarnwick_test::Collection;
using tarnwick_test::ModalAnswerer;

class StartUp : public tarnwick_test::ProgramTest {};

TEST_F(StartUp, createsTheTenWindowsInTheirPointersWithOnlyTheFrameAndItsChildrenVisible) {
    Collection collection;
    StartIn(collection.path());

    // Built after StartIn because the list copies the pointers' values, and the windows must exist
    // by then.
    const QList<QPair<QWidget*, QString>> windows = {
        {MainForm, "MainForm"},         {AboutBox, "AboutBox"},
        {BadIndexBox, "BadIndexBox"},   {FilesForm, "FilesForm"},
        {GroupsForm, "GroupsForm"},     {SectionsForm, "SectionsForm"},
        {NotesForm, "NotesForm"},       {LocateErrorBox, "LocateErrorBox"},
        {LoadErrorBox, "LoadErrorBox"}, {FindErrorBox, "FindErrorBox"},
    };
    for (const auto& [window, name] : windows) {
        // ASSERT rather than EXPECT: the next checks dereference the pointer.
        ASSERT_NE(window, nullptr) << qPrintable(name);
        EXPECT_EQ(window->objectName(), name);
        // The suffix "sForm" picks out FilesForm, GroupsForm and SectionsForm. NotesForm ends the
        // same way but starts hidden, so it is excluded by name.
        const bool shown = name == "MainForm" || (name.endsWith("sForm") && name != "NotesForm");
        EXPECT_EQ(window->isVisible(), shown) << qPrintable(name);
    }
    EXPECT_EQ(MainForm->windowTitle(), "Tarnwick for Windows");
    EXPECT_EQ(QApplication::applicationName(), "Tarnwick for Windows");
    // Three, not four: Notes is a top-level window without a parent, not a child of the MDI area.
    EXPECT_EQ(MainForm->MdiArea->subWindowList().size(), 3);
    EXPECT_EQ(NotesForm->parentWidget(), nullptr);
    EXPECT_FALSE(NotesForm->windowIcon().isNull());
}

// The test above looks at each window by itself and would pass with any order of creation;
// comparing the whole list makes a swapped pair fail.
TEST_F(StartUp, createsTheTenWindowsInTheirFixedOrder) {
    CreateFormsIn(collection_.path());
    EXPECT_EQ(createdInOrder_, (QStringList{"MainForm", "AboutBox", "BadIndexBox", "FilesForm",
                                            "GroupsForm", "SectionsForm", "NotesForm",
                                            "LocateErrorBox", "LoadErrorBox", "FindErrorBox"}));
}

TEST_F(StartUp, withoutAnIndexShowsEmptyTiledListsAndNoBox) {
    Collection collection;
    ModalAnswerer answerer;
    StartIn(collection.path());

    EXPECT_TRUE(answerer.answered().isEmpty());
    for (CatalogueList* list : {SectionsForm->SectionList, GroupsForm->GroupList,
                                FilesForm->FileList, NotesForm->NoteList}) {
        EXPECT_EQ(list->count(), 0);
        // -1 stands for no selected line; 0 would be the first one.
        EXPECT_EQ(list->itemIndex(), -1);
    }
    EXPECT_EQ(tarnwick_test::ChildrenTopDown(),
              (QList<QMdiSubWindow*>{SectionsForm, GroupsForm, FilesForm}));
    EXPECT_EQ(MainForm->MdiArea->activeSubWindow(), SectionsForm);
    EXPECT_TRUE(ProgramIndex.IndexPath.empty());
}

TEST_F(StartUp, resetsTheViewerState) {
    Collection collection;
    StartIn(collection.path());

    EXPECT_TRUE(MainForm->Tiled);
    EXPECT_FALSE(MainForm->Cascaded);
    // Every view slot has to be empty, not just the first, as no file has been opened yet.
    for (TViewFileForm* slot : MainForm->ViewSlots.windows()) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_TRUE(MainForm->FindText.FindLines.empty());
    EXPECT_EQ(MainForm->FindText.FindTop, -1);
    EXPECT_EQ(MainForm->FindText.FindLeft, -1);
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
    EXPECT_EQ(MainForm->FileCount, 0);
    EXPECT_EQ(MainForm->SectionCount, 0);
    EXPECT_EQ(MainForm->GroupCount, 0);
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
}

TEST_F(StartUp, withAValidDefaultIndexFillsTheListsAndSelectsTheirFirstLines) {
    Collection collection;
    // The fixture is stored under the default name, the one that start-up loads unasked.
    collection.add("ui/navigation.ndx", "Pellicor.ndx");
    ModalAnswerer answerer;
    StartIn(collection.path());

    EXPECT_TRUE(answerer.answered().isEmpty());
    EXPECT_EQ(SectionsForm->SectionList->count(), 4);
    EXPECT_EQ(GroupsForm->GroupList->count(), 4);
    EXPECT_EQ(FilesForm->FileList->count(), 4);
    EXPECT_EQ(NotesForm->NoteList->count(), 5);
    EXPECT_EQ(SectionsForm->SectionList->itemIndex(), 0);
    EXPECT_EQ(GroupsForm->GroupList->itemIndex(), 0);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), 0);
    // Unlike the other three lists, Notes is filled without selecting a line.
    EXPECT_EQ(NotesForm->NoteList->itemIndex(), -1);
    EXPECT_FALSE(NotesForm->isVisible());
    EXPECT_EQ(MainForm->SectionCount, 4);
    EXPECT_EQ(MainForm->GroupCount, 4);
    EXPECT_EQ(MainForm->FileCount, 4);
    // One entry per section: the first group at or after it. Section 1 has no group and so shares
    // 2 with section 2; the last entry, 4, equals the group count and means there is none.
    // FirstFile works the same way from groups to files.
    EXPECT_EQ(SectionsForm->FirstGroup, (std::vector<std::int32_t>{0, 2, 2, 4}));
    EXPECT_EQ(GroupsForm->FirstFile, (std::vector<std::int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(QString::fromStdString(ProgramIndex.IndexPath),
              QDir(collection.path()).absoluteFilePath("Pellicor.ndx"));
    EXPECT_EQ(ProgramIndex.MemberName(), "Pellicor.ndx");
}

TEST_F(StartUp, withAnInvalidDefaultIndexShowsTheBadIndexBoxOnceAndLeavesTheListsEmpty) {
    Collection collection;
    collection.add("ui/truncated.ndx", "Pellicor.ndx");
    // Has to exist before StartIn, since the box comes up during that call and waits for an
    // answer.
    ModalAnswerer answerer;
    StartIn(collection.path());

    // Comparing with a one-element list also proves that the box came only once.
    EXPECT_EQ(answerer.answered(), QStringList{"BadIndexBox"});
    EXPECT_EQ(answerer.captions(), QStringList{"Load Error"});
    for (CatalogueList* list : {SectionsForm->SectionList, GroupsForm->GroupList,
                                FilesForm->FileList, NotesForm->NoteList})
        EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(MainForm->FileCount, 0);
    // The path is set only by a load that succeeds; a rejected index leaves it as empty as a start
    // without one.
    EXPECT_TRUE(ProgramIndex.IndexPath.empty());
    // The frame and its children were already on the screen behind the box.
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_TRUE(MainForm->Tiled);
}

}  // namespace
