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
#include "ui/common/test_hooks.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"
#include "ui/search/find_all.h"

namespace {

using tarnwick_test::WaitFor;

// An event as a reader receives it: what happened, to which row (by its interface, as Qt
// hands it on) and, for a state change, whether it is the expanded and collapsed states.
struct Told {
    QAccessible::Event type;
    QAccessibleInterface* iface;
    bool folding = false;
};

std::vector<Told>* Recorded = nullptr;

void Record(QAccessibleEvent* event) {
    if (!Recorded) return;
    Told told{event->type(), event->accessibleInterface()};
    if (event->type() == QAccessible::StateChanged) {
        const QAccessible::State changed =
            static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        told.folding = changed.expanded && changed.collapsed;
    }
    Recorded->push_back(told);
}

// A row's level in the tree: 1 for the results list's own children.
int Level(QAccessibleInterface* row, QAccessibleInterface* tree) {
    int level = 0;
    for (QAccessibleInterface* at = row; at && at != tree; at = at->parent()) ++level;
    return level;
}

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
        ASSERT_TRUE(WaitFor([&] { return !form->running(); }));
        // QSORT.C (lines 2 and 4), HEAP.C (line 1), HASH.C (line 2), BSEARCH.C unreadable.
        ASSERT_EQ(form->ResultModel->rowCount(), 8);
        tree = QAccessible::queryAccessibleInterface(form->Results);
        ASSERT_NE(tree, nullptr);
        Recorded = &told;
        SetAccessibleEventSinkForTesting(Record);
    }
    void TearDown() override {
        SetAccessibleEventSinkForTesting(nullptr);
        Recorded = nullptr;
        SearchTest::TearDown();
    }

    // The events of `type` told of the row named `name`.
    int CountOf(QAccessible::Event type, const QString& name, bool folding = false) const {
        int n = 0;
        for (const Told& t : told)
            if (t.type == type && t.iface && t.iface->text(QAccessible::Name) == name &&
                (type != QAccessible::StateChanged || t.folding == folding))
                ++n;
        return n;
    }
    QString MemberName(int child) const { return tree->child(child)->text(QAccessible::Name); }

    TFindAllForm* form = nullptr;
    QAccessibleInterface* tree = nullptr;
    std::vector<Told> told;
};

TEST_F(FindAllReader, theResultsAreATreeOfMembersWithTheirLinesUnderThem) {
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    ASSERT_EQ(tree->childCount(), 4);
    struct Row {
        int child;  // of the tree; under it, the rows of its lines
        QString startsWith;
        QStringList lines;
        bool expandable;
    };
    const Row rows[] = {
        {0,
         QStringLiteral("QSORT.C"),
         {QStringLiteral("QSORT.C line 2: static int needle;"),
          QStringLiteral("QSORT.C line 4: int main(void) { return needle; }")},
         true},
        {1, QStringLiteral("HEAP.C"), {QStringLiteral("HEAP.C line 1: int needle_count;")}, true},
        {2, QStringLiteral("HASH.C"), {QStringLiteral("HASH.C line 2: /* needle */")}, true},
        {3, QStringLiteral("Cannot read file"), {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.startsWith.toStdString());
        QAccessibleInterface* member = tree->child(r.child);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->role(), QAccessible::TreeItem);
        EXPECT_TRUE(member->text(QAccessible::Name).contains(r.startsWith))
            << qPrintable(member->text(QAccessible::Name));
        EXPECT_EQ(Level(member, tree), 1);
        EXPECT_EQ(tree->indexOfChild(member), r.child);
        EXPECT_EQ(bool(member->state().expandable), r.expandable);
        EXPECT_EQ(bool(member->state().expanded), r.expandable);
        EXPECT_FALSE(member->state().collapsed);
        ASSERT_EQ(member->childCount(), r.lines.size());
        for (int n = 0; n < r.lines.size(); ++n) {
            QAccessibleInterface* line = member->child(n);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->role(), QAccessible::TreeItem);
            EXPECT_EQ(line->text(QAccessible::Name), r.lines[n]);
            EXPECT_EQ(Level(line, tree), 2);
            EXPECT_EQ(member->indexOfChild(line), n);
            EXPECT_FALSE(line->state().expandable);
        }
    }
}

TEST_F(FindAllReader, downFromTheTextFocusesTheCurrentRowAndEachMoveIsToldOnce) {
    const QString qsort = MemberName(0);
    const QString line2 = QStringLiteral("QSORT.C line 2: static int needle;");
    form->FindText->setFocus();
    ASSERT_TRUE(WaitFor([&] { return form->FindText->hasFocus(); }));
    QTest::keyClick(form->FindText, Qt::Key_Down);
    ASSERT_TRUE(WaitFor([&] { return CountOf(QAccessible::Focus, qsort) == 1; }));
    ASSERT_NE(tree->focusChild(), nullptr);
    EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), qsort);
    EXPECT_TRUE(tree->focusChild()->state().focused);

    QTest::keyClick(form->Results, Qt::Key_Down);
    ASSERT_TRUE(WaitFor([&] { return CountOf(QAccessible::Focus, line2) >= 1; }));
    ASSERT_NE(tree->focusChild(), nullptr);
    EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), line2);
    EXPECT_TRUE(tree->focusChild()->state().focused);
    EXPECT_TRUE(tree->focusChild()->state().selected);
    EXPECT_FALSE(tree->child(0)->state().focused);
    // Once, and nothing said of a selection: the lone selected row is the current one.
    EXPECT_EQ(CountOf(QAccessible::Focus, line2), 1);
    EXPECT_EQ(CountOf(QAccessible::Focus, qsort), 1);
    for (const Told& t : told) EXPECT_NE(t.type, QAccessible::SelectionWithin);
}

TEST_F(FindAllReader, foldingAMemberIsToldAsItsStateAndItsRowSpokenAgain) {
    const QString qsort = MemberName(0);
    form->Results->setFocus();
    ASSERT_TRUE(WaitFor([&] { return form->Results->hasFocus(); }));
    form->Results->setCurrentIndex(form->ResultModel->index(0));
    ASSERT_TRUE(WaitFor([&] { return CountOf(QAccessible::Focus, qsort) >= 1; }));
    told.clear();

    QTest::keyClick(form->Results, Qt::Key_Left);
    QAccessibleInterface* member = tree->child(0);
    EXPECT_TRUE(member->state().collapsed);
    EXPECT_FALSE(member->state().expanded);
    EXPECT_TRUE(member->state().expandable);
    EXPECT_EQ(member->childCount(), 0);
    EXPECT_EQ(CountOf(QAccessible::StateChanged, qsort, true), 1);
    EXPECT_EQ(CountOf(QAccessible::Focus, qsort), 1);
    // The rows after it are the same rows.
    EXPECT_TRUE(MemberName(1).contains(QStringLiteral("HEAP.C")));
    EXPECT_EQ(tree->child(1)->child(0)->text(QAccessible::Name),
              QStringLiteral("HEAP.C line 1: int needle_count;"));
    told.clear();

    QTest::keyClick(form->Results, Qt::Key_Right);
    EXPECT_TRUE(member->state().expanded);
    EXPECT_FALSE(member->state().collapsed);
    EXPECT_EQ(member->childCount(), 2);
    EXPECT_EQ(CountOf(QAccessible::StateChanged, qsort, true), 1);
    EXPECT_EQ(CountOf(QAccessible::Focus, qsort), 1);
}

TEST_F(FindAllReader, theScopesBoxIsDescribedByTheEntryItHas) {
    QAccessibleInterface* scope = QAccessible::queryAccessibleInterface(form->Scope);
    ASSERT_NE(scope, nullptr);
    auto said = [&] { return scope->text(QAccessible::Description); };
    EXPECT_EQ(said(), QStringLiteral("In: Whole index"));
    form->Scope->setCurrentIndex(static_cast<int>(FindAllScope::Group));
    EXPECT_EQ(said(), QStringLiteral("In: ") + form->Scope->currentText());
    EXPECT_TRUE(said().startsWith(QStringLiteral("In: Group: "))) << qPrintable(said());
    // Another group chosen: the entry's text changes, and the description with it.
    const QString before = said();
    GroupsForm->GroupList->setItemIndex(GroupsForm->GroupList->itemIndex() == 1 ? 0 : 1);
    form->NameScopes();
    EXPECT_NE(said(), before);
    EXPECT_EQ(said(), QStringLiteral("In: ") + form->Scope->currentText());
}

}  // namespace
