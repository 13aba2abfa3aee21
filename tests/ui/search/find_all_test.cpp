// Find all in the running program: every matching line of the collection in one window,
// grouped by member in Files order, while the pass runs off the UI thread.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <atomic>
#include <thread>

#include "core/common/test_hooks.h"
#include "tests/ui/search/search_test_support.h"
#include "ui/common/line_list_view.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/load_index.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_all.h"
#include "ui/viewer/viewfile.h"

namespace {

using Kind = FindAllRow::Kind;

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
        tarnwick::SetWholeFileReadHookForTesting({});
        SearchTest::TearDown();
    }

    void Start() {
        StartOnCollection();
        MainForm->FindAll1->trigger();
        form = FindAllForm;
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->isVisible(); }));
    }
    void Search(const QString& text, int scope = 0) {
        form->FindText->setText(text);
        form->Scope->setCurrentIndex(scope);
        form->FindButton->click();
    }
    void WaitDone() {
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->running(); }));
    }

    // The rows as "M name count", "  line: text", "! reason".
    QStringList Rows() const {
        QStringList rows;
        for (int n = 0; n < form->ResultModel->rowCount(); ++n) {
            const FindAllRow& row = form->ResultModel->row(n);
            switch (row.kind) {
                case Kind::Member:
                    rows << QStringLiteral("M %1 %2")
                                .arg(QString::fromStdString(row.text).mid(2, 12).trimmed())
                                .arg(row.count);
                    break;
                case Kind::Match:
                    rows << QStringLiteral("  %1: %2")
                                .arg(row.line + 1)
                                .arg(QString::fromStdString(row.text).trimmed());
                    break;
                case Kind::Unreadable:
                    rows << QStringLiteral("! ") + QString::fromStdString(row.text);
                    break;
            }
        }
        return rows;
    }
    QString Unreadable() const {
        return QStringLiteral("! Cannot read file \"%1\": it is a directory")
            .arg(collection_.file(QStringLiteral("BSEARCH.C")));
    }

    // Holds the read of HASH.C until the test lets it go or the window stops its pass.
    void HoldHashRead() {
        tarnwick::SetWholeFileReadHookForTesting([this](std::size_t size) {
            if (size != kHashSize) return;
            held = true;
            while (!release && !(FindAllForm && FindAllForm->stopping())) std::this_thread::yield();
        });
    }

    TFindAllForm* form = nullptr;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
};

TEST_F(FindAll, listsEveryMatchingLineByMemberInFilesOrderAndUnreadableMembersLast) {
    Start();
    const std::int32_t findFile = MainForm->FindFileIndex;
    const std::int64_t findLine = MainForm->FindLineIndex;
    Search(QStringLiteral("needle"));
    WaitDone();
    EXPECT_EQ(Rows(), (QStringList{"M QSORT.C 2", "  2: static int needle;",
                                   "  4: int main(void) { return needle; }", "M HEAP.C 1",
                                   "  1: int needle_count;", "M HASH.C 3", "  2: needle needle",
                                   "  3: /* needle */", "  5: end needle", Unreadable()}));
    EXPECT_TRUE(form->Summary->text().startsWith(
        QStringLiteral("Searched 6 of 6 members, 6 matches in 3 members")))
        << qPrintable(form->Summary->text());
    EXPECT_TRUE(form->Summary->text().contains(QStringLiteral("1 unreadable")));
    // The match is marked where it stands in the shown line.
    const QModelIndex hashLine = form->ResultModel->index(6);
    const QString shown = hashLine.data().toString();
    const QPoint mark = hashLine.data(FindAllModel::kMarkRole).toPoint();
    EXPECT_EQ(shown.mid(mark.x(), mark.y()), QStringLiteral("needle"));
    // Find text's state and windows are untouched, and no box was shown.
    EXPECT_EQ(MainForm->FindFileIndex, findFile);
    EXPECT_EQ(MainForm->FindLineIndex, findLine);
    EXPECT_EQ(MainForm->FindView, nullptr);
    EXPECT_TRUE(boxes->answered().isEmpty());

    // Match case and whole word, as in Find text.
    form->MatchCase->setChecked(true);
    Search(QStringLiteral("Needle"));
    WaitDone();
    EXPECT_EQ(Rows(), (QStringList{Unreadable()}));
    form->MatchCase->setChecked(false);
    form->WholeWord->setChecked(true);
    Search(QStringLiteral("need"));
    WaitDone();
    EXPECT_EQ(Rows(), (QStringList{Unreadable()}));
}

TEST_F(FindAll, searchesTheSelectedSectionOrTheSelectedGroupOnly) {
    Start();
    SectionsForm->SectionList->setItemIndex(1);  // Sorting: QSORT.C to LIST.C
    Search(QStringLiteral("needle"), 1);
    WaitDone();
    EXPECT_EQ(Rows(), (QStringList{"M QSORT.C 2", "  2: static int needle;",
                                   "  4: int main(void) { return needle; }", "M HEAP.C 1",
                                   "  1: int needle_count;"}));
    EXPECT_TRUE(form->Summary->text().startsWith(QStringLiteral("Searched 4 of 4 members")));

    GroupsForm->GroupList->setItemIndex(3);  // Tables: BSEARCH.C and HASH.C
    Search(QStringLiteral("needle"), 2);
    WaitDone();
    EXPECT_EQ(Rows(), (QStringList{"M HASH.C 3", "  2: needle needle", "  3: /* needle */",
                                   "  5: end needle", Unreadable()}));
}

TEST_F(FindAll, stopEndsThePassAndKeepsWhatArrived) {
    Start();
    HoldHashRead();
    Search(QStringLiteral("needle"));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return held.load(); }));
    // The members before the held one arrive while the pass waits.
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->ResultModel->rowCount() == 5; }));
    EXPECT_TRUE(form->running());
    EXPECT_TRUE(form->StopButton->isEnabled());
    form->StopButton->click();
    EXPECT_FALSE(form->running());
    EXPECT_FALSE(form->StopButton->isEnabled());
    // BSEARCH.C came before the held member: it is listed, at the end.
    EXPECT_EQ(Rows(), (QStringList{"M QSORT.C 2", "  2: static int needle;",
                                   "  4: int main(void) { return needle; }", "M HEAP.C 1",
                                   "  1: int needle_count;", Unreadable()}));
    EXPECT_TRUE(form->Summary->text().startsWith(QStringLiteral("Stopped: searched ")))
        << qPrintable(form->Summary->text());

    // The next Find runs the whole pass again.
    release = true;
    Search(QStringLiteral("needle"));
    WaitDone();
    EXPECT_EQ(Rows().size(), 10);
}

TEST_F(FindAll, loadingAnIndexStopsThePassAndClearsItsResults) {
    collection_.add(QStringLiteral("ui/other.ndx"), QStringLiteral("other.ndx"));
    Start();
    HoldHashRead();
    Search(QStringLiteral("needle"));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return held.load(); }));
    ASSERT_EQ(LoadIndex(collection_.file(QStringLiteral("other.ndx")).toStdString()), 1);
    EXPECT_FALSE(form->running());
    EXPECT_EQ(form->ResultModel->rowCount(), 0);
    EXPECT_TRUE(boxes->answered().isEmpty());
}

TEST_F(FindAll, aMatchOpensItsMemberWithItsLineSelectedAndAMemberLineAtItsFirstMatch) {
    Start();
    Search(QStringLiteral("needle"));
    WaitDone();
    form->OpenResult(2);  // QSORT.C line 4
    ASSERT_NE(ViewFileForm, nullptr);
    TViewFileForm* first = ViewFileForm;
    EXPECT_EQ(first->windowTitle(), QStringLiteral("QSORT.C"));
    EXPECT_EQ(first->FileLines->itemIndex(), 3);
    EXPECT_EQ(MainForm->ViewSlots[0], first);

    form->OpenResult(5);  // the HASH.C line: its first match, line 2
    ASSERT_NE(ViewFileForm, first);
    EXPECT_EQ(ViewFileForm->windowTitle(), QStringLiteral("HASH.C"));
    EXPECT_EQ(ViewFileForm->FileLines->itemIndex(), 1);
    EXPECT_EQ(MainForm->ViewSlots[1], ViewFileForm);
    EXPECT_EQ(MainForm->FindView, nullptr);
}

TEST_F(FindAll, isATools_entryWithItsKeyAndAToolbarButtonOfItsOwn) {
    StartOnCollection();
    EXPECT_EQ(MainForm->FindAll1->text(), QStringLiteral("Find &all"));
    EXPECT_EQ(MainForm->FindAll1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    EXPECT_EQ(MainForm->Tools1->actions().last(), MainForm->FindAll1);
    QToolButton* button = MainForm->FindAllButton;
    EXPECT_EQ(button->toolTip(), QStringLiteral("Find all"));
    EXPECT_FALSE(button->icon().pixmap(22, 22).isNull());
    EXPECT_GT(button->x(), MainForm->AboutButton->x());
    button->click();
    ASSERT_NE(FindAllForm, nullptr);
    EXPECT_TRUE(tarnwick_test::WaitFor([] { return FindAllForm->isVisible(); }));
    EXPECT_EQ(FindAllForm->FindText->maxLength(), 255);
}

}  // namespace
