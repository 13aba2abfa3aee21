// Every window the program places stays on the screen's available area, frame included: the
// rule on its own, then the real windows on the offscreen screen.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "tests/ui/support/ui_test_support.h"
#include "ui/common/about.h"
#include "ui/common/loaderr.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/screen_fit.h"
#include "ui/navigation/notes.h"
#include "ui/search/find_all.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/viewfile.h"

namespace {

const QRect kScreen(0, 0, 640, 512);  // 1280x1024 at twice the scale
const QMargins kFrame(4, 24, 4, 4);

TEST(FitOnScreen, keepsTheWholeFrameInsideTheAvailableArea) {
    struct Case {
        const char* what;
        QRect inside;
        bool placed;
        QRect expected;
    };
    const Case cases[] = {
        {"fits: unchanged", {100, 100, 200, 100}, true, {100, 100, 200, 100}},
        {"the main window's first place, too wide and low",
         {87, 58, 640, 480},
         true,
         {4, 28, 632, 480}},
        {"past the bottom edge, title bar on the area: moved up",
         {100, 450, 200, 100},
         true,
         {100, 408, 200, 100}},
        {"past the right edge, title bar on the area: moved left",
         {600, 100, 200, 100},
         true,
         {436, 100, 200, 100}},
        {"the frame's bottom edge one pixel past the area: moved up by it",
         {100, 409, 200, 100},
         true,
         {100, 408, 200, 100}},
        {"the frame on the area's last row: where it was put",
         {100, 408, 200, 100},
         true,
         {100, 408, 200, 100}},
        {"wholly past the bottom right corner: moved in",
         {700, 600, 200, 100},
         true,
         {436, 408, 200, 100}},
        {"above and left of the area: moved in", {-50, -30, 200, 100}, true, {4, 24, 200, 100}},
        {"higher than the room: as high as the room", {10, 40, 200, 900}, true, {10, 24, 200, 484}},
        {"the window manager places it: only made smaller",
         {0, 0, 720, 480},
         false,
         {0, 0, 632, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitOnScreen(c.inside, kFrame, kScreen, {}, c.placed), c.expected) << c.what;
}

TEST(FitOnScreen, neverMakesAWindowSmallerThanItsMinimum) {
    EXPECT_EQ(FitOnScreen({0, 30, 200, 900}, kFrame, kScreen, {100, 600}, true),
              QRect(4, 24, 200, 600));
}

// A window that cannot be made as narrow as the room keeps its title bar on the area: its top
// left corner, not its right edge, is put inside.
TEST(FitOnScreen, aWindowWiderThanTheRoomKeepsItsTopLeftOnTheArea) {
    EXPECT_EQ(FitOnScreen({300, 50, 700, 100}, kFrame, kScreen, {700, 0}, true),
              QRect(4, 50, 700, 100));
    EXPECT_EQ(FitOnScreen({-300, 50, 700, 100}, kFrame, kScreen, {700, 0}, true),
              QRect(4, 50, 700, 100));
}

class WindowsOnScreen : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection();
        available_ = MainForm->screen()->availableGeometry();
    }

    // The window, its frame included, lies on the available area.
    void ExpectOnScreen(QWidget* window) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QRect outer = window->frameGeometry();
        EXPECT_TRUE(available_.contains(outer))
            << qPrintable(tarnwick_test::WindowName(window)) << " at " << outer.x() << ","
            << outer.y() << " " << outer.width() << "x" << outer.height() << " on "
            << available_.width() << "x" << available_.height();
    }

    QRect available_;
};

// Windows placed or sized by the program past the screen's edges come back inside it when
// they are shown.
TEST_F(WindowsOnScreen, aWindowPlacedPastTheEdgesIsShownInside) {
    NotesForm->resize(available_.width() * 2, available_.height() * 2);
    NotesForm->move(available_.right() - 20, available_.bottom() - 20);
    MainForm->Notes1Click();
    ExpectOnScreen(NotesForm);

    TViewFileForm* view =
        CreateViewWindow(QPoint(available_.right() + 50, available_.bottom() + 50));
    ExpectOnScreen(view);
}

// The dialogs are fitted as the other windows are: Find text's, the About box, a message box.
TEST_F(WindowsOnScreen, dialogsPlacedPastTheEdgesAreShownInside) {
    MainForm->Find1Click();
    QWidget* find = MainForm->FindDialog1;
    ASSERT_TRUE(find->isVisible());
    find->hide();
    find->move(available_.right() - 30, available_.bottom() - 30);
    find->show();
    ExpectOnScreen(find);
    find->hide();

    for (QWidget* dialog : std::initializer_list<QWidget*>{AboutBox, LoadErrorBox}) {
        dialog->move(available_.right() - 30, available_.bottom() - 30);
        dialog->show();
        ExpectOnScreen(dialog);
        dialog->hide();
    }
}

TEST_F(WindowsOnScreen, findAllTooLargeForTheScreenIsMadeToFit) {
    MainForm->FindAll1Click();
    ASSERT_NE(FindAllForm, nullptr);
    FindAllForm->hide();
    FindAllForm->resize(available_.width() + 300, available_.height() + 300);
    FindAllForm->move(available_.topLeft() + QPoint(50, 50));
    FindAllForm->show();
    ExpectOnScreen(FindAllForm);
}

// At twice the scale a 1280x1024 screen is 640 wide: Find all's layout must be able to
// shrink to that with its frame, or the fit can only leave it sticking out.
TEST_F(WindowsOnScreen, findAllCanShrinkToAScreenAtTwiceTheScale) {
    MainForm->FindAll1Click();
    ASSERT_NE(FindAllForm, nullptr);
    EXPECT_LE(FindAllForm->minimumSizeHint().width() + kFrame.left() + kFrame.right(),
              kScreen.width());
    EXPECT_LE(FindAllForm->minimumSizeHint().height() + kFrame.top() + kFrame.bottom(),
              kScreen.height());
}

}  // namespace
