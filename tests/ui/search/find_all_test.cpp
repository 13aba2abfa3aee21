// Find all in the running program: every matching line of the collection in one window,
// grouped by member in Files order, while the pass runs off the UI thread; the results opened,
// stepped through, folded and copied as a user of an editor's search results expects.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "core/common/test_hooks.h"
#include "tests/support/sanitized.h"
#include "tests/ui/search/search_test_support.h"
#include "ui/common/background_job.h"
#include "ui/common/line_list_view.h"
#include "ui/common/program_index.h"
#include "ui/common/spoken_notice.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/startup.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_all.h"
#include "ui/search/find_all_delegate.h"
#include "ui/search/test_hooks.h"
#include "ui/viewer/viewfile.h"

namespace {

using Kind = FindAllModel::Kind;

// HASH.C: two matches in one line (one row), a match on its last line, and a length no other
// member has, by which the read hook knows it.
constexpr std::size_t kHashSize = 777;
QByteArray HashMember() {
    QByteArray bytes("x\r\nneedle needle\r\n/* needle */\r\n");
    bytes += QByteArray(static_cast<int>(kHashSize) - bytes.size() - 12, ' ');
    bytes += "\r\nend needle";
    return bytes;
}

class FindAll : public tarnwick_test::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        collection_.write(QStringLiteral("HASH.C"), HashMember());
        // BSEARCH.C exists but cannot be read.
        QDir().mkdir(collection_.file(QStringLiteral("BSEARCH.C")));
    }
    void TearDown() override {
        release = true;
        // The read hook holds this fixture: every pass must have ended before it goes.
        EXPECT_TRUE(tarnwick_test::WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
        SearchTest::TearDown();
        tarnwick::SetWholeFileReadHookForTesting({});
    }

    void Start() {
        StartOnCollection();
        MainForm->FindAll1->trigger();
        form = FindAllForm;
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->isVisible(); }));
    }
    void Search(const QString& text, FindAllScope scope = FindAllScope::WholeIndex) {
        form->FindText->setText(text);
        form->Scope->setCurrentIndex(static_cast<int>(scope));
        form->FindButton->click();
    }
    void WaitDone() {
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->running(); }));
    }
    void Found(const QString& text) {
        Search(text);
        WaitDone();
    }

    // The rows as grep would print them, a member's row as "M NAME", a problem as its text.
    QStringList Rows() const {
        QStringList rows;
        FindAllModel* model = form->ResultModel;
        for (int n = 0; n < model->rowCount(); ++n)
            rows << (model->kind(n) == Kind::Member ? QStringLiteral("M ") : QString()) +
                        model->grepLine(n);
        return rows;
    }
    QString Unreadable() const {
        return QStringLiteral("Cannot read file \"%1\": it is a directory")
            .arg(collection_.file(QStringLiteral("BSEARCH.C")));
    }
    QStringList AllNeedles() const {
        return {"M QSORT.C",
                "QSORT.C:2:static int needle;",
                "QSORT.C:4:int main(void) { return needle; }",
                "M HEAP.C",
                "HEAP.C:1:int needle_count;",
                "M HASH.C",
                "HASH.C:2:needle needle",
                "HASH.C:3:/* needle */",
                "HASH.C:5:end needle",
                Unreadable()};
    }
    int RowOfLine(const QString& grepLine) const {
        return static_cast<int>(Rows().indexOf(grepLine));
    }

    // Holds the read of HASH.C until the test lets it go or (unless `deaf`) a pass is told to
    // stop.
    void HoldHashRead(bool deaf = false) {
        const std::uint64_t stops = FindAllStopsAsked();
        tarnwick::SetWholeFileReadHookForTesting([this, stops, deaf](std::size_t size) {
            if (size != kHashSize) return;
            held = true;
            while (!release && (deaf || FindAllStopsAsked() == stops)) std::this_thread::yield();
        });
    }

    TFindAllForm* form = nullptr;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
};

TEST_F(FindAll, listsEveryMatchingLineByMemberInFilesOrderAndUnreadableMembersLast) {
    Start();
    const std::int32_t findFile = MainForm->FindText.FindFileIndex;
    const std::int64_t findLine = MainForm->FindText.FindLineIndex;
    Found(QStringLiteral("needle"));
    EXPECT_EQ(Rows(), AllNeedles());
    // "matches" counts occurrences, "lines" matching lines.
    EXPECT_TRUE(form->Summary->text().startsWith(
        QStringLiteral("7 matches on 6 lines in 3 members; 1 cannot be read (searched 5 of 6 "
                       "members in ")))
        << qPrintable(form->Summary->text());
    // The keyboard stays in the text field: a screen reader is told the summary.
    EXPECT_EQ(LastSaidToScreenReader(form), form->Summary->text());
    EXPECT_TRUE(form->ResultModel->index(5).data().toString().endsWith(
        QStringLiteral("(4 matches on 3 lines)")));
    // Find text's state and windows are untouched, and no box was shown.
    EXPECT_EQ(MainForm->FindText.FindFileIndex, findFile);
    EXPECT_EQ(MainForm->FindText.FindLineIndex, findLine);
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_TRUE(boxes->answered().isEmpty());

    // Match case and whole word, as in Find text.
    form->MatchCase->setChecked(true);
    Found(QStringLiteral("Needle"));
    EXPECT_EQ(Rows(), (QStringList{Unreadable()}));
    form->MatchCase->setChecked(false);
    form->WholeWord->setChecked(true);
    Found(QStringLiteral("need"));
    EXPECT_EQ(Rows(), (QStringList{Unreadable()}));
}

TEST_F(FindAll, rowsShowLineNumbersFromOneInTheirTextAsPainted) {
    Start();
    Found(QStringLiteral("needle"));
    const QModelIndex heap = form->ResultModel->index(RowOfLine("HEAP.C:1:int needle_count;"));
    EXPECT_EQ(heap.data().toString(), QStringLiteral("       1: int needle_count;"));
    QStyleOptionViewItem option;
    option.rect = form->Results->visualRect(heap);
    EXPECT_TRUE(FindAllDelegate::paintedText(option, heap)
                    .text.startsWith(QStringLiteral("       1: int needle")));
}

TEST_F(FindAll, missingAndUnreadableMembersAreCountedAndListedAfterTheResultsWithTheirReason) {
    ASSERT_TRUE(QFile::remove(collection_.file(QStringLiteral("HEAP.C"))));
    Start();
    Found(QStringLiteral("needle"));
    const QString missing = QStringLiteral("Missing file \"%1\": listed in the index, not on disk")
                                .arg(collection_.file(QStringLiteral("HEAP.C")));
    // In Files order among themselves, after every result.
    EXPECT_EQ(Rows().mid(Rows().size() - 2), (QStringList{missing, Unreadable()}));
    EXPECT_EQ(form->ResultModel->kind(form->ResultModel->rowCount() - 2), Kind::Missing);
    EXPECT_EQ(form->ResultModel->kind(form->ResultModel->rowCount() - 1), Kind::Unreadable);
    EXPECT_TRUE(form->Summary->text().startsWith(QStringLiteral(
        "6 matches on 5 lines in 2 members; 1 listed member missing; 1 cannot be read")))
        << qPrintable(form->Summary->text());
    // A missing or unreadable member's row opens nothing.
    form->OpenResult(form->ResultModel->rowCount() - 1);
    EXPECT_EQ(ViewFileForm, nullptr);
    EXPECT_TRUE(boxes->answered().isEmpty());
}

TEST_F(FindAll, anEmptyTextIsNotSearchedAndNoIndexIsSaidSo) {
    Start();
    EXPECT_FALSE(form->FindButton->isEnabled());
    form->FindText->setText(QStringLiteral("x"));
    EXPECT_TRUE(form->FindButton->isEnabled());
    form->FindText->clear();
    form->Find();  // Enter in the empty field
    EXPECT_FALSE(form->running());
    EXPECT_EQ(form->Summary->text(), QStringLiteral("Nothing to find: type the text to look for."));
}

TEST_F(FindAll, withoutAnIndexTheWindowSaysSoInsteadOfSearchingNothing) {
    // The forms made, and no index loaded yet in this process.
    ProgramIndex = {};
    CreateFormsIn(collection_.path());
    OpenFindAll(MainForm);
    form = FindAllForm;
    form->FindText->setText(QStringLiteral("needle"));
    form->Find();
    EXPECT_FALSE(form->running());
    EXPECT_EQ(form->Summary->text(), QStringLiteral("No index is loaded: nothing to search."));
}

TEST_F(FindAll, searchesTheSelectedSectionOrTheSelectedGroupAndNamesThem) {
    Start();
    SectionsForm->SectionList->setItemIndex(1);  // Sorting: QSORT.C to LIST.C
    form->NameScopes();
    EXPECT_EQ(form->Scope->itemText(1), QStringLiteral("Section: Sorting"));
    Search(QStringLiteral("needle"), FindAllScope::Section);
    WaitDone();
    EXPECT_EQ(Rows(), AllNeedles().mid(0, 5));
    EXPECT_TRUE(form->Summary->text().contains(QStringLiteral("(searched 4 of 4 members in ")));

    GroupsForm->GroupList->setItemIndex(3);  // Tables: BSEARCH.C and HASH.C
    form->NameScopes();
    EXPECT_EQ(form->Scope->itemText(2), QStringLiteral("Group: Tables"));
    Search(QStringLiteral("needle"), FindAllScope::Group);
    WaitDone();
    EXPECT_EQ(Rows(), AllNeedles().mid(5));

    GroupsForm->GroupList->setItemIndex(-1);
    form->NameScopes();
    EXPECT_EQ(form->Scope->itemText(2), QStringLiteral("Group: none selected"));
    Search(QStringLiteral("needle"), FindAllScope::Group);
    EXPECT_EQ(form->Summary->text(), QStringLiteral("No group is selected: nothing to search."));
}

// Stop by the mouse or from the keyboard on the focused button: Enter presses it, as Space
// does, and searches nothing.
TEST_F(FindAll, stopEndsThePassForTheWindowAtOnceAndKeepsWhatArrived) {
    Start();
    struct Press {
        const char* how;
        std::function<void()> press;
    };
    const auto key = [this](Qt::Key k) {
        return [this, k] {
            form->StopButton->setFocus();
            QTest::keyClick(form->StopButton, k);
        };
    };
    const Press presses[] = {{"click", [this] { form->StopButton->click(); }},
                             {"Return", key(Qt::Key_Return)},
                             {"Enter", key(Qt::Key_Enter)},
                             {"Space", key(Qt::Key_Space)}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.how);
        held = false;
        HoldHashRead();
        Search(QStringLiteral("needle"));
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return held.load(); }));
        // The members before the held one arrive while the pass waits.
        ASSERT_TRUE(tarnwick_test::WaitFor(
            [&] { return form->Summary->text().startsWith(QStringLiteral("Searching 4 of 6")); }));
        EXPECT_EQ(form->ResultModel->rowCount(), 5);
        EXPECT_TRUE(form->running());
        EXPECT_TRUE(form->StopButton->isEnabled());
        p.press();
        EXPECT_FALSE(form->running());
        EXPECT_FALSE(form->StopButton->isEnabled());
        // BSEARCH.C came before the held member: it is listed, at the end.
        EXPECT_EQ(Rows(), AllNeedles().mid(0, 5) + QStringList{Unreadable()});
        EXPECT_TRUE(form->Summary->text().startsWith(QStringLiteral("Stopped after ")))
            << qPrintable(form->Summary->text());
        // The stopped pass's thread ends by itself.
        EXPECT_TRUE(tarnwick_test::WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    }

    // The next Find runs the whole pass again.
    release = true;
    Found(QStringLiteral("needle"));
    EXPECT_EQ(Rows(), AllNeedles());
}

TEST_F(FindAll, loadingAnIndexStopsThePassWithoutWaitingForItAndClearsItsResults) {
    collection_.add(QStringLiteral("ui/other.ndx"), QStringLiteral("other.ndx"));
    Start();
    // The pass cannot end while the read is held: a load that waited for it would never return.
    HoldHashRead(true);
    Search(QStringLiteral("needle"));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return held.load(); }));
    ASSERT_EQ(LoadIndex(collection_.file(QStringLiteral("other.ndx")).toStdString()), 1);
    EXPECT_FALSE(form->running());
    EXPECT_EQ(BackgroundJob::LiveTasks(), 1);
    EXPECT_EQ(form->ResultModel->rowCount(), 0);
    EXPECT_TRUE(boxes->answered().isEmpty());
    // The old pass ends once let go, and what it still finds reaches no window.
    release = true;
    ASSERT_TRUE(tarnwick_test::WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(form->ResultModel->rowCount(), 0);
    // The next pass searches the new index's members (neither is on disk).
    Found(QStringLiteral("needle"));
    EXPECT_EQ(form->ResultModel->memberCount(), 0);
    EXPECT_EQ(form->ResultModel->missing(), 2);
}

TEST_F(FindAll, destroyingTheFormsWhileAPassRunsNeitherWaitsForItNorLetsItReachThem) {
    Start();
    HoldHashRead(true);
    Search(QStringLiteral("needle"));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return held.load(); }));
    // No close event first, as at the program's end: the pass reads its own copy of the Files
    // list, so the forms go while it is still held.
    DestroyForms();
    EXPECT_EQ(FindAllForm, nullptr);
    EXPECT_EQ(BackgroundJob::LiveTasks(), 1);
    release = true;
    ASSERT_TRUE(tarnwick_test::WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    QApplication::processEvents();
    // A second start in the same process makes a window of its own.
    StartOnCollection();
    MainForm->FindAll1->trigger();
    ASSERT_NE(FindAllForm, nullptr);
    form = FindAllForm;
    Found(QStringLiteral("needle"));
    EXPECT_EQ(Rows(), AllNeedles());
}

TEST_F(FindAll, aResultOpensInTheMembersOpenWindowMarkedAndInSight) {
    Start();
    Found(QStringLiteral("needle"));
    form->OpenResult(RowOfLine("QSORT.C:4:int main(void) { return needle; }"));
    ASSERT_NE(ViewFileForm, nullptr);
    TViewFileForm* qsort = ViewFileForm;
    EXPECT_EQ(qsort->windowTitle(), QStringLiteral("QSORT.C"));
    EXPECT_EQ(qsort->FileLines->itemIndex(), 3);
    EXPECT_EQ(qsort->FileLines->matchLine(), 3);
    EXPECT_EQ(qsort->FileLines->matchColumn(), 24);
    EXPECT_EQ(MainForm->ViewSlots[0], qsort);

    // The other result of the same member: the same window, moved to it, no second slot.
    form->OpenResult(RowOfLine("QSORT.C:2:static int needle;"));
    EXPECT_EQ(ViewFileForm, qsort);
    EXPECT_EQ(qsort->FileLines->itemIndex(), 1);
    EXPECT_EQ(qsort->FileLines->matchLine(), 1);
    EXPECT_EQ(qsort->FileLines->matchColumn(), 11);
    EXPECT_EQ(MainForm->ViewSlots[1], nullptr);

    // A member's row opens at its first match, in a window of its own.
    form->OpenResult(RowOfLine("M HASH.C"));
    ASSERT_NE(ViewFileForm, qsort);
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("HASH.C"));
    EXPECT_EQ(ViewFileForm->FileLines->itemIndex(), 1);
    EXPECT_EQ(MainForm->ViewSlots[1], ViewFileForm);
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);

    // A window closed by hand is not reused: the result opens a new one, with a slot.
    qsort->close();
    form->OpenResult(RowOfLine("QSORT.C:2:static int needle;"));
    EXPECT_NE(ViewFileForm, qsort);
    EXPECT_EQ(ViewFileForm->FileLines->itemIndex(), 1);
    EXPECT_EQ(MainForm->ViewSlots[0], ViewFileForm);
}

TEST_F(FindAll, everyOccurrenceOfARowIsMarkedAndASelectedRowKeepsItsMarksReadable) {
    Start();
    Found(QStringLiteral("needle"));
    const QModelIndex twice = form->ResultModel->index(RowOfLine("HASH.C:2:needle needle"));
    const QString shown = twice.data().toString();
    const QVariantList marks = twice.data(FindAllModel::kMarksRole).toList();
    ASSERT_EQ(marks.size(), 2);
    for (const QVariant& mark : marks)
        EXPECT_EQ(shown.mid(mark.toPoint().x(), mark.toPoint().y()), QStringLiteral("needle"));
    EXPECT_NE(marks[0].toPoint().x(), marks[1].toPoint().x());

    // Painted selected: the mark stands on the window's base colour, not the selection's.
    QStyleOptionViewItem option;
    option.initFrom(form->Results);
    option.rect = QRect(0, 0, 600, 20);
    option.state |= QStyle::State_Selected | QStyle::State_Active;
    option.widget = form->Results;
    QImage image(600, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        form->Results->itemDelegate()->paint(&painter, option, twice);
    }
    const FindAllModel::Shown painted = FindAllDelegate::paintedText(option, twice);
    const QFont font = twice.data(Qt::FontRole).value<QFont>();
    const QFontMetrics metrics(font);
    const int left = 2 + FindAllDelegate::arrowWidth(font);
    const int inMark =
        left + metrics.horizontalAdvance(painted.text.left(painted.marks[1].x())) + 1;
    const int beforeMark = left + metrics.horizontalAdvance(painted.text.left(4)) + 1;
    EXPECT_EQ(QColor(image.pixel(inMark, 1)),
              option.palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(QColor(image.pixel(beforeMark, 1)),
              option.palette.color(QPalette::Active, QPalette::Highlight));
}

TEST_F(FindAll, aLongLineShowsABoundedExcerptWithTheMatchInSightAndCutWithEllipses) {
    // A 70 KB line with the match at its end, and one with the match in its middle.
    QByteArray end = QByteArray(70000, 'w') + " needle";
    QByteArray middle = QByteArray(40000, 'a') + " needle " + QByteArray(40000, 'b');
    collection_.write(QStringLiteral("HEAP.C"), end + "\n" + middle + "\n");
    Start();
    Found(QStringLiteral("needle"));
    form->resize(720, 480);
    for (int n : {RowOfLine("M HEAP.C") + 1, RowOfLine("M HEAP.C") + 2}) {
        const QModelIndex index = form->ResultModel->index(n);
        QStyleOptionViewItem option;
        option.rect = form->Results->visualRect(index);
        ASSERT_GT(option.rect.width(), 100);
        const FindAllModel::Shown painted = FindAllDelegate::paintedText(option, index);
        ASSERT_EQ(painted.marks.size(), 1);
        const QPoint mark = painted.marks[0];
        EXPECT_EQ(painted.text.mid(mark.x(), mark.y()), QStringLiteral("needle"));
        // Within what the row's width shows, and no more decoded than about that.
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        const QFontMetrics metrics(font);
        EXPECT_LE(FindAllDelegate::arrowWidth(font) +
                      metrics.horizontalAdvance(painted.text.left(mark.x() + mark.y())),
                  option.rect.width());
        EXPECT_LT(painted.text.size(), 400);
        EXPECT_EQ(painted.text.mid(10, 1), QStringLiteral("\u2026")) << qPrintable(painted.text);
        // The row's own text and tip are bounded too.
        EXPECT_LT(index.data().toString().size(), 1100);
        EXPECT_LT(index.data(Qt::ToolTipRole).toString().size(), 1100);
        EXPECT_TRUE(index.data(Qt::ToolTipRole).toString().contains(QStringLiteral("needle")));
    }
    const QString middleRow = form->ResultModel->index(RowOfLine("M HEAP.C") + 2).data().toString();
    EXPECT_TRUE(middleRow.endsWith(QStringLiteral("bbb\u2026")));
    // A short line is shown whole, uncut.
    EXPECT_EQ(form->ResultModel->index(RowOfLine("HASH.C:3:/* needle */")).data().toString(),
              QStringLiteral("       3: /* needle */"));
}

TEST_F(FindAll, nextAndPreviousResultStepThroughTheResultsFromAnyWindow) {
    Start();
    EXPECT_EQ(MainForm->NextResult1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    EXPECT_EQ(MainForm->PreviousResult1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    EXPECT_TRUE(MainForm->Tools1->actions().contains(MainForm->NextResult1));
    Found(QStringLiteral("needle"));
    auto current = [&] { return form->ResultModel->grepLine(form->Results->currentIndex().row()); };

    MainForm->NextResult1->trigger();  // from nothing selected: the first result
    EXPECT_EQ(current(), QStringLiteral("QSORT.C:2:static int needle;"));
    ASSERT_NE(ViewFileForm, nullptr);
    TViewFileForm* qsort = ViewFileForm;
    EXPECT_EQ(qsort->FileLines->matchLine(), 1);
    MainForm->NextResult1->trigger();
    EXPECT_EQ(current(), QStringLiteral("QSORT.C:4:int main(void) { return needle; }"));
    EXPECT_EQ(qsort->FileLines->matchLine(), 3);
    // Over the member rows, into a folded member (unfolded for it).
    form->ResultModel->setFolded(RowOfLine("M HEAP.C"), true);
    MainForm->NextResult1->trigger();
    EXPECT_EQ(current(), QStringLiteral("HEAP.C:1:int needle_count;"));
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("HEAP.C"));
    MainForm->PreviousResult1->trigger();
    EXPECT_EQ(current(), QStringLiteral("QSORT.C:4:int main(void) { return needle; }"));
    EXPECT_EQ(qsort->FileLines->matchLine(), 3);
    EXPECT_TRUE(qsort->isVisible());
    // Round from the first to the last.
    MainForm->PreviousResult1->trigger();
    MainForm->PreviousResult1->trigger();
    EXPECT_EQ(current(), QStringLiteral("HASH.C:5:end needle"));
    MainForm->NextResult1->trigger();
    EXPECT_EQ(current(), QStringLiteral("QSORT.C:2:static int needle;"));
    // Two windows for two members, one slot each.
    EXPECT_EQ(MainForm->ViewSlots[3], nullptr);
    EXPECT_NE(MainForm->ViewSlots[2], nullptr);
}

TEST_F(FindAll, downGoesFromTheTextIntoTheResultsAndEscapeBackBeforeItCloses) {
    Start();
    Found(QStringLiteral("needle"));
    form->activateWindow();
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->isActiveWindow(); }));
    form->FindText->setFocus();
    QTest::keyClick(form->FindText, Qt::Key_Down);
    EXPECT_TRUE(form->Results->hasFocus());
    EXPECT_EQ(form->Results->currentIndex().row(), 0);
    QTest::keyClick(form->Results, Qt::Key_Down);
    QTest::keyClick(form->Results, Qt::Key_Return);
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->FileLines->matchLine(), 1);
    form->activateWindow();
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->isActiveWindow(); }));
    form->Results->setFocus();
    QTest::keyClick(form->Results, Qt::Key_Escape);
    EXPECT_TRUE(form->FindText->hasFocus());
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->FindText, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FindAll, ctrlACtrlCAndTheContextMenuCopyAQuickfixList) {
    Start();
    Found(QStringLiteral("needle"));
    form->Results->setFocus();
    QTest::keyClick(form->Results, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Results, Qt::Key_C, Qt::ControlModifier);
    // Result lines alone, each named by its member's path: no member rows, no problems.
    QString all;
    for (const QString& row : AllNeedles())
        if (row.contains(QLatin1Char(':')) && !row.startsWith(QStringLiteral("Cannot")))
            all += collection_.file(row) + QLatin1Char('\n');
    EXPECT_EQ(QGuiApplication::clipboard()->text(), all);

    // Two rows apart: a member's row and a result: the result alone.
    form->Results->clearSelection();
    auto select = [&](int row) {
        form->Results->selectionModel()->select(form->ResultModel->index(row),
                                                QItemSelectionModel::Select);
    };
    select(RowOfLine("HEAP.C:1:int needle_count;"));
    select(RowOfLine("M QSORT.C"));
    select(static_cast<int>(Rows().indexOf(Unreadable())));
    form->CopyAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              collection_.file(QStringLiteral("HEAP.C:1:int needle_count;\n")));
    // A member's row alone: its path.
    form->Results->clearSelection();
    select(RowOfLine("M QSORT.C"));
    form->CopyAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              collection_.file(QStringLiteral("QSORT.C")) + QLatin1Char('\n'));

    // The menu's entries, and what they copy.
    QStringList names;
    for (QAction* action : form->ResultsMenu->actions())
        if (!action->isSeparator()) names << action->text();
    EXPECT_EQ(names, (QStringList{"&Copy", "Copy &all results", "Copy &path", "&Fold all",
                                  "&Unfold all"}));
    form->Results->clearSelection();
    form->ResultModel->setAllFolded(true);
    form->CopyAllAction->trigger();  // every result, folded or not
    EXPECT_EQ(QGuiApplication::clipboard()->text(), all);
    form->Results->setCurrentIndex(form->ResultModel->index(1));  // HEAP.C's row, folded
    form->CopyPathAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), collection_.file(QStringLiteral("HEAP.C")));

    // A copy made before a new search gives nothing of the new one's rows.
    form->CopyAllAction->trigger();
    Found(QStringLiteral("zzz-nowhere"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(FindAll, aMembersResultsFoldAndUnfoldByKeyArrowAndMenuKeepingTheCounts) {
    Start();
    Found(QStringLiteral("needle"));
    const int qsort = RowOfLine("M QSORT.C");
    form->Results->setFocus();
    form->Results->setCurrentIndex(form->ResultModel->index(qsort));
    QTest::keyClick(form->Results, Qt::Key_Left);
    EXPECT_EQ(Rows().mid(0, 3),
              (QStringList{"M QSORT.C", "M HEAP.C", "HEAP.C:1:int needle_count;"}));
    EXPECT_TRUE(
        form->ResultModel->index(qsort).data().toString().endsWith(QStringLiteral("(2 matches)")));
    QTest::keyClick(form->Results, Qt::Key_Right);
    EXPECT_EQ(Rows(), AllNeedles());
    // Right again goes to its first line, Left from a line back to its member.
    QTest::keyClick(form->Results, Qt::Key_Right);
    EXPECT_EQ(form->Results->currentIndex().row(), qsort + 1);
    QTest::keyClick(form->Results, Qt::Key_Left);
    EXPECT_EQ(form->Results->currentIndex().row(), qsort);

    // A click on a member's arrow folds it; on its text it does not.
    const QRect heap = form->Results->visualRect(form->ResultModel->index(RowOfLine("M HEAP.C")));
    QTest::mouseClick(form->Results->viewport(), Qt::LeftButton, {}, heap.center());
    EXPECT_EQ(Rows(), AllNeedles());
    QTest::mouseClick(form->Results->viewport(), Qt::LeftButton, {},
                      QPoint(heap.left() + 4, heap.center().y()));
    EXPECT_FALSE(Rows().contains(QStringLiteral("HEAP.C:1:int needle_count;")));

    form->FoldAllAction->trigger();
    EXPECT_EQ(Rows(), (QStringList{"M QSORT.C", "M HEAP.C", "M HASH.C", Unreadable()}));
    EXPECT_TRUE(form->ResultModel->index(2).data().toString().endsWith(
        QStringLiteral("(4 matches on 3 lines)")));
    form->UnfoldAllAction->trigger();
    EXPECT_EQ(Rows(), AllNeedles());
}

TEST_F(FindAll, theWindowKeepsItsSizeWhateverTheSummarySays) {
    Start();
    form->resize(720, 480);
    QApplication::processEvents();
    const QSize size = form->size();
    form->Summary->setText(QString(400, QLatin1Char('x')) + QStringLiteral(" end"));
    QApplication::processEvents();
    form->adjustSize();
    QApplication::processEvents();
    EXPECT_LE(form->width(), size.width());
}

TEST_F(FindAll, isATools_entryWithItsKeyAndAToolbarButtonOfItsOwn) {
    StartOnCollection();
    EXPECT_EQ(MainForm->FindAll1->text(), QStringLiteral("Find &all"));
    EXPECT_EQ(MainForm->FindAll1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QToolButton* button = MainForm->FindAllButton;
    EXPECT_EQ(button->toolTip(), QStringLiteral("Find all"));
    EXPECT_FALSE(button->icon().pixmap(22, 22).isNull());
    EXPECT_GT(button->x(), MainForm->AboutButton->x());
    button->click();
    ASSERT_NE(FindAllForm, nullptr);
    EXPECT_TRUE(tarnwick_test::WaitFor([] { return FindAllForm->isVisible(); }));
    EXPECT_EQ(FindAllForm->FindText->maxLength(), 255);
    EXPECT_EQ(FindAllForm->parentWidget(), MainForm);
}

}  // namespace

namespace {

// A regular expression's result opens marked by the expression, not by its text as bytes.
TEST_F(FindAll, aRegularExpressionsResultOpensMarked) {
    Start();
    form->RegularExpression->setChecked(true);
    Found(QStringLiteral("NEEDLE_[a-z]+"));
    form->OpenResult(RowOfLine("HEAP.C:1:int needle_count;"));
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("HEAP.C"));
    EXPECT_EQ(ViewFileForm->FileLines->matchLine(), 0);
    EXPECT_EQ(ViewFileForm->FileLines->matchColumn(), 4);
    const auto marks = ViewFileForm->FileLines->marksOnRow(0);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].start, 4u);
    EXPECT_EQ(marks[0].length, 12u);  // needle_count
}

TEST_F(FindAll, searchesByRegularExpressionAndShowsAnInvalidOneUnderTheField) {
    Start();
    EXPECT_EQ(form->RegularExpression->text(), QStringLiteral("&Regular expression"));
    EXPECT_FALSE(form->RegularExpression->isChecked());
    // Fixed text first: the brackets are bytes to find.
    Found(QStringLiteral("needle_[a-z]+"));
    EXPECT_EQ(Rows(), (QStringList{Unreadable()}));

    form->RegularExpression->setChecked(true);
    Found(QStringLiteral("NEEDLE_[a-z]+"));
    EXPECT_EQ(Rows(), (QStringList{"M HEAP.C", "HEAP.C:1:int needle_count;", Unreadable()}));
    form->WholeWord->setChecked(true);
    Found(QStringLiteral("need[a-z]*"));
    EXPECT_EQ(Rows().mid(0, 3), (QStringList{"M QSORT.C", "QSORT.C:2:static int needle;",
                                             "QSORT.C:4:int main(void) { return needle; }"}));
    form->WholeWord->setChecked(false);
    EXPECT_TRUE(form->PatternError->isHidden());

    // The fault shows once typing pauses, and Find searches nothing.
    form->FindText->setText(QStringLiteral("need(le"));
    const QString fault =
        QStringLiteral("invalid regular expression 'need(le' at position 5: missing ): need(le");
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->PatternError->text() == fault; }));
    EXPECT_FALSE(form->PatternError->isHidden());
    form->FindButton->click();
    WaitDone();
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(form->Summary->text(),
              QStringLiteral("Nothing searched: the regular expression is invalid."));
    EXPECT_EQ(form->PatternError->text(), fault);
    // Mended, or taken as fixed text, the fault goes.
    form->FindText->setText(QStringLiteral("need(le)"));
    EXPECT_TRUE(form->PatternError->isHidden());
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->running() && !form->searchDue(); }));
    EXPECT_TRUE(form->PatternError->isHidden());
    form->FindText->setText(QStringLiteral("need(le"));
    form->RegularExpression->setChecked(false);
    EXPECT_TRUE(form->PatternError->isHidden());
}

}  // namespace

namespace {

TEST_F(FindAll, typingSearchesAfterAPauseAndAnEmptyTextListsNothing) {
    Start();
    form->FindText->setText(QStringLiteral("needle"));
    // Nothing runs until typing pauses.
    EXPECT_TRUE(form->searchDue());
    EXPECT_FALSE(form->running());
    EXPECT_EQ(form->ResultModel->rowCount(), 0);
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->searchDue() && !form->running(); }));
    EXPECT_EQ(Rows(), AllNeedles());

    // A change while a pass runs stops it (without waiting for it), and the next pass starts
    // after the pause.
    HoldHashRead(true);
    form->FindText->setText(QStringLiteral("needl"));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return held.load(); }));
    EXPECT_TRUE(form->running());
    const std::uint64_t stops = FindAllStopsAsked();
    form->FindText->setText(QStringLiteral("need"));
    EXPECT_GT(FindAllStopsAsked(), stops);
    EXPECT_FALSE(form->running());
    EXPECT_TRUE(form->searchDue());
    release = true;
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->searchDue() && !form->running(); }));
    EXPECT_EQ(Rows(), AllNeedles());

    // An empty text lists nothing, says nothing and runs nothing.
    form->FindText->clear();
    EXPECT_EQ(form->ResultModel->rowCount(), 0);
    EXPECT_EQ(form->Summary->text(), QString());
    EXPECT_FALSE(form->searchDue());
    EXPECT_FALSE(form->running());
    EXPECT_FALSE(form->FindButton->isEnabled());
}

TEST_F(FindAll, enterInAnyFieldSearchesAtOnceAndTheSummarySaysWhenTheResultsAreStale) {
    Start();
    Found(QStringLiteral("needle"));
    const QString summary = form->Summary->text();
    form->FindText->setText(QStringLiteral("NEEDLE_[a-z]+"));
    form->RegularExpression->setChecked(true);
    // The rows stay, and the summary says whose they are.
    EXPECT_EQ(Rows(), AllNeedles());
    EXPECT_EQ(form->Summary->text(),
              QStringLiteral("Results for \"needle\" — press Enter to search for "
                             "\"NEEDLE_[a-z]+\""));
    QTest::keyClick(form->RegularExpression, Qt::Key_Return);
    EXPECT_FALSE(form->searchDue());
    EXPECT_TRUE(form->running());
    WaitDone();
    EXPECT_EQ(Rows(), (QStringList{"M HEAP.C", "HEAP.C:1:int needle_count;", Unreadable()}));

    // An option alone, and Enter from the scope box.
    form->MatchCase->setChecked(true);
    EXPECT_EQ(form->Summary->text(),
              QStringLiteral("Results for \"NEEDLE_[a-z]+\" — press Enter to search with the "
                             "fields as they are now"));
    QTest::keyClick(form->Scope, Qt::Key_Enter);
    EXPECT_FALSE(form->searchDue());
    WaitDone();
    EXPECT_EQ(Rows(), QStringList{Unreadable()});
    // Back to what was listed: the summary is the pass's own again.
    form->RegularExpression->setChecked(false);
    form->MatchCase->setChecked(false);
    form->FindText->setText(QStringLiteral("needle"));
    WaitDone();
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->searchDue() && !form->running(); }));
    EXPECT_EQ(Rows(), AllNeedles());
    EXPECT_EQ(form->Summary->text().section(QLatin1Char('('), 0, 0),
              summary.section(QLatin1Char('('), 0, 0));
}

TEST_F(FindAll, aRegularExpressionCompilesOffTheUiThreadAndANewerKeystrokeDropsTheOlderCompile) {
    std::atomic<bool> compileHeld{false};
    std::atomic<bool> compileRelease{false};
    SetFindAllCompileHookForTesting([&](const std::string& pattern) {
        if (pattern != "needle_c[a-z]+") return;
        compileHeld = true;
        while (!compileRelease) std::this_thread::yield();
    });
    Start();
    form->RegularExpression->setChecked(true);
    form->FindText->setText(QStringLiteral("needle_c[a-z]+"));
    QTest::keyClick(form->FindText, Qt::Key_Return);
    // The window goes on while the compile is held on its own thread.
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return compileHeld.load(); }));
    EXPECT_TRUE(form->compiling());
    EXPECT_EQ(form->PatternError->text(), QStringLiteral("compiling…"));
    EXPECT_FALSE(form->PatternError->isHidden());
    EXPECT_EQ(form->Summary->text(), QStringLiteral("Compiling the regular expression…"));

    form->FindText->setText(QStringLiteral("needle"));
    EXPECT_FALSE(form->compiling());
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->searchDue() && !form->running(); }));
    EXPECT_EQ(Rows(), AllNeedles());
    // The older compile ends by itself; what it made is dropped.
    compileRelease = true;
    ASSERT_TRUE(tarnwick_test::WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(Rows(), AllNeedles());
    EXPECT_TRUE(form->PatternError->isHidden());
    SetFindAllCompileHookForTesting({});
}

}  // namespace

namespace {

// The Files: field chooses members by name within the scope, in either case; the summary
// counts the chosen members only.
TEST_F(FindAll, theFilesFieldChoosesMembersByNameWithinTheScope) {
    Start();
    EXPECT_EQ(form->FilesFilter->text(), QString());
    SectionsForm->SectionList->setItemIndex(1);  // Sorting: QSORT.C, HEAP.C, MERGE.C, LIST.C
    GroupsForm->GroupList->setItemIndex(3);      // Tables: BSEARCH.C, HASH.C
    form->FilesFilter->setText(QStringLiteral("h*"));
    Search(QStringLiteral("needle"), FindAllScope::Section);
    WaitDone();
    EXPECT_EQ(Rows(), AllNeedles().mid(3, 2));  // HEAP.C alone: HASH.C is in another section
    EXPECT_TRUE(form->Summary->text().contains(QStringLiteral("(searched 1 of 1 member in ")))
        << qPrintable(form->Summary->text());

    struct Case {
        QString globs;
        FindAllScope scope;
        QStringList rows;
    };
    const Case cases[] = {
        {QStringLiteral("*.c, !heap*"), FindAllScope::WholeIndex,
         QStringList{AllNeedles().mid(0, 3)} + AllNeedles().mid(5)},
        {QStringLiteral("!*S*"), FindAllScope::WholeIndex, AllNeedles().mid(3, 2)},
        {QStringLiteral("B?EARCH.[cC]"), FindAllScope::Group, QStringList{Unreadable()}},
        {QStringLiteral("*.h"), FindAllScope::WholeIndex, QStringList{}},
    };
    for (const Case& c : cases) {
        form->FilesFilter->setText(c.globs);
        Search(QStringLiteral("needle"), c.scope);
        WaitDone();
        EXPECT_EQ(Rows(), c.rows) << qPrintable(c.globs);
    }
    // A change to the field searches again after the pause.
    form->FilesFilter->setText(QStringLiteral("qsort.c"));
    EXPECT_TRUE(form->searchDue());
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->searchDue() && !form->running(); }));
    EXPECT_EQ(Rows(), AllNeedles().mid(0, 3));
}

}  // namespace

namespace {

// What `tarnwick-ndx find [-C n] TEXT INDEX` prints, INDEX by its full path.
QStringList ToolLines(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(TARNWICK_NDX), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
}

// Context lines: grey rows under their member as grep -C prints them, joined where they meet,
// never counted; a copy is what the command-line tool prints, line by line, with "--" between
// groups; Next result steps over them.
TEST_F(FindAll, contextLinesAreListedAndCopiedAsTheCommandLineToolPrintsThem) {
#ifdef TARNWICK_THREAD_SANITIZED
    GTEST_SKIP() << "the tool is started as a child, and ThreadSanitizer cannot fork here";
#endif
    // Matches two lines apart, so that one line of context joins them and none keeps them apart.
    collection_.write(
        QStringLiteral("HASH.C"),
        QByteArray("one\r\nneedle a\r\ntwo\r\nneedle b\r\n\r\nthree\r\nfour\r\nneedle c"));
    Start();
    EXPECT_EQ(form->ContextLines->value(), 0);
    EXPECT_EQ(form->ContextLines->maximum(), 5);
    const QString index = collection_.file(QStringLiteral("Pellicor.ndx"));
    for (int context : {0, 1, 2, 5}) {
        form->ContextLines->setValue(context);
        Found(QStringLiteral("needle"));
        // Counted as before: matches alone.
        EXPECT_TRUE(
            form->Summary->text().startsWith(QStringLiteral("6 matches on 6 lines in 3 members")))
            << qPrintable(form->Summary->text());
        form->CopyAllAction->trigger();
        QStringList expected = ToolLines(
            context == 0 ? QStringList{QStringLiteral("find"), QStringLiteral("needle"), index}
                         : QStringList{QStringLiteral("find"), QStringLiteral("-C"),
                                       QString::number(context), QStringLiteral("needle"), index});
        EXPECT_EQ(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')), expected)
            << "context " << context;
    }
    form->ContextLines->setValue(1);
    Found(QStringLiteral("needle"));
    const int head = RowOfLine("M HASH.C");
    ASSERT_GE(head, 0);
    QStringList hash;
    for (int row = head + 1;
         row < form->ResultModel->rowCount() && form->ResultModel->kind(row) != Kind::Missing &&
         form->ResultModel->kind(row) != Kind::Unreadable;
         ++row)
        hash << form->ResultModel->index(row).data().toString().simplified();
    EXPECT_EQ(hash, (QStringList{"1- one", "2: needle a", "3- two", "4: needle b", "5-", "7- four",
                                 "8: needle c"}));
    EXPECT_EQ(form->ResultModel->kind(head + 1), Kind::Context);
    // Next result goes from match to match.
    form->Results->setCurrentIndex(form->ResultModel->index(head + 2));  // needle a
    NextFindAllResult();
    EXPECT_EQ(form->Results->currentIndex().row(), head + 4);  // needle b
    // A screen reader is told the member and the line along with the line.
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(LastSaidToScreenReader(ViewFileForm), QStringLiteral("HASH.C line 4: needle b"));
    NextFindAllResult();
    EXPECT_EQ(form->Results->currentIndex().row(), head + 7);  // needle c
    PreviousFindAllResult();
    EXPECT_EQ(form->Results->currentIndex().row(), head + 4);
}

}  // namespace

namespace {

// While one large member is searched the summary says how far into it the pass is. The filter
// leaves HASH.C alone, so that it is the member the pass waits for from the start (a member
// searched ahead, while an earlier one is still awaited, reports no progress).
TEST_F(FindAll, whileALargeMemberIsSearchedTheSummaryNamesItWithThePartDone) {
    QByteArray large;
    const QByteArray line(99, 'a');
    while (large.size() < (10 << 20)) large += line + '\n';
    large.resize(10 << 20);
    collection_.write(QStringLiteral("HASH.C"), large);
    std::atomic<bool> progressHeld{false};
    SetFindAllProgressHookForTesting([&](std::size_t searched, std::size_t size) {
        if (searched == 0 || searched >= size) return;
        progressHeld = true;
        while (!release) std::this_thread::yield();
    });
    Start();
    form->FilesFilter->setText(QStringLiteral("hash.c"));
    Search(QStringLiteral("needle"));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return progressHeld.load(); }, 30000));
    ASSERT_TRUE(tarnwick_test::WaitFor(
        [&] { return form->Summary->text().contains(QStringLiteral("HASH.C: ")); }));
    EXPECT_TRUE(
        form->Summary->text().startsWith(QStringLiteral("Searching 0 of 1 member (HASH.C: 40%): ")))
        << qPrintable(form->Summary->text());
    release = true;
    WaitDone();
    EXPECT_TRUE(form->Summary->text().contains(QStringLiteral("(searched 1 of 1 member in ")))
        << qPrintable(form->Summary->text());
    SetFindAllProgressHookForTesting({});
}

}  // namespace

namespace {

// The summary counts a member only once its rows are in the list. The hook holds the pass at
// every hand-over until the window has taken it, and the window is looked at right after it
// has shown what it took: every member counted as searched has its rows listed.
TEST_F(FindAll, theSummaryCountsAMemberOnlyOnceItsRowsAreListed) {
#ifdef TARNWICK_THREAD_SANITIZED
    GTEST_SKIP() << "the hook waits through Qt's blocking queued call, which ThreadSanitizer "
                    "cannot see";
#endif
    collection_.write(QStringLiteral("MERGE.C"), QByteArray("a needle\n"));
    Start();
    // Four members, every one of them matching: QSORT.C, HEAP.C, MERGE.C, HASH.C.
    form->FilesFilter->setText(QStringLiteral("*.c, !list*, !bsearch*"));
    struct Seen {
        int searched;
        int listed;
    };
    std::vector<Seen> seen;  // only touched on the UI thread
    const QRegularExpression counted(QStringLiteral("^Searching (\\d+) of 4 members"));
    SetFindAllHandOverHookForTesting([&] {
        QMetaObject::invokeMethod(
            form,
            [&] {
                const QRegularExpressionMatch m = counted.match(form->Summary->text());
                if (!m.hasMatch()) return;
                const int listed = static_cast<int>(
                    Rows().filter(QRegularExpression(QStringLiteral("^M "))).size());
                seen.push_back({m.captured(1).toInt(), listed});
                EXPECT_LE(seen.back().searched, listed) << qPrintable(form->Summary->text());
            },
            Qt::BlockingQueuedConnection);
    });
    Search(QStringLiteral("needle"));
    WaitDone();
    SetFindAllHandOverHookForTesting({});
    // Each member's count was seen as it came.
    std::vector<int> counts;
    for (const Seen& s : seen)
        if (s.searched > 0 && (counts.empty() || counts.back() != s.searched))
            counts.push_back(s.searched);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(form->Summary->text().contains(QStringLiteral("(searched 4 of 4 members in ")))
        << qPrintable(form->Summary->text());
}

}  // namespace

namespace {

// Rows and tips draw tabs to 8-column stops as the view window does, the marks over the text
// they cover; a copy keeps the tabs. A tip wraps at 100 columns.
TEST_F(FindAll, rowsAndTipsExpandTabsAsTheViewDoesAndATipWrapsAtAHundredColumns) {
    QByteArray words;
    for (int n = 0; n < 60; ++n) words += "word ";
    collection_.write(QStringLiteral("HASH.C"), "x\r\n\tint\tneedle;\r\n" + words + "needle\r\n");
    Start();
    Found(QStringLiteral("needle"));
    const int tabbed = RowOfLine("HASH.C:2:\tint\tneedle;");
    ASSERT_GE(tabbed, 0) << qPrintable(Rows().join(QLatin1Char('|')));
    const QString number = QStringLiteral("       2: ");
    EXPECT_EQ(form->ResultModel->index(tabbed).data().toString(),
              number + QStringLiteral("        int     needle;"));
    const FindAllModel::Shown shown = form->ResultModel->shown(tabbed);
    ASSERT_EQ(shown.marks.size(), 1);
    EXPECT_EQ(shown.marks[0], QPoint(static_cast<int>(number.size()) + 16, 6));
    EXPECT_EQ(form->ResultModel->tip(tabbed), QStringLiteral("HASH.C:2:        int     needle;"));

    const int longRow = RowOfLine(QStringLiteral("HASH.C:3:") + QString::fromLatin1(words) +
                                  QStringLiteral("needle"));
    ASSERT_GE(longRow, 0);
    const QStringList tip = form->ResultModel->tip(longRow).split(QLatin1Char('\n'));
    EXPECT_GT(tip.size(), 3);
    for (const QString& line : tip) EXPECT_LE(line.size(), FindAllModel::kTipColumns);
    EXPECT_EQ(tip.join(QString()), form->ResultModel->grepLine(longRow));
    EXPECT_TRUE(tip.front().endsWith(QLatin1Char(' ')));  // broken between words
}

}  // namespace

namespace {

// Enter on a folded member's row opens its first result and leaves the fold; Next result
// unfolds the member whose result it shows (as the README says).
TEST_F(FindAll, enterKeepsAFoldAndNextResultUnfoldsTheMemberItShows) {
    Start();
    Found(QStringLiteral("needle"));
    const int qsort = RowOfLine("M QSORT.C");
    form->ResultModel->setFolded(qsort, true);
    form->Results->setFocus();
    form->Results->setCurrentIndex(form->ResultModel->index(qsort));
    QTest::keyClick(form->Results, Qt::Key_Return);
    ASSERT_NE(ViewFileForm, nullptr);
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("QSORT.C"));
    EXPECT_EQ(ViewFileForm->FileLines->matchLine(), 1);
    EXPECT_TRUE(form->ResultModel->isFolded(qsort));

    NextFindAllResult();
    EXPECT_FALSE(form->ResultModel->isFolded(qsort));
    EXPECT_EQ(form->Results->currentIndex().row(), RowOfLine("QSORT.C:2:static int needle;"));
}

}  // namespace
