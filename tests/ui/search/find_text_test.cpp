// Find text in the running program: each Find Next of the "Find text" dialog shows the next
// matching line of any member file, in Files order, selected in the search's own view window.
#include <QAction>
#include <QDir>
#include <QPointer>
#include <QStatusBar>

#include "tests/ui/search/search_test_support.h"
#include "ui/common/line_list_view.h"
#include "ui/mainwin/load_index.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::kHash;
using tarnwick_test::kHeap;
using tarnwick_test::kQsort;

// Where a match is shown: FindView's caption and selected line, with the search's position.
struct Shown {
    // The window caption, which is the bare file name.
    QString member;
    // Row in the view counted from 0, or -1 when there is no FindView.
    int line;
    // Row in the Files list, or -1 while no search has begun.
    int fileIndex;
    // Comparing all three members lets one assertion check window, line and search position
    // together.
    bool operator==(const Shown&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Shown.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << '{' << s.member.toStdString() << " line " << s.line << ", Files line " << s.fileIndex
         << '}';
}

class FindText : public tarnwick_test::SearchTest {
protected:
    void Start() {
        StartOnCollection();
        // Rules out an empty index, with which a search would end at once. The test for that case
        // therefore calls StartOnCollection itself.
        ASSERT_GT(MainForm->FileCount, 0);
        dialog = MainForm->FindDialog1;
    }

    // The Find text command, then the text and options typed into its dialog.
    void Find(const QString& text, bool matchCase = false, bool wholeWord = false) {
        // The command puts the position back to -1, so each Find begins a new search even when one
        // was under way.
        MainForm->Find1Click();
        Enter(dialog, text, matchCase, wholeWord);
    }
    // This overload hides the base class's Press, so the qualified name is needed to reach the one
    // that takes a dialog.
    void Press() { SearchTest::Press(dialog); }

    static Shown Current() {
        TViewFileForm* view = MainForm->FindText.FindView;
        if (!view) return {QStringLiteral("(no FindView)"), -1, MainForm->FindText.FindFileIndex};
        EXPECT_EQ(view->FileLines->itemIndex(), MainForm->FindText.FindLineIndex - 1);
        return {view->windowTitle(), view->FileLines->itemIndex(),
                MainForm->FindText.FindFileIndex};
    }

    // Opens Files line n in a view window of its own, as a double-click does.
    static TViewFileForm* OpenFromFilesList(int line) {
        FilesForm->FileList->setItemIndex(line);
        FilesForm->FileListDblClick();
        QApplication::processEvents();
        // ViewFileForm refers to the window opened last, so it must be read before another one
        // opens.
        return ViewFileForm;
    }

    // Null until Start, or the test itself, sets it; it must be fetched again after the forms are
    // rebuilt.
    FindDialog* dialog = nullptr;
};

TEST_F(FindText, showsEveryMatchingLineInFilesOrderThenTheEndBox) {
    Start();
    Find("needle");
    // MERGE.C (empty), LIST.C (a NUL first) and BSEARCH.C (missing) are passed over silently.
    const Shown expected[] = {
        {"QSORT.C", 1, kQsort}, {"QSORT.C", 3, kQsort}, {"HEAP.C", 0, kHeap}, {"HASH.C", 1, kHash}};
    QPointer<TViewFileForm> previous;
    for (const Shown& match : expected) {
        Press();
        ASSERT_EQ(Current(), match);
        TViewFileForm* view = MainForm->FindText.FindView;
        EXPECT_TRUE(view->isVisible());
        // One window per file: the same window for a second match in the same file.
        if (previous && previous->windowTitle() == match.member) {
            EXPECT_EQ(view, previous.data());
        }
        if (previous && previous->windowTitle() != match.member) {
            EXPECT_TRUE(previous.isNull());
        }
        previous = view;
        EXPECT_EQ(ViewFileForm, view);
        EXPECT_EQ(view->SlotItem, MainForm->File11);
        EXPECT_EQ(MainForm->File11->text(), match.member);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(MainForm->FindText.FindView->FileLines->count(), 3);  // HASH.C, CR LF line ends
    EXPECT_TRUE(boxes->answered().isEmpty());

    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"FindErrorBox"});
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(ViewFileForm, nullptr);
    EXPECT_FALSE(MainForm->File11->isVisible());
    EXPECT_EQ(MainForm->ViewSlots[0], nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
}

TEST_F(FindText, leavesAFileWhoseLastLineMatchedBeforeItReadsTheNextOne) {
    // HEAP.C passes the readability test but cannot be read.
    ASSERT_TRUE(QFile::remove(collection_.file("HEAP.C")));
    ASSERT_TRUE(QDir(collection_.path()).mkdir("HEAP.C"));
    Start();
    Find("needle");
    Press();
    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 3, kQsort}));
    QPointer<TViewFileForm> qsortView = MainForm->FindText.FindView;

    bool reportedAfterLeaving = false;
    bool statusRestored = false;
    QString reported;
    boxes->answerNextWith([&](QWidget* modal) {
        reportedAfterLeaving = qsortView.isNull() && MainForm->FindText.FindView == nullptr;
        statusRestored =
            MainForm->StatusBar->currentMessage().isEmpty() && MainForm->HintHandlerInstalled();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) reported = box->text();
        tarnwick_test::PressDefaultButton(modal);
    });
    Press();
    ASSERT_EQ(boxes->answered(), QStringList{"ErrorReport"});
    EXPECT_TRUE(reportedAfterLeaving);
    EXPECT_TRUE(statusRestored);
    EXPECT_TRUE(reported.contains("HEAP.C")) << qPrintable(reported);
    EXPECT_EQ(MainForm->FindText.FindFileIndex, kHeap);
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_TRUE(dialog->isVisible());

    // The next press goes on with the file after it.
    Press();
    EXPECT_EQ(Current(), (Shown{"HASH.C", 1, kHash}));
}

TEST_F(FindText, theNextFilesWindowOpensWhereTheLastOneStoodAfterTheUserMovedIt) {
    Start();
    Find("needle");
    Press();
    ASSERT_EQ(Current().member, "QSORT.C");
    // A place where the whole window lies on the screen (one past an edge is moved onto it).
    const QPoint moved(21, 23);
    ASSERT_NE(MainForm->FindText.FindView->pos(), moved);
    MainForm->FindText.FindView->move(moved);
    QApplication::processEvents();

    Press();
    Press();
    ASSERT_EQ(Current(), (Shown{"HEAP.C", 0, kHeap}));
    EXPECT_EQ(MainForm->FindText.FindView->pos(), moved);
    EXPECT_EQ(MainForm->FindText.FindTop, moved.y());
    EXPECT_EQ(MainForm->FindText.FindLeft, moved.x());

    // A new search opens its first window where the last one stood, too.
    Find("swap");
    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 2, kQsort}));
    EXPECT_EQ(MainForm->FindText.FindView->pos(), moved);
}

TEST_F(FindText, aNewFindTextCommandLeavesTheWindowUntilTheFirstPressStartsOver) {
    Start();
    Find("needle");
    for (int n = 0; n < 3; ++n) Press();
    ASSERT_EQ(Current(), (Shown{"HEAP.C", 0, kHeap}));
    QPointer<TViewFileForm> heapView = MainForm->FindText.FindView;

    MainForm->Find1Click();
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
    EXPECT_EQ(MainForm->FindText.FindView, heapView.data());
    EXPECT_TRUE(heapView->isVisible());

    Press();
    EXPECT_TRUE(heapView.isNull());
    EXPECT_EQ(Current(), (Shown{"QSORT.C", 1, kQsort}));
}

TEST_F(FindText, aChangedTextGoesOnFromTheCurrentLine) {
    Start();
    Find("needle");
    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 1, kQsort}));
    // Setting the field directly avoids the Find text command, which would reset the position.
    // After row 1 the search resumes at row 2, which holds "int" but not "needle".
    dialog->FindText->setText("int");
    Press();
    EXPECT_EQ(Current(), (Shown{"QSORT.C", 2, kQsort}));
}

TEST_F(FindText, anotherIndexLoadedMidSearchMakesTheNextPressStartOverWithItsFirstFile) {
    collection_.add("ui/search/second.ndx", "second.ndx");
    Start();
    Find("needle");
    Press();
    ASSERT_EQ(Current().member, "QSORT.C");
    QPointer<TViewFileForm> qsortView = MainForm->FindText.FindView;

    LoadIndex(collection_.file("second.ndx").toStdString());
    ASSERT_EQ(MainForm->FileCount, 1);
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
    Press();
    EXPECT_TRUE(qsortView.isNull());
    EXPECT_EQ(Current(), (Shown{"HASH.C", 1, 0}));
}

TEST_F(FindText, withAllTwelveSlotsTakenFindViewOpensWithoutSlotOrEntry) {
    Start();
    for (int n = 0; n < 12; ++n) ASSERT_NE(OpenFromFilesList(kHash), nullptr);
    const std::array<TViewFileForm*, 12> taken = MainForm->ViewSlots.windows();
    ASSERT_TRUE(std::all_of(taken.begin(), taken.end(), [](auto* w) { return w != nullptr; }));

    Find("needle");
    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 1, kQsort}));
    EXPECT_TRUE(MainForm->FindText.FindView->isVisible());
    EXPECT_EQ(MainForm->FindText.FindView->SlotItem, nullptr);
    EXPECT_EQ(MainForm->ViewSlots.windows(), taken);
    for (int n = 0; n < 12; ++n) EXPECT_EQ(MainForm->ViewSlotEntry(n)->text(), "HASH.C");

    // Moving past its file closes it; that changes no slot either.
    Press();
    Press();
    ASSERT_EQ(Current().member, "HEAP.C");
    EXPECT_EQ(MainForm->ViewSlots.windows(), taken);
}

TEST_F(FindText, aFindViewClosedByHandIsShownAgainForTheNextMatchWithAFreeSlot) {
    Start();
    Find("needle");
    Press();
    TViewFileForm* view = MainForm->FindText.FindView;
    ASSERT_EQ(MainForm->ViewSlots[0], view);
    view->close();
    ASSERT_FALSE(view->isVisible());
    ASSERT_EQ(MainForm->ViewSlots[0], nullptr);
    // Another file takes the freed slot meanwhile.
    TViewFileForm* other = OpenFromFilesList(kHeap);
    ASSERT_EQ(MainForm->ViewSlots[0], other);

    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 3, kQsort}));
    EXPECT_EQ(MainForm->FindText.FindView, view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(MainForm->ViewSlots[1], view);
    EXPECT_EQ(view->SlotItem, MainForm->File21);
    EXPECT_TRUE(MainForm->File21->isVisible());
    EXPECT_EQ(MainForm->File21->text(), "QSORT.C");
    EXPECT_EQ(MainForm->ViewSlots[0], other);
}

TEST_F(FindText, aMinimisedFindViewIsShownNormalAgainForTheNextMatchInItsFile) {
    Start();
    Find("needle");
    Press();
    TViewFileForm* view = MainForm->FindText.FindView;
    view->showMinimized();
    QTRY_VERIFY(view->isMinimized());

    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 3, kQsort}));
    EXPECT_EQ(MainForm->FindText.FindView, view);
    EXPECT_FALSE(view->isMinimized());
    EXPECT_TRUE(view->isVisible());
}

TEST_F(FindText, aMatchInAFileThatIsNoLongerReadableShowsTheLoadErrorBoxAndGoesOnAfterIt) {
    Start();
    Find("needle");
    // QSORT.C is read for the search and gone when its window is to be opened, as if another
    // program had removed it meanwhile: the step empties the status line in between.
    bool searchingQsort = false;
    bool removed = false;
    QObject::connect(MainForm->StatusBar, &QStatusBar::messageChanged, [&](const QString& text) {
        if (text.endsWith("in QSORT.C...")) searchingQsort = true;
        if (searchingQsort && text.isEmpty() && !removed)
            removed = QFile::remove(collection_.file("QSORT.C"));
    });
    Press();
    ASSERT_TRUE(removed);
    EXPECT_EQ(boxes->answered(), QStringList{"LoadErrorBox"});
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_EQ(MainForm->FindText.FindFileIndex, kQsort);
    EXPECT_EQ(MainForm->FindText.FindLineIndex, 2);

    // Back again, the file's next match opens its window: the search went on after line 1.
    collection_.add("ui/search/QSORT.C", "QSORT.C");
    Press();
    EXPECT_EQ(Current(), (Shown{"QSORT.C", 3, kQsort}));
}

TEST_F(FindText, theMatchingLineStandsAThirdOfTheWayDownTheWindow) {
    QByteArray lines;
    for (int n = 0; n < 200; ++n) lines += (n == 60 || n == 150) ? "needle\n" : "line\n";
    ASSERT_TRUE(QFile::remove(collection_.file("QSORT.C")));
    collection_.write("QSORT.C", lines);
    Start();
    Find("needle");
    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 60, kQsort}));
    // With the lines above it that lead to it in sight, at the window's size once shown.
    const auto third = [] {
        const FileLinesView* lines = MainForm->FindText.FindView->FileLines;
        return lines->viewport()->height() / lines->lineHeight() / 3;
    };
    EXPECT_TRUE(tarnwick_test::WaitFor([&] {
        return third() > 1 && MainForm->FindText.FindView->FileLines->topIndex() == 60 - third();
    })) << MainForm->FindText.FindView->FileLines->topIndex();
    Press();
    ASSERT_EQ(Current(), (Shown{"QSORT.C", 150, kQsort}));
    EXPECT_EQ(MainForm->FindText.FindView->FileLines->topIndex(), 150 - third());
}

TEST_F(FindText, withNoFilesTheFirstPressShowsTheEndBox) {
    StartOnCollection();
    dialog = MainForm->FindDialog1;
    ASSERT_TRUE(QFile::remove(collection_.file("Pellicor.ndx")));
    DestroyForms();
    StartOnCollection();
    dialog = MainForm->FindDialog1;
    ASSERT_EQ(MainForm->FileCount, 0);
    Find("needle");
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"FindErrorBox"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
}

TEST_F(FindText, statusLineNamesTheFirstAndTheLastFileSearchedThenIsEmpty) {
    Start();
    QStringList painted;
    // The recorder must exist before Press, since the texts it collects are replaced while the
    // search runs.
    tarnwick_test::RecordStatusPaints record(&painted);
    // Seventy letters that occur in no file: the search runs through the whole list, and the text
    // is longer than the status line quotes.
    Find(QString(70, QLatin1Char('z')));
    Press();
    ASSERT_EQ(boxes->answered(), QStringList{"FindErrorBox"});
    // Only the first 64 of the 70 characters are expected between the quotes.
    const QString quoted = QStringLiteral("\"%1\"").arg(QString(64, QLatin1Char('z')));
    // Guards the indexing below. The number of texts in between is left open, so only the first
    // two and the last two are compared.
    ASSERT_GE(painted.size(), 4) << qPrintable(painted.join('\n'));
    EXPECT_EQ(painted[0], "Searching for " + quoted + "...");
    EXPECT_EQ(painted[1], "Searching for " + quoted + " in QSORT.C...");
    // The last text before the line is emptied names the last file searched.
    EXPECT_EQ(painted[painted.size() - 2], "Searching for " + quoted + " in HASH.C...");
    EXPECT_EQ(painted.last(), QString());
    EXPECT_TRUE(MainForm->StatusBar->currentMessage().isEmpty());
    EXPECT_TRUE(MainForm->HintHandlerInstalled());
}

TEST_F(FindText, theTypedTextIsFoundInUtf8AndInWindows1252Lines) {
    for (const char* name : {"UTF8.TXT", "CP1252.TXT"})
        collection_.add(QStringLiteral("ui/search/") + name, QString::fromLatin1(name));
    collection_.add("ui/search/accents.ndx", "Pellicor.ndx");
    Start();
    Find(QString::fromUtf8("caf\xc3\xa9"));
    Press();
    EXPECT_EQ(Current(), (Shown{"UTF8.TXT", 1, 0}));
    Press();
    EXPECT_EQ(Current(), (Shown{"CP1252.TXT", 1, 1}));
    // The window shows the line as the user typed it.
    EXPECT_EQ(MainForm->FindText.FindView->FileLines->model()->index(1, 0).data().toString(),
              QString::fromUtf8("un caf\xc3\xa9 cr\xc3\xa8me"));
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"FindErrorBox"});
}

TEST_F(FindText, honoursMatchCaseAndWholeWord) {
    Start();
    // With case respected, capital NEEDLE matches no line, so the first press already ends the
    // search.
    Find("NEEDLE", /*matchCase=*/true);
    Press();
    EXPECT_EQ(boxes->answered(), QStringList{"FindErrorBox"});
    // "need" occurs only as the beginning of a longer word, which the whole-word option must
    // refuse.
    Find("need", false, /*wholeWord=*/true);
    Press();
    EXPECT_EQ(boxes->answered(), (QStringList{"FindErrorBox", "FindErrorBox"}));
    // The underscore is no letter: needle is a whole word in needle_count.
    Find("needle", false, /*wholeWord=*/true);
    Press();
    Press();
    Press();
    // The third match is the same as in the plain search, after QSORT.C rows 1 and 3. Had the
    // option dropped either of those, this press would have gone further.
    EXPECT_EQ(Current(), (Shown{"HEAP.C", 0, kHeap}));
}

}  // namespace
