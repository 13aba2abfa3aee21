/*
 * Checks how the main window lays out its child windows, first the band arithmetic alone, then on
 * a real QMdiArea. The fixture drives the main form through its menu commands and through resizes,
 * and then reads back the geometry, stacking order, active child and the Tiled and Cascaded flags.
 * Those two flags tell which arrangement is in force, and a later resize is expected to repeat it.
 * A test that logs activations starts the log after its own set-up, so that the log holds just
 * what the tested command did.
 */
#include <QMdiArea>
#include <QMdiSubWindow>

#include "tests/ui/support/ui_test_support.h"
#include "ui/mainwin/horizontal_bands.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"

namespace {

// The bands get height / count pixels, and the first height % count of them get one more. For 302
// and 3 that is 100 with 2 left over, so the heights are 101, 101 and 100. With a height of 2 the
// last band is empty but still listed, and a count of 0 gives an empty list.
TEST(HorizontalBands, shareTheHeightFromTheTopWithTheRemainderInTheFirstBands) {
    struct Case {
        QRect area;
        int count;
        QList<QRect> bands;
    };
    const Case cases[] = {
        {{0, 0, 600, 300}, 3, {{0, 0, 600, 100}, {0, 100, 600, 100}, {0, 200, 600, 100}}},
        {{0, 0, 600, 302}, 3, {{0, 0, 600, 101}, {0, 101, 600, 101}, {0, 202, 600, 100}}},
        {{5, 10, 80, 40}, 1, {{5, 10, 80, 40}}},
        {{0, 0, 600, 300}, 0, {}},
        {{0, 0, 600, 2}, 3, {{0, 0, 600, 1}, {0, 1, 600, 1}, {0, 2, 600, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(HorizontalBands(c.area, c.count), c.bands);
}

class Arrangement : public tarnwick_test::ProgramTest {
protected:
    QMdiArea* frame() const { return MainForm->MdiArea; }
    // The three children as full-width bands that fill the client area, top to bottom.
    void expectBands() const {
        // The viewport is measured, not the QMdiArea, because the children are placed in viewport
        // coordinates.
        const QRect area = frame()->viewport()->rect();
        const QList<QMdiSubWindow*> order = tarnwick_test::ChildrenTopDown();
        EXPECT_EQ(order, (QList<QMdiSubWindow*>{SectionsForm, GroupsForm, FilesForm}));
        // Each child must start where the one above it ended, and the last must end at the bottom
        // edge. This rules out gaps and overlaps without fixing the heights, so the check holds at
        // any window size.
        int top = 0;
        for (QMdiSubWindow* child : order) {
            EXPECT_EQ(child->x(), 0);
            EXPECT_EQ(child->width(), area.width());
            EXPECT_EQ(child->y(), top);
            top += child->height();
        }
        EXPECT_EQ(top, area.height());
    }
    // From here on, names in activated_ each child that becomes the active one, in turn.
    void recordActivations() {
        QObject::connect(frame(), &QMdiArea::subWindowActivated, &watching_,
                         [this](QMdiSubWindow* child) {
                             // Qt sends a null child when no child is active any more. It is
                             // logged as an empty name, so such a moment shows up in the
                             // comparison as well.
                             activated_ << (child ? tarnwick_test::WindowName(child) : QString());
                         });
    }
    void resizeMainForm(QSize size) {
        MainForm->resize(size);
        // A failed wait leaves just this helper, and the calling test goes on. The events are
        // processed afterwards so that the rearrangement is done before the caller looks at the
        // children.
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return MainForm->size() == size; }));
        QApplication::processEvents();
    }

    QStringList activated_;

private:
    // Context object of the connection, which ends with it. Members are destroyed in reverse
    // order, so declared after activated_ it goes first, and no late signal can write to a
    // destroyed list.
    QObject watching_;
};

TEST_F(Arrangement, startUpTilesSectionsGroupsFilesWithSectionsActive) {
    StartIn(collection_.path());
    expectBands();
    EXPECT_EQ(frame()->activeSubWindow(), SectionsForm);
    EXPECT_TRUE(MainForm->Tiled);
    EXPECT_FALSE(MainForm->Cascaded);
}

TEST_F(Arrangement, tileWithFilesActiveGivesTheBandsAndGivesFilesTheFocusBack) {
    StartOnCollection();
    // Cascading first takes the children out of their bands, so the later check proves that Tile
    // put them back.
    MainForm->Cascade1Click();
    MainForm->Files1Click();
    ASSERT_EQ(frame()->activeSubWindow(), FilesForm);

    MainForm->Tile1->trigger();
    expectBands();
    EXPECT_EQ(frame()->activeSubWindow(), FilesForm);
    EXPECT_EQ(QApplication::focusWidget(), FilesForm->FileList);
    EXPECT_TRUE(MainForm->Tiled);
    EXPECT_FALSE(MainForm->Cascaded);
}

TEST_F(Arrangement, resizeAfterTileRestoresAChildMovedByHand) {
    StartOnCollection();
    // This geometry fits no band, so expectBands passes only if the resize laid the children out
    // again.
    GroupsForm->setGeometry(40, 30, 200, 90);
    resizeMainForm({760, 560});
    expectBands();
    EXPECT_EQ(frame()->activeSubWindow(), SectionsForm);
}

TEST_F(Arrangement, resizeAfterTileRunsTheWholeTileAndKeepsTheActiveChild) {
    StartOnCollection();
    MainForm->Groups1Click();
    // Lowering changes the stacking order but not the active child. The tile has to cope with an
    // active child that is not in front.
    GroupsForm->lower();
    GroupsForm->move(40, 300);
    recordActivations();

    resizeMainForm({760, 560});
    expectBands();
    EXPECT_EQ(frame()->activeSubWindow(), GroupsForm);
    // The tile activates the children from the bottom band to the top one, then gives the
    // activation back to the child that had it. Groups was active at the start, so it appears
    // twice: once in its turn and once at the end.
    EXPECT_EQ(activated_, (QStringList{"FilesForm", "GroupsForm", "SectionsForm", "GroupsForm"}));
}

TEST_F(Arrangement, cascadeShowsAndActivatesNoChildFirst) {
    StartOnCollection();
    MainForm->Groups1Click();
    // StackingOrder lists the children from back to front, so the last one is the topmost.
    const QList<QMdiSubWindow*> frontLast = frame()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(frontLast.back(), GroupsForm);
    recordActivations();

    MainForm->Cascade1Click();
    EXPECT_EQ(frame()->subWindowList(QMdiArea::StackingOrder), frontLast);
    EXPECT_EQ(frame()->activeSubWindow(), GroupsForm);
    EXPECT_EQ(activated_, QStringList());
}

TEST_F(Arrangement, cascadeOverlapsTheChildrenAndEveryResizeCascadesAgain) {
    StartIn(collection_.path());
    MainForm->Cascade1->trigger();
    EXPECT_FALSE(MainForm->Tiled);
    EXPECT_TRUE(MainForm->Cascaded);
    // Kept to compare with the second cascade after the resize.
    const QRect cascaded = FilesForm->geometry();
    EXPECT_NE(SectionsForm->pos(), GroupsForm->pos());
    EXPECT_NE(GroupsForm->pos(), FilesForm->pos());
    EXPECT_LT(FilesForm->width(), frame()->viewport()->width());

    FilesForm->setGeometry(300, 200, 100, 60);
    resizeMainForm({760, 560});
    EXPECT_NE(FilesForm->geometry(), QRect(300, 200, 100, 60));
    // Just the corner is compared, since the cascaded size may follow the new size of the area.
    EXPECT_EQ(FilesForm->pos(), cascaded.topLeft());
    EXPECT_TRUE(MainForm->Cascaded);
}

TEST_F(Arrangement, resizeBeforeInitViewerArrangesNothing) {
    CreateFormsIn(collection_.path());
    // With neither flag set there is no arrangement for a resize to repeat, so the geometries must
    // stay as they were created.
    ASSERT_FALSE(MainForm->Tiled);
    ASSERT_FALSE(MainForm->Cascaded);
    const QList<QRect> before = {SectionsForm->geometry(), GroupsForm->geometry(),
                                 FilesForm->geometry()};
    resizeMainForm({780, 580});
    EXPECT_EQ(
        (QList<QRect>{SectionsForm->geometry(), GroupsForm->geometry(), FilesForm->geometry()}),
        before);
}

TEST_F(Arrangement, notesWindowIsNeverArranged) {
    StartIn(collection_.path());
    MainForm->Notes1Click();
    NotesForm->setGeometry(500, 400, 300, 200);
    // Read back after setting it, so the test compares with what the window really took.
    const QRect notes = NotesForm->geometry();
    MainForm->Tile1Click();
    MainForm->Cascade1Click();
    resizeMainForm({700, 520});
    EXPECT_EQ(NotesForm->geometry(), notes);
    // The notes window is not among the area's children, so the count stays at three with it open.
    EXPECT_EQ(frame()->subWindowList().size(), 3);
}

TEST_F(Arrangement, childrenHaveNoWindowButtonsAndStayOpenWhenAskedToClose) {
    StartIn(collection_.path());
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // three different form classes.
    for (QMdiSubWindow* child :
         {static_cast<QMdiSubWindow*>(SectionsForm), static_cast<QMdiSubWindow*>(GroupsForm),
          static_cast<QMdiSubWindow*>(FilesForm)}) {
        const Qt::WindowFlags flags = child->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child->systemMenu(), nullptr);
        // A false result means the child refused the close event. The area's own request to close
        // all children, below, must be refused too.
        EXPECT_FALSE(child->close());
        EXPECT_TRUE(child->isVisible());
    }
    frame()->closeAllSubWindows();
    EXPECT_EQ(frame()->subWindowList().size(), 3);
    EXPECT_TRUE(FilesForm->isVisible());
}

}  // namespace
