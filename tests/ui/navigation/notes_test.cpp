// The Notes window comes back where the user left it: closed, or hidden by a load, and shown
// again by View > Notes, it takes its last place and size before it shows, so the window system
// is told where it goes rather than placing it anew.

#include <QWindow>

#include "tests/ui/support/ui_test_support.h"
#include "ui/mainwin/load_index.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/notes.h"

namespace {

class NotesPlace : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection("ui/navigation.ndx");
    }

    // The window shown by View > Notes, then moved and sized as the user does: by the window
    // system, which tells Qt afterwards.
    QRect showAndPlaceByUser() {
        MainForm->Notes1Click();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(NotesForm));
        QWindow* window = NotesForm->windowHandle();
        window->setGeometry(QRect(310, 205, 430, 260));
        EXPECT_TRUE(tarnwick_test::WaitFor(
            [] { return NotesForm->geometry().topLeft() == QPoint(310, 205); }));
        return NotesForm->geometry();
    }

    // While the window is hidden the window system may put it anywhere.
    static void replacedWhileHidden() {
        NotesForm->windowHandle()->setGeometry(QRect(-200, -150, 900, 700));
        QApplication::processEvents();
    }
};

TEST_F(NotesPlace, closedAndShownAgainComesBackWhereAndAsLargeAsItWas) {
    const QRect placed = showAndPlaceByUser();
    ASSERT_EQ(placed.size(), QSize(430, 260));
    NotesForm->close();
    ASSERT_FALSE(NotesForm->isVisible());
    replacedWhileHidden();

    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NotesForm));
    EXPECT_EQ(NotesForm->geometry(), placed);
    // Placed by the program, so the window system is given the place when the window maps.
    EXPECT_TRUE(NotesForm->testAttribute(Qt::WA_Moved));
}

TEST_F(NotesPlace, hiddenByALoadAndShownAgainComesBackWhereItWas) {
    const QRect placed = showAndPlaceByUser();
    LoadIndex("Pellicor.ndx");
    ASSERT_FALSE(NotesForm->isVisible());
    replacedWhileHidden();

    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NotesForm));
    EXPECT_EQ(NotesForm->geometry(), placed);
}

TEST_F(NotesPlace, everyCloseTakesTheLatestPlace) {
    showAndPlaceByUser();
    NotesForm->close();
    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NotesForm));
    NotesForm->windowHandle()->setGeometry(QRect(120, 140, 380, 220));
    ASSERT_TRUE(
        tarnwick_test::WaitFor([] { return NotesForm->geometry().topLeft() == QPoint(120, 140); }));
    const QRect second = NotesForm->geometry();
    NotesForm->close();
    replacedWhileHidden();

    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NotesForm));
    EXPECT_EQ(NotesForm->geometry(), second);
}

}  // namespace
