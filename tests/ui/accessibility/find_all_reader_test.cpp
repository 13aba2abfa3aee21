// What a screen reader reads of Find all: its results as a tree of members and their lines,
// with levels and fold states, the events that tell it the current row and a fold, and the
// scope's box named by its entry.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "tests/ui/search/search_test_support.h"
#include "ui/common/spoken_notice.h"
#include "ui/common/test_hooks.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"
#include "ui/search/find_all.h"
#include "ui/search/find_all_accessible.h"

namespace {

using tarnwick_test::WaitFor;

// An event as a reader receives it: what happened, to which row (by its interface, as Qt
// hands it on) and, for a state change, whether it is the expanded and collapsed states.
struct Told {
    QAccessible::Event type;
    // Borrowed, not owned. CountOf asks it for its name later, so the interface has to exist until
    // the counting is done.
    QAccessibleInterface* iface;
    bool folding = false;
};

// Record is a plain function and cannot reach the fixture, so this points it at the running test's
// `told`. While it is null, events are dropped.
std::vector<Told>* Recorded = nullptr;

void Record(QAccessibleEvent* event) {
    if (!Recorded) return;
    Told told{event->type(), event->accessibleInterface()};
    if (event->type() == QAccessible::StateChanged) {
        // changedStates marks which states changed, not their new values. Folding and unfolding
        // therefore look the same here, and a test tells them apart by asking the row for its
        // state.
        const QAccessible::State changed =
            static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        // A fold swaps the two states, so both have to be marked. A change of, say, only `focused`
        // leaves this false.
        told.folding = changed.expanded && changed.collapsed;
    }
    Recorded->push_back(told);
}

// Each test starts with a finished search for "needle", the rows unfolded and an empty record of
// events.
class FindAllReader : public tarnwick_test::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // BSEARCH.C exists but cannot be read: a problem's row after the members'.
        QDir().mkdir(collection_.file(QStringLiteral("BSEARCH.C")));
        StartOnCollection();
        MainForm->FindAll1->trigger();
        form = FindAllForm;
        ASSERT_NE(form, nullptr);
        form->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return form->isActiveWindow(); }));
        form->FindText->setText(QStringLiteral("needle"));
        form->FindButton->click();
        // The results are complete only when the search has stopped running; counting rows earlier
        // could find just part of them.
        ASSERT_TRUE(WaitFor([&] { return !form->running(); }));
        // QSORT.C (lines 2 and 4), HEAP.C (line 1), HASH.C (line 2), BSEARCH.C unreadable.
        ASSERT_EQ(form->ResultModel->rowCount(), 8);
        tree = QAccessible::queryAccessibleInterface(form->Results);
        ASSERT_NE(tree, nullptr);
        // Recording starts last, so the events of opening the window and filling the list are not
        // in `told` and the tests can count from zero.
        Recorded = &told;
        SetAccessibleEventSinkForTesting(Record);
    }
    void TearDown() override {
        // The sink goes before the base class takes its windows down, so events raised by that are
        // not written into `told`.
        SetAccessibleEventSinkForTesting(nullptr);
        Recorded = nullptr;
        SearchTest::TearDown();
    }

    // The events of `type` told of the row named `name`.
    int CountOf(QAccessible::Event type, const QString& name, bool folding = false) const {
        // Names are compared as they are now, not as they were when the event came. `folding`
        // counts only for StateChanged; for other types it is ignored.
        int n = 0;
        for (const Told& t : told)
            if (t.type == type && t.iface && t.iface->text(QAccessible::Name) == name &&
                (type != QAccessible::StateChanged || t.folding == folding))
                ++n;
        return n;
    }
    // `child` is a position among the rows shown, not a member's number: 1 is a line of QSORT.C
    // while that member is unfolded, and HEAP.C once it is folded.
    QString MemberName(int child) const { return tree->child(child)->text(QAccessible::Name); }

    TFindAllForm* form = nullptr;
    QAccessibleInterface* tree = nullptr;
    // Recorded holds this vector's address from the end of SetUp until TearDown.
    std::vector<Told> told;
};

TEST_F(FindAllReader, theResultsAreATreeOfMembersWithTheirLinesUnderThem) {
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    struct Row {
        QString name;  // a member's row: what it holds
        int level;
        bool expandable;
    };
    // One entry for each row in display order: QSORT.C gives 3, HEAP.C 2, HASH.C 2 and the
    // unreadable file 1, which makes 8.
    const Row rows[] = {
        {QStringLiteral("QSORT.C"), 1, true},
        {QStringLiteral("QSORT.C line 2: static int needle;"), 2, false},
        {QStringLiteral("QSORT.C line 4: int main(void) { return needle; }"), 2, false},
        {QStringLiteral("HEAP.C"), 1, true},
        {QStringLiteral("HEAP.C line 1: int needle_count;"), 2, false},
        {QStringLiteral("HASH.C"), 1, true},
        {QStringLiteral("HASH.C line 2: /* needle */"), 2, false},
        {QStringLiteral("Cannot read file"), 1, false},
    };
    ASSERT_EQ(tree->childCount(), static_cast<int>(std::size(rows)));
    for (int n = 0; n < tree->childCount(); ++n) {
        const Row& r = rows[n];
        SCOPED_TRACE(r.name.toStdString());
        QAccessibleInterface* row = tree->child(n);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::TreeItem);
        // A line's name is compared whole. A row at level 1 may say more than the text listed
        // here, so it only has to contain it.
        if (r.level == 2)
            EXPECT_EQ(row->text(QAccessible::Name), r.name);
        else
            EXPECT_TRUE(row->text(QAccessible::Name).contains(r.name))
                << qPrintable(row->text(QAccessible::Name));
        EXPECT_EQ(FindAllResultsAccessible::level(row), r.level);
        // The interface tree is flat: a line's parent is the tree, not its member's row, and its
        // index counts all rows. Only level() tells a line from a member.
        EXPECT_EQ(row->parent(), tree);
        EXPECT_EQ(tree->indexOfChild(row), n);
        EXPECT_EQ(bool(row->state().expandable), r.expandable);
        // Nothing has been folded yet, so the rows that can expand are exactly the expanded ones.
        // Lines and the problem's row are neither expanded nor collapsed.
        EXPECT_EQ(bool(row->state().expanded), r.expandable);
        EXPECT_FALSE(row->state().collapsed);
    }
}

TEST_F(FindAllReader, downFromTheTextFocusesTheCurrentRowAndEachMoveIsToldOnce) {
    const QString qsort = MemberName(0);
    const QString line2 = QStringLiteral("QSORT.C line 2: static int needle;");
    form->FindText->setFocus();
    ASSERT_TRUE(WaitFor([&] { return form->FindText->hasFocus(); }));
    QTest::keyClick(form->FindText, Qt::Key_Down);
    // The first Down only moves the focus into the results: it lands on row 0, already current,
    // and does not step on to row 1.
    ASSERT_TRUE(WaitFor([&] { return CountOf(QAccessible::Focus, qsort) == 1; }));
    ASSERT_NE(tree->focusChild(), nullptr);
    EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), qsort);
    EXPECT_TRUE(tree->focusChild()->state().focused);

    QTest::keyClick(form->Results, Qt::Key_Down);
    // The wait ends at the first event for the row; the exact counts further down are what catch a
    // second one.
    ASSERT_TRUE(WaitFor([&] { return CountOf(QAccessible::Focus, line2) >= 1; }));
    ASSERT_NE(tree->focusChild(), nullptr);
    EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), line2);
    EXPECT_TRUE(tree->focusChild()->state().focused);
    EXPECT_TRUE(tree->focusChild()->state().selected);
    EXPECT_FALSE(tree->child(0)->state().focused);
    EXPECT_EQ(tree->indexOfChild(tree->focusChild()), 1);
    // Once, and nothing said of a selection: the lone selected row is the current one.
    EXPECT_EQ(CountOf(QAccessible::Focus, line2), 1);
    EXPECT_EQ(CountOf(QAccessible::Focus, qsort), 1);
    for (const Told& t : told) EXPECT_NE(t.type, QAccessible::SelectionWithin);
}

TEST_F(FindAllReader, foldingAMemberIsToldAsItsStateAndSaidInANotice) {
    // The name is taken while the member is unfolded and matched again after each fold, so folding
    // must not change it.
    const QString qsort = MemberName(0);
    form->Results->setFocus();
    ASSERT_TRUE(WaitFor([&] { return form->Results->hasFocus(); }));
    // Left and Right act on the current row, so the member is made current first. Waiting for its
    // focus event before clearing keeps that move out of the counts below.
    form->Results->setCurrentIndex(form->ResultModel->index(0));
    ASSERT_TRUE(WaitFor([&] { return CountOf(QAccessible::Focus, qsort) >= 1; }));
    told.clear();

    QTest::keyClick(form->Results, Qt::Key_Left);
    // The same interface is asked again after unfolding, so it has to stay valid through both
    // changes.
    QAccessibleInterface* member = tree->child(0);
    EXPECT_TRUE(member->state().collapsed);
    EXPECT_FALSE(member->state().expanded);
    EXPECT_TRUE(member->state().expandable);
    // The two lines of QSORT.C are gone: 8 - 2 = 6. HEAP.C moves from index 3 to 1 and its line
    // from 4 to 2.
    EXPECT_EQ(tree->childCount(), 6);
    EXPECT_EQ(CountOf(QAccessible::StateChanged, qsort, true), 1);
    EXPECT_EQ(LastSaidToScreenReader(form), QStringLiteral("collapsed"));
    // Its lines are no longer rows; the rows after them are the same rows.
    EXPECT_TRUE(MemberName(1).contains(QStringLiteral("HEAP.C")));
    EXPECT_EQ(tree->child(2)->text(QAccessible::Name),
              QStringLiteral("HEAP.C line 1: int needle_count;"));
    EXPECT_EQ(FindAllResultsAccessible::level(tree->child(2)), 2);
    // Cleared so that the count of 1 after Right is the unfolding alone, not the fold before it.
    told.clear();

    QTest::keyClick(form->Results, Qt::Key_Right);
    EXPECT_TRUE(member->state().expanded);
    EXPECT_FALSE(member->state().collapsed);
    EXPECT_EQ(tree->childCount(), 8);
    EXPECT_EQ(tree->child(1)->text(QAccessible::Name),
              QStringLiteral("QSORT.C line 2: static int needle;"));
    EXPECT_EQ(CountOf(QAccessible::StateChanged, qsort, true), 1);
    EXPECT_EQ(LastSaidToScreenReader(form), QStringLiteral("expanded"));
}

TEST_F(FindAllReader, theScopesBoxIsDescribedByTheEntryItHas) {
    QAccessibleInterface* scope = QAccessible::queryAccessibleInterface(form->Scope);
    ASSERT_NE(scope, nullptr);
    // Asks the interface afresh at each call, so a description kept from an earlier entry would
    // show up as a mismatch.
    auto said = [&] { return scope->text(QAccessible::Description); };
    EXPECT_EQ(said(), QStringLiteral("In: Whole index"));
    // The enum value serves as the box's index, so the entries have to stand in the order of
    // FindAllScope.
    form->Scope->setCurrentIndex(static_cast<int>(FindAllScope::Group));
    EXPECT_EQ(said(), QStringLiteral("In: ") + form->Scope->currentText());
    EXPECT_TRUE(said().startsWith(QStringLiteral("In: Group: "))) << qPrintable(said());
    // Another group chosen: the entry's text changes, and the description with it.
    const QString before = said();
    // Picks a group other than the current one: from 1 it goes to 0, from anything else to 1.
    // Choosing the same group again would leave the text as it was and fail the comparison below.
    GroupsForm->GroupList->setItemIndex(GroupsForm->GroupList->itemIndex() == 1 ? 0 : 1);
    // The scope's index stays on Group throughout; only the text of that entry is renewed, and the
    // description has to follow without a change of index.
    form->NameScopes();
    EXPECT_NE(said(), before);
    EXPECT_EQ(said(), QStringLiteral("In: ") + form->Scope->currentText());
}

}  // namespace
