// Go to member in the running program: Ctrl+P from any window, the popup's keys, Enter opening
// a member as a double-click on its Files line does, and the three lists moved to it.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>
#include <thread>

#include "tests/ui/search/search_test_support.h"
#include "ui/common/display_text.h"
#include "ui/common/test_hooks.h"
#include "ui/mainwin/load_index.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/search/goto_member.h"
#include "ui/search/goto_member_accessible.h"
#include "ui/search/goto_member_ranker.h"
#include "ui/search/goto_member_rows.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::kBsearch;
using tarnwick_test::kHash;
using tarnwick_test::kHeap;
using tarnwick_test::kList;
using tarnwick_test::kMerge;
using tarnwick_test::kQsort;
using tarnwick_test::WaitFor;

using tarnwick_test::Selected;
using tarnwick_test::Selection;

class GoToMember : public tarnwick_test::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        StartOnCollection();
        ASSERT_EQ(MainForm->FileCount, 6);
    }

    // Ctrl+P in the window that has the focus, as the user presses it.
    void PressCtrlP() {
        // Once a window has the keys again (closing the popup or opening a member moves them).
        ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
        ASSERT_NE(GoToMemberForm, nullptr);
        ASSERT_TRUE(WaitFor([] { return GoToMemberForm->isVisible(); }));
        form = GoToMemberForm;
    }
    void Type(const QString& text) {
        QTest::keyClicks(form->MemberText, text);
        ASSERT_TRUE(WaitFor([&] { return !form->ranking(); }));
    }
    void Key(Qt::Key key) { QTest::keyClick(form->MemberText, key); }
    // The Files lines of the rows, in order.
    std::vector<int> RowFiles() const {
        std::vector<int> files;
        for (int row = 0; row < form->Rows->rowCount(); ++row)
            files.push_back(form->Rows->file(row));
        return files;
    }
    int CurrentFile() const {
        const QModelIndex current = form->MemberList->currentIndex();
        return current.isValid() ? form->Rows->file(current.row()) : -1;
    }

    TGoToMemberForm* form = nullptr;
};

TEST_F(GoToMember, isAToolsEntryWithCtrlPAndAToolbarButtonOfItsOwn) {
    EXPECT_EQ(MainForm->GoToMember1->text(), QStringLiteral("Go to &member..."));
    EXPECT_EQ(MainForm->GoToMember1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(MainForm->GoToMember1->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_FALSE(MainForm->GoToMember1->statusTip().isEmpty());
    EXPECT_TRUE(MainForm->Tools1->actions().contains(MainForm->GoToMember1));
    // No other entry of the program answers to the key.
    for (QAction* action : MainForm->findChildren<QAction*>()) {
        if (action == MainForm->GoToMember1) continue;
        EXPECT_FALSE(action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_P)))
            << qPrintable(action->objectName());
    }
    QToolButton* button = MainForm->GoToMemberButton;
    EXPECT_EQ(button->toolTip(), QStringLiteral("Go to member"));
    EXPECT_FALSE(button->icon().pixmap(22, 22).isNull());
    // Its own picture, not one of the other buttons'.
    for (QToolButton* other :
         {MainForm->FindButton, MainForm->LocateButton, MainForm->FindAllButton})
        EXPECT_NE(button->icon().pixmap(22, 22).toImage(), other->icon().pixmap(22, 22).toImage());
    button->click();
    ASSERT_NE(GoToMemberForm, nullptr);
    EXPECT_TRUE(WaitFor([] { return GoToMemberForm->isVisible(); }));
}

TEST_F(GoToMember, ctrlPOpensThePopupFromTheMainWindowAndFromAViewWindow) {
    PressCtrlP();
    EXPECT_TRUE(WaitFor([&] { return form->MemberText->hasFocus(); }));
    // Over the main window.
    EXPECT_TRUE(MainForm->frameGeometry().intersects(form->geometry()));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());

    FilesForm->FileList->setItemIndex(kHeap);
    FilesForm->FileListDblClick();
    TViewFileForm* view = ViewFileForm;
    ASSERT_NE(view, nullptr);
    view->activateWindow();
    view->FileLines->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == view; }));
    PressCtrlP();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form->MemberText->hasFocus(); }));
}

TEST_F(GoToMember, typingRanksTheWholeIndexAndEnterOpensTheBestAndMovesTheLists) {
    PressCtrlP();
    Type("hsh");
    // HASH.C by its name, above HEAP.C by its description ("heap sort: heap").
    EXPECT_EQ(RowFiles(), (std::vector<int>{kHash, kHeap}));
    Key(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("HASH.C"));
    EXPECT_EQ(MainForm->ViewSlots[0], ViewFileForm);
    EXPECT_EQ(Selected(), (Selection{kHash, 3, 2}));
    EXPECT_TRUE(boxes->answered().isEmpty());
}

TEST_F(GoToMember, upDownAndPagesMoveInTheListWhileTheFieldKeepsTheKeys) {
    PressCtrlP();
    Type("sort");  // QSORT.C, HEAP.C, MERGE.C and LIST.C by their descriptions
    ASSERT_EQ(RowFiles().size(), 4u);
    const std::vector<int> rows = RowFiles();
    EXPECT_EQ(CurrentFile(), rows[0]);
    Key(Qt::Key_Down);
    EXPECT_EQ(CurrentFile(), rows[1]);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    EXPECT_EQ(CurrentFile(), rows[1]);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(CurrentFile(), rows[3]);
    Key(Qt::Key_Down);  // stays on the last row
    EXPECT_EQ(CurrentFile(), rows[3]);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(CurrentFile(), rows[0]);
    EXPECT_TRUE(form->MemberText->hasFocus());
    EXPECT_EQ(form->MemberText->text(), QStringLiteral("sort"));

    Key(Qt::Key_Down);
    Key(Qt::Key_Enter);
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(Selected().file, rows[1]);
    EXPECT_EQ(ViewFileForm->windowTitle(),
              DisplayText(FilesForm->FileList->lines()[static_cast<std::size_t>(rows[1])])
                  .mid(2, 12)
                  .trimmed());
}

TEST_F(GoToMember, enterBeforeTheLatestRankingArrivesOpensTheBestForTheTextAsTyped) {
    PressCtrlP();
    Type("h");
    // HEAP.C and HASH.C tie for "h" and have names of one length: Files order.
    ASSERT_EQ(CurrentFile(), kHeap);
    // The next letter and Enter at once, as a quick typist presses them: no event has been
    // handled in between, so the rows on screen are still those of "h".
    QTest::keyClick(form->MemberText, Qt::Key_S);
    ASSERT_TRUE(form->ranking());
    ASSERT_EQ(CurrentFile(), kHeap);
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    // "hs" is HASH.C's name, and only HEAP.C's description.
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("HASH.C"));
    EXPECT_EQ(Selected().file, kHash);
}

TEST_F(GoToMember, enterOnAMissingMemberShowsErrorLoadingFileAndStillMovesTheLists) {
    PressCtrlP();
    Type("bsearch");
    ASSERT_EQ(RowFiles(), std::vector<int>{kBsearch});
    TViewFileForm* before = ViewFileForm;
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !boxes->answered().isEmpty(); }));
    EXPECT_EQ(boxes->answered(), QStringList{"LoadErrorBox"});
    EXPECT_EQ(ViewFileForm, before);  // no window
    EXPECT_EQ(MainForm->ViewSlots[0], nullptr);
    EXPECT_EQ(Selected(), (Selection{kBsearch, 3, 2}));
}

TEST_F(GoToMember, escapeClosesAndChangesNothing) {
    TViewFileForm* before = ViewFileForm;
    PressCtrlP();
    Type("merge");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Selected(), (Selection{0, 0, 0}));
    EXPECT_EQ(ViewFileForm, before);
    EXPECT_EQ(MainForm->ViewSlots[0], nullptr);
}

TEST_F(GoToMember, anEmptyTextShowsTheMembersOpenedThroughItFirst) {
    PressCtrlP();
    EXPECT_EQ(RowFiles(), (std::vector<int>{kQsort, kHeap, kMerge, kList, kBsearch, kHash}));
    Type("hash");
    Key(Qt::Key_Return);
    PressCtrlP();
    EXPECT_TRUE(form->MemberText->text().isEmpty());
    Type("merge");
    Key(Qt::Key_Return);
    PressCtrlP();
    // The latest first, then the Files list without them.
    EXPECT_EQ(RowFiles(), (std::vector<int>{kMerge, kHash, kQsort, kHeap, kList, kBsearch}));
    EXPECT_EQ(CurrentFile(), kMerge);
    // A double-click in the Files list is not an opening through the popup.
    Key(Qt::Key_Escape);
    FilesForm->FileList->setItemIndex(kList);
    FilesForm->FileListDblClick();
    PressCtrlP();
    EXPECT_EQ(RowFiles().front(), kMerge);
}

TEST_F(GoToMember, anotherIndexReplacesTheRowsAndForgetsWhatItDoesNotHold) {
    PressCtrlP();
    Type("heap");
    Key(Qt::Key_Return);
    collection_.add(QStringLiteral("ui/navigation.ndx"), QStringLiteral("other.ndx"));
    ASSERT_EQ(LoadIndex(collection_.file(QStringLiteral("other.ndx")).toStdString()), 1);
    PressCtrlP();
    // A1.C A2.C A3.C G1.C: HEAP.C's line is not there any more.
    EXPECT_EQ(RowFiles(), (std::vector<int>{0, 1, 2, 3}));
    Type("g1");
    ASSERT_EQ(RowFiles(), std::vector<int>{3});
    EXPECT_EQ(form->Rows->index(0).data(GoToMemberModel::kNameRole).toString(),
              QStringLiteral("G1.C"));
}

TEST_F(GoToMember, aRowShowsNameDescriptionMarksAndPlace) {
    PressCtrlP();
    Type("qs arr");
    ASSERT_EQ(RowFiles(), std::vector<int>{kQsort});
    const QModelIndex row = form->Rows->index(0);
    EXPECT_EQ(row.data(GoToMemberModel::kNameRole).toString(), QStringLiteral("QSORT.C"));
    EXPECT_EQ(row.data(GoToMemberModel::kDescriptionRole).toString(),
              QStringLiteral("quick sort of an array"));
    EXPECT_EQ(row.data(GoToMemberModel::kNameMarksRole).value<QList<int>>(), (QList<int>{0, 1}));
    EXPECT_EQ(row.data(GoToMemberModel::kDescriptionMarksRole).value<QList<int>>(),
              (QList<int>{17, 18, 19}));
    EXPECT_EQ(row.data(GoToMemberModel::kPlaceRole).toString(), QStringLiteral("Sorting / Arrays"));
    EXPECT_EQ(form->Summary->text(), QStringLiteral("1 matching member"));
}

TEST_F(GoToMember, aNewerKeystrokeDropsTheOlderRanking) {
    PressCtrlP();
    // Typed in one go: whatever rankings of "h", "he", "hea" were still running never arrive
    // after the one of the whole text.
    QTest::keyClicks(form->MemberText, QStringLiteral("heap"));
    ASSERT_TRUE(WaitFor([&] { return !form->ranking(); }));
    QApplication::processEvents();
    EXPECT_EQ(RowFiles().front(), kHeap);
    const std::vector<int> rows = RowFiles();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(RowFiles(), rows);
}

// An accessibility event as a screen reader receives it, with the notice's phrase when it is
// the notice that is shown.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString phrase;
};
std::vector<Heard>* Recorded = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    if (!Recorded) return;
    QString phrase;
    if (auto* notice = qobject_cast<GoToMemberNotice*>(event->object())) phrase = notice->phrase();
    Recorded->push_back({event->type(), event->object(), event->child(), phrase});
}

// While it lives, the events the program sends are kept as a reader would receive them.
// (Offscreen, Qt has no assistive technology to pass events to and drops them.)
class ListenAsAReader {
public:
    ListenAsAReader() {
        Recorded = &heard;
        SetAccessibleEventSinkForTesting(RecordEvent);
    }
    ~ListenAsAReader() {
        SetAccessibleEventSinkForTesting(nullptr);
        Recorded = nullptr;
    }
    ListenAsAReader(const ListenAsAReader&) = delete;
    ListenAsAReader& operator=(const ListenAsAReader&) = delete;

    std::vector<Heard> heard;
};

// What the reader has been told since `from`: the phrases of the notice, in order.
QStringList Told(const std::vector<Heard>& heard, std::size_t from = 0) {
    QStringList told;
    for (std::size_t i = from; i < heard.size(); ++i)
        if (heard[i].type == QAccessible::ObjectShow && !heard[i].phrase.isEmpty())
            told << heard[i].phrase;
    return told;
}

TEST_F(GoToMember, opensAsTheActiveWindowSoAReaderLeavesTheViewWindow) {
    FilesForm->FileList->setItemIndex(kHeap);
    FilesForm->FileListDblClick();
    TViewFileForm* view = ViewFileForm;
    ASSERT_NE(view, nullptr);
    view->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == view; }));
    PressCtrlP();
    // A reader speaks the window that is active: the popup's, not the view's frame beneath.
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == form; }));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Go to member"));
    EXPECT_EQ(window->focusChild(), QAccessible::queryAccessibleInterface(form->MemberText));
    // Another window taking the keys closes it, as a click elsewhere closes a popup.
    view->activateWindow();
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == view; }));
}

TEST_F(GoToMember, theCurrentRowIsTheListsActiveDescendantNeverTheFocus) {
    PressCtrlP();
    ListenAsAReader reader;
    Type("sort");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    const QModelIndex current = form->MemberList->currentIndex();
    ASSERT_EQ(current.row(), 2);
    std::vector<int> descendants;
    for (const Heard& h : reader.heard) {
        // Neither the list nor a row of it takes the focus from the field for a reader.
        EXPECT_FALSE(h.type == QAccessible::Focus && h.object == form->MemberList)
            << "row " << h.child;
        if (h.type == QAccessible::ActiveDescendantChanged && h.object == form->MemberList)
            descendants.push_back(h.child);
    }
    EXPECT_EQ(descendants, (std::vector<int>{0, 1, 2}));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form->MemberList);
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* row = list->focusChild();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), current.data(Qt::DisplayRole).toString());
    EXPECT_TRUE(form->MemberText->hasFocus());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form)->focusChild(),
              QAccessible::queryAccessibleInterface(form->MemberText));
}

TEST_F(GoToMember, theCountAndTheRowAreToldWhenTheyChange) {
    PressCtrlP();
    ListenAsAReader reader;
    Type("h");  // HEAP.C, HASH.C and BSEARCH.C, by their names
    EXPECT_EQ(Told(reader.heard),
              QStringList{"3 matching members. HEAP.C  heap sort: heap then sift"});
    std::size_t from = reader.heard.size();
    // "he": HEAP.C still first by its name, the other two now by their descriptions.
    Type("e");
    EXPECT_EQ(Told(reader.heard, from), QStringList{});
    from = reader.heard.size();
    Key(Qt::Key_Down);
    EXPECT_EQ(Told(reader.heard, from), QStringList{"HASH.C  hash table lookup"});
    from = reader.heard.size();
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);  // already on the first row: nothing new to tell
    EXPECT_EQ(Told(reader.heard, from), QStringList{"HEAP.C  heap sort: heap then sift"});
    from = reader.heard.size();
    Type("zz");
    EXPECT_EQ(Told(reader.heard, from), QStringList{"No member matches"});
    // The notice is a notification that reads as its phrase.
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(form->Notice);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("No member matches"));
}

// Until the ranking thread has taken the request, without running the event loop: a result
// that it delivered meanwhile would be an older text's, which no user could have seen either.
void WaitTakenWithoutEvents(GoToMemberRanker& ranker) {
    while (ranker.queued()) std::this_thread::yield();
}

TEST(GoToMemberRanker, onlyTheNewestRequestArrives) {
    tarnwick_test::EnsureApplication();
    // Large enough that the first ranking is likely still running when the second is asked
    // for; if it has ended, its result waits for the event loop, which does not run before the
    // second request: either way only the newest may arrive.
    tarnwick::TextLines files;
    for (int k = 0; k < 200000; ++k)
        files.append("  M" + std::to_string(k) + ".C    one generated member of the test");
    const auto table = std::make_shared<const tarnwick::MemberTable>(files);
    GoToMemberRanker ranker;
    QSignalSpy arrived(&ranker, &GoToMemberRanker::Ranked);
    ranker.Rank(table, "e", 300);
    WaitTakenWithoutEvents(ranker);
    ranker.Rank(table, "m19999", 300);
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return arrived.count() > 0; }));
    EXPECT_FALSE(ranker.busy());
    ASSERT_EQ(arrived.count(), 1);
    const auto ranking = arrived.first().at(1).value<tarnwick::Ranking>();
    EXPECT_EQ(arrived.first().at(0).value<std::string>(), "m19999");
    ASSERT_FALSE(ranking.rows.empty());
    EXPECT_EQ(ranking.rows.front().file, 19999);

    // A cancelled request never arrives, and the next one does.
    ranker.Rank(table, "e", 300);
    WaitTakenWithoutEvents(ranker);
    ranker.Cancel();
    EXPECT_FALSE(ranker.busy());
    ranker.Rank(table, "m7", 300);
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return arrived.count() > 1; }));
    ASSERT_EQ(arrived.count(), 2);
    EXPECT_EQ(arrived.last().at(0).value<std::string>(), "m7");
}

}  // namespace
