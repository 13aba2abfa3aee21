// Locate file in the running program: each Find Next of the "Locate file description" dialog
// moves the Files, Groups and Sections lists to the next Files line that holds the text.
#include <QStatusBar>

#include "tests/ui/search/search_test_support.h"
#include "ui/navigation/catalogue_list.h"

namespace {

using tarnwick_test::kBsearch;
using tarnwick_test::kHash;
using tarnwick_test::kHeap;
using tarnwick_test::kList;
using tarnwick_test::kMerge;
using tarnwick_test::kQsort;

using tarnwick_test::Selected;
using tarnwick_test::Selection;

class LocateFile : public tarnwick_test::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        StartOnCollection();
        ASSERT_EQ(MainForm->FileCount, 6);
        dialog = MainForm->FindDialog2;
    }

    // The Locate file command, then the text and options typed into its dialog.
    void Locate(const QString& text, bool matchCase = false, bool wholeWord = false) {
        MainForm->Locate1Click();
        Enter(dialog, text, matchCase, wholeWord);
    }
    void Press() { SearchTest::Press(dialog); }

    FindDialog* dialog = nullptr;
};

TEST_F(LocateFile, eachPressMovesTheThreeListsToTheNextMatchingFilesLine) {
    // FirstGroup 0,0,3 and FirstFile 0,3,3,4: section 0 and group 1 are empty.
    ASSERT_EQ(SectionsForm->FirstGroup, (std::vector<std::int32_t>{0, 0, 3}));
    ASSERT_EQ(GroupsForm->FirstFile, (std::vector<std::int32_t>{0, 3, 3, 4}));
    Locate("sort");
    const Selection expected[] = {{kQsort, 0, 1}, {kHeap, 0, 1}, {kMerge, 0, 1}, {kList, 2, 1}};
    for (const Selection& stop : expected) {
        Press();
        EXPECT_EQ(Selected(), stop);
        EXPECT_EQ(MainForm->LocateFile.LocateIndex, stop.file + 1);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(boxes->answered().isEmpty());
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"LocateErrorBox"});
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
    EXPECT_FALSE(dialog->isVisible());
    // The lists stay at the last match.
    EXPECT_EQ(Selected(), (Selection{kList, 2, 1}));
}

TEST_F(LocateFile, findsTheTextInTheMarkerOrTheNameFieldAsInTheDescription) {
    const QList<QPair<QString, Selection>> cases = {
        {"+ M", {kMerge, 0, 1}},        // marker, separator and name
        {"BSEARCH", {kBsearch, 3, 2}},  // the name field only
        {"stable", {kMerge, 0, 1}},     // the description
    };
    for (const auto& [text, stop] : cases) {
        Locate(text);
        Press();
        EXPECT_EQ(Selected(), stop) << qPrintable(text);
    }
    EXPECT_TRUE(boxes->answered().isEmpty());
}

TEST_F(LocateFile, aLineHoldingTheTextTwiceStopsOnce) {
    Locate("heap");
    Press();
    EXPECT_EQ(Selected(), (Selection{kHeap, 0, 1}));
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"LocateErrorBox"});
}

TEST_F(LocateFile, matchOnTheLastLineThenTheBoxThenTheCommandStartsAtTheFirstLineAgain) {
    Locate("lookup");
    Press();
    EXPECT_EQ(Selected(), (Selection{kHash, 3, 2}));
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 6);
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"LocateErrorBox"});
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);

    MainForm->Locate1Click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findText(), "lookup");  // kept from the last opening
    Press();
    EXPECT_EQ(Selected(), (Selection{kHash, 3, 2}));
}

TEST_F(LocateFile, theCommandStartsOverWhileThePressesGoOnFromTheLastMatch) {
    Locate("sort");
    Press();
    Press();
    ASSERT_EQ(Selected().file, kHeap);
    // Changing the text does not restart: the next press goes on after HEAP.C.
    dialog->FindText->setText("a");
    Press();
    EXPECT_EQ(Selected().file, kMerge);
    MainForm->Locate1Click();
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
    Press();
    EXPECT_EQ(Selected().file, kQsort);
}

TEST_F(LocateFile, honoursMatchCaseAndWholeWord) {
    Locate("SORT", /*matchCase=*/true);
    Press();
    EXPECT_EQ(Selected().file, kQsort);
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"LocateErrorBox"});

    Locate("arr");
    Press();
    EXPECT_EQ(Selected().file, kQsort);
    Locate("arr", false, /*wholeWord=*/true);
    Press();
    EXPECT_EQ(boxes->answered(), (QStringList{"LocateErrorBox", "LocateErrorBox"}));
}

TEST_F(LocateFile, movesTheListsByProgramWithoutTheirChoiceReactions) {
    int choices = 0;
    for (CatalogueList* list :
         {SectionsForm->SectionList, GroupsForm->GroupList, FilesForm->FileList})
        QObject::connect(list, &CatalogueList::Click, [&choices] { ++choices; });
    // Had the Sections reaction run, Groups would stand at group 0 and Files at file 0; had the
    // Groups reaction run, Files would stand at file 3 for group 2 anyway, so the Groups list
    // is looked at through the hit on file 4 of group 3 as well.
    Locate("linked");
    Press();
    EXPECT_EQ(Selected(), (Selection{kList, 2, 1}));
    Locate("hash");
    Press();
    EXPECT_EQ(Selected(), (Selection{kHash, 3, 2}));
    EXPECT_EQ(choices, 0);
}

TEST_F(LocateFile, bringsEachSelectedLineToTheTop) {
    // Lists two lines high, scrolled to their first line: a line that only had to be made
    // visible would stand at the bottom, not at the top.
    for (CatalogueList* list :
         {SectionsForm->SectionList, GroupsForm->GroupList, FilesForm->FileList}) {
        QWidget* child = list;
        while (child && !qobject_cast<QMdiSubWindow*>(child)) child = child->parentWidget();
        ASSERT_NE(child, nullptr);
        child->resize(child->width(),
                      child->height() + 2 * list->lineHeight() - list->viewport()->height());
    }
    QApplication::processEvents();
    ASSERT_EQ(FilesForm->FileList->viewport()->height(), 2 * FilesForm->FileList->lineHeight());

    Locate("stable");
    Press();
    ASSERT_EQ(Selected(), (Selection{kMerge, 0, 1}));
    EXPECT_EQ(FilesForm->FileList->topIndex(), kMerge);
    EXPECT_EQ(SectionsForm->SectionList->topIndex(), 1);

    Locate("linked");
    Press();
    ASSERT_EQ(Selected(), (Selection{kList, 2, 1}));
    EXPECT_EQ(FilesForm->FileList->topIndex(), kList);
    EXPECT_EQ(GroupsForm->GroupList->topIndex(), 2);
}

TEST_F(LocateFile, leavesTheStatusLineEmptyAndTheHintHandlerInstalled) {
    QStringList painted;
    tarnwick_test::RecordStatusPaints record(&painted);
    Locate(QString(70, QLatin1Char('x')) + "tail");
    Press();
    ASSERT_EQ(boxes->answered(), QStringList{"LocateErrorBox"});
    // At most 64 characters of the text are shown.
    ASSERT_GE(painted.size(), 2);
    EXPECT_EQ(painted.first(),
              QStringLiteral("Locating file description \"%1\"...").arg(QString(64, 'x')));
    EXPECT_EQ(painted.last(), QString());
    EXPECT_TRUE(MainForm->StatusBar->currentMessage().isEmpty());
    EXPECT_TRUE(MainForm->HintHandlerInstalled());
}

TEST_F(LocateFile, anEmptyFilesListShowsTheBoxAtTheFirstPress) {
    ASSERT_TRUE(QFile::remove(collection_.file("Pellicor.ndx")));
    DestroyForms();
    StartOnCollection();
    ASSERT_EQ(MainForm->FileCount, 0);
    dialog = MainForm->FindDialog2;
    Locate("sort");
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"LocateErrorBox"});
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LocateFile, aMatchRaisesTheMainWindowAndLeavesTheDialogOnTopAndActive) {
    Locate("sort");
    Press();
    EXPECT_TRUE(tarnwick_test::WaitFor([this] { return dialog->isActiveWindow(); }));
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
