/*
 * Drives the Load index command as a user would: OpenItem or OpenBtn opens the modal file dialog,
 * and an answer queued on a ModalAnswerer acts inside it. Answers have to be queued before the
 * command is triggered, because the dialog runs within that call. The fixture first moves the
 * selections, the Notes window and the search positions away from what a load sets. Cancelled and
 * refused loads are then checked by comparing a Snapshot from before with one from after, accepted
 * ones by looking at the forms, the counts in MainForm and ProgramIndex, which they all share.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QToolButton>

#include <QAction>
#include "tests/ui/support/ui_test_support.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"

namespace {

using tarnwick_test::ModalAnswerer;

// For a modal window of another kind this records a failure with the window's name and returns
// null.
QFileDialog* AsFileDialog(QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr) << qPrintable(tarnwick_test::WindowName(modal));
    return dialog;
}

ModalAnswerer::Answer Choose(const QString& path) {
    // The path is captured by value because the answer runs later, when the dialog opens, and the
    // caller's string may be a temporary that is gone by then.
    return [path](QWidget* modal) {
        if (QFileDialog* dialog = AsFileDialog(modal)) {
            // The dialog lists its directory on a thread of its own, and when the listing
            // arrives it writes the preselected name into the field again unless the field has
            // the focus of someone typing. A user sees the listing before typing; so does this.
            // The rows are inserted on this thread and the dialog reacts to them as they are,
            // so once the listing shows, the field is written for the last time.
            if (auto* model = dialog->findChild<QFileSystemModel*>()) {
                // Needs at least one row, so the directory must hold an entry that the dialog's
                // filter lets through; the fixture's .ndx files see to that.
                ASSERT_TRUE(tarnwick_test::WaitFor(
                    [model] { return model->rowCount(model->index(model->rootPath())) > 0; }));
            }
            // Typed into the name field, as the user does.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs, with its default suffix and
            // its check that the file exists.
            static_cast<QDialog*>(dialog)->accept();
        }
    };
}

ModalAnswerer::Answer Cancel() {
    return [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };
}

// Everything a load may change, to compare before and after.
struct Snapshot {
    // In the order Sections, Groups, Files, Notes, as are the selections.
    QList<int> counts;
    QList<int> selections;
    bool notesVisible;
    std::string indexPath;
    std::vector<std::int32_t> firstGroup;
    std::vector<std::int32_t> firstFile;
    // The three counts, then the positions of the two searches, in the order Take() lists them.
    QList<std::int32_t> state;

    static Snapshot Take() {
        Snapshot s;
        for (CatalogueList* list : {SectionsForm->SectionList, GroupsForm->GroupList,
                                    FilesForm->FileList, NotesForm->NoteList}) {
            s.counts << list->count();
            s.selections << list->itemIndex();
        }
        s.notesVisible = NotesForm->isVisible();
        s.indexPath = ProgramIndex.IndexPath;
        s.firstGroup = SectionsForm->FirstGroup;
        s.firstFile = GroupsForm->FirstFile;
        s.state = {MainForm->FileCount,
                   MainForm->SectionCount,
                   MainForm->GroupCount,
                   MainForm->FindText.FindFileIndex,
                   MainForm->LocateFile.LocateIndex,
                   MainForm->FindText.FindTop};
        return s;
    }
    // Compares member by member, so a member added to the struct is compared too, but it has to be
    // filled in Take() to tell anything.
    bool operator==(const Snapshot&) const = default;
};

class LoadIndexCommand : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The files are written before StartIn, which loads Pellicor.ndx as the default index.
        collection_.add("ui/navigation.ndx", "Pellicor.ndx");
        collection_.add("ui/other.ndx", "other.ndx");
        collection_.add("ui/truncated.ndx", "truncated.ndx");
        StartIn(collection_.path());
        // Move away from the state a load sets up, so a load that changes nothing shows.
        SectionsForm->SectionList->setItemIndex(2);
        // The selections 2, 3 and 1 all differ from the 0 that a load sets in these lists.
        GroupsForm->GroupList->setItemIndex(3);
        FilesForm->FileList->setItemIndex(1);
        MainForm->Notes1Click();
        // A load sets this to -1 and LocateIndex to 0, so 2 and 3 show whether the searches were
        // reset.
        MainForm->FindText.FindFileIndex = 2;
        MainForm->LocateFile.LocateIndex = 3;
    }
};

TEST_F(LoadIndexCommand, dialogIsSetUpForIndexFiles) {
    QFileDialog* dialog = MainForm->OpenDialog;
    EXPECT_EQ(dialog->windowTitle(), "Load index...");
    EXPECT_EQ(dialog->defaultSuffix(), "ndx");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // The tests reach into the dialog for Qt's own child widgets, such as fileNameEdit and
    // fileTypeCombo, which a native dialog would not offer.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Index Files (*.ndx)", "All Files (*)"}));
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Index Files (*.ndx)");
    // The label shown differs from the filter behind it: the list reads "*.*" while the dialog
    // filters by "*".
    EXPECT_EQ(types->itemText(1), "All Files (*.*)");
}

TEST_F(LoadIndexCommand, opensInTheCurrentDirectoryOnPellicorWithTheIndexFilter) {
    ModalAnswerer answerer;
    QString directory, chosen, filter;
    answerer.answerNextWith([&](QWidget* modal) {
        QFileDialog* dialog = AsFileDialog(modal);
        directory = dialog->directory().absolutePath();
        // value(0) gives an empty string when nothing is selected, so that case fails the
        // comparison below rather than reading past the list.
        chosen = dialog->selectedFiles().value(0);
        filter = dialog->selectedNameFilter();
        dialog->reject();
    });
    MainForm->OpenItem->trigger();
    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});
    EXPECT_EQ(directory, QDir(collection_.path()).absolutePath());
    EXPECT_EQ(chosen, QDir(collection_.path()).absoluteFilePath("Pellicor.ndx"));
    EXPECT_EQ(filter, "Index Files (*.ndx)");
}

TEST_F(LoadIndexCommand, allFilesEntryShowsNamesWithoutADot) {
    collection_.write("README", "not an index\n");
    ModalAnswerer answerer;
    QStringList filtersAfterChoice;
    answerer.answerNextWith([&](QWidget* modal) {
        QFileDialog* dialog = AsFileDialog(modal);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* files = dialog->findChild<QFileSystemModel*>();
        if (types && files) {
            types->setCurrentIndex(1);
            // setCurrentIndex() does not emit activated(), which Qt sends only for a user's
            // choice, so it is sent by hand to make the dialog apply the filter.
            emit types->activated(1);
            filtersAfterChoice = files->nameFilters();
            EXPECT_EQ(types->currentText(), "All Files (*.*)");
        }
        dialog->reject();
    });
    MainForm->OpenItem->trigger();
    EXPECT_EQ(filtersAfterChoice, QStringList{"*"});
    // README has no dot: "*" matches it, while the "*.*" of the label, taken as a pattern, would
    // not.
    EXPECT_TRUE(QDir::match(filtersAfterChoice, "README"));
}

TEST_F(LoadIndexCommand, cancelChangesNothing) {
    const Snapshot before = Snapshot::Take();
    ModalAnswerer answerer;
    answerer.answerNextWith(Cancel());
    MainForm->OpenItem->trigger();
    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});
    EXPECT_TRUE(Snapshot::Take() == before);
}

TEST_F(LoadIndexCommand, validChoiceReplacesTheListsHidesNotesAndResetsTheSearches) {
    ModalAnswerer answerer;
    answerer.answerNextWith(Choose(collection_.file("other.ndx")));
    // Goes through the button, where the other tests use the menu entry.
    MainForm->OpenBtn->click();

    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});
    EXPECT_EQ(SectionsForm->SectionList->count(), 1);
    EXPECT_EQ(GroupsForm->GroupList->count(), 1);
    // Must hold before lines()[1] is read.
    ASSERT_EQ(FilesForm->FileList->count(), 2);
    EXPECT_EQ(FilesForm->FileList->lines()[1], "  O2.C        second omega file");
    EXPECT_EQ(NotesForm->NoteList->count(), 4);
    for (CatalogueList* list :
         {SectionsForm->SectionList, GroupsForm->GroupList, FilesForm->FileList})
        EXPECT_EQ(list->itemIndex(), 0);
    // The notes are filled in but none is selected, unlike the other three lists, which start on
    // their first row.
    EXPECT_EQ(NotesForm->NoteList->itemIndex(), -1);
    EXPECT_FALSE(NotesForm->isVisible());
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
    EXPECT_EQ(MainForm->FileCount, 2);
    EXPECT_EQ(MainForm->SectionCount, 1);
    EXPECT_EQ(MainForm->GroupCount, 1);
    // One start index for each section: the only section begins at group 0, and the only group at
    // file 0.
    EXPECT_EQ(SectionsForm->FirstGroup, std::vector<std::int32_t>{0});
    EXPECT_EQ(GroupsForm->FirstFile, std::vector<std::int32_t>{0});
    EXPECT_EQ(QString::fromStdString(ProgramIndex.IndexPath), collection_.file("other.ndx"));
}

TEST_F(LoadIndexCommand, nextOpeningStartsFromTheLastChosenPath) {
    ModalAnswerer answerer;
    answerer.answerNextWith(Choose(collection_.file("other.ndx")));
    QString offered;
    // Answers are used up in the order they were queued, one for each opening, so this one meets
    // the second dialog.
    answerer.answerNextWith([&](QWidget* modal) {
        offered = AsFileDialog(modal)->selectedFiles().value(0);
        static_cast<QDialog*>(modal)->reject();
    });
    MainForm->OpenItem->trigger();
    MainForm->OpenItem->trigger();
    EXPECT_EQ(answerer.answered(), (QStringList{"OpenDialog", "OpenDialog"}));
    EXPECT_EQ(offered, collection_.file("other.ndx"));
}

TEST_F(LoadIndexCommand, typedNameWithoutExtensionGetsNdx) {
    ModalAnswerer answerer;
    // The dialog completes the bare name twice over: with its directory, and with the default
    // suffix, giving other.ndx in the collection.
    answerer.answerNextWith(Choose("other"));
    MainForm->OpenItem->trigger();
    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});
    EXPECT_EQ(QString::fromStdString(ProgramIndex.IndexPath), collection_.file("other.ndx"));
}

TEST_F(LoadIndexCommand, invalidChoiceShowsTheBadIndexBoxOnceAndChangesNothing) {
    const Snapshot before = Snapshot::Take();
    ModalAnswerer answerer;
    answerer.answerNextWith(Choose(collection_.file("truncated.ndx")));
    MainForm->OpenItem->trigger();
    // Only the dialog has a queued answer; the box that follows is closed by the answerer itself
    // and still appears in its list.
    EXPECT_EQ(answerer.answered(), (QStringList{"OpenDialog", "BadIndexBox"}));
    EXPECT_TRUE(Snapshot::Take() == before);
    // SetUp opened the Notes window and an accepted load hides it, so it still shows only because
    // the refusal came before anything was changed.
    EXPECT_TRUE(NotesForm->isVisible());
}

TEST_F(LoadIndexCommand, reloadingTheSameIndexRebuildsTheListsAndResetsTheSearches) {
    ModalAnswerer answerer;
    answerer.answerNextWith(Choose(collection_.file("Pellicor.ndx")));
    MainForm->OpenItem->trigger();
    // Choosing the index that is already loaded is a full load, not a no-op: the selections go
    // from 2, 3 and 1 back to 0.
    EXPECT_EQ(SectionsForm->SectionList->itemIndex(), 0);
    EXPECT_EQ(GroupsForm->GroupList->itemIndex(), 0);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), 0);
    EXPECT_EQ(FilesForm->FileList->count(), 4);
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
}

TEST_F(LoadIndexCommand, loadingLeavesOpenViewWindowsAndTheirEntriesAlone) {
    // The double click below opens this file, so it has to exist under the name in the first row
    // of the Files list.
    collection_.write("A1.C", "int a1;\n");
    FilesForm->FileList->setItemIndex(0);
    FilesForm->FileListDblClick();
    ASSERT_NE(MainForm->ViewSlots[0], nullptr);
    TViewFileForm* window = MainForm->ViewSlots[0];

    ModalAnswerer answerer;
    answerer.answerNextWith(Choose(collection_.file("other.ndx")));
    MainForm->OpenItem->trigger();
    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});
    // The same pointer in the same slot: the window was neither closed nor moved to another slot,
    // though the file it shows is not from the index now loaded.
    EXPECT_EQ(MainForm->ViewSlots[0], window);
    EXPECT_TRUE(MainForm->File11->isVisible());
    EXPECT_EQ(MainForm->File11->text(), "A1.C");
}

}  // namespace
