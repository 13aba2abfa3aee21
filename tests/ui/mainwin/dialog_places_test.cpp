// Where the two find dialogs open: apart, over the main window and clear of the Files list
// where it has room, and after that where the user left them, for the rest of the run.

#include <QLineEdit>
#include <QMdiArea>

#include "tests/ui/support/ui_test_support.h"
#include "ui/mainwin/dialog_places.h"
#include "ui/search/find_dialog.h"

namespace {

TEST(DialogPlaces, standApartAtTheRightOfTheClientAreaAndAboveTheFilesList) {
    struct Case {
        const char* what;
        QRect area;
        int filesTop;
        QSize size;
        QMargins frame;
        QPoint findText;
        QPoint locateFile;
    };
    const QSize dialog(400, 100);
    const QMargins frame(2, 24, 2, 2);
    const std::vector<Case> cases = {
        // 404 wide with its frame: 1000 - 8 - 404; Locate ends 8 above the Files list.
        {"room for both", QRect(0, 100, 1000, 600), 500, dialog, frame, {588, 108}, {556, 366}},
        // No room above the Files list: Locate keeps below Find text's title bar.
        {"low window", QRect(0, 100, 1000, 300), 200, dialog, frame, {588, 108}, {556, 156}},
        // Narrower than a dialog: both start at the area's left edge.
        {"narrow window", QRect(50, 0, 300, 600), 400, dialog, frame, {50, 8}, {18, 266}},
        // Not yet framed by the window system.
        {"no frame", QRect(0, 0, 1000, 600), 400, dialog, QMargins(), {592, 8}, {560, 292}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTextDialogPlace(c.area, c.size, c.frame), c.findText) << c.what;
        EXPECT_EQ(LocateFileDialogPlace(c.area, c.filesTop, c.size, c.frame), c.locateFile)
            << c.what;
    }
}

class FindDialogPlaces : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection();
    }
    static QRect OnScreen(QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    static void Close(FindDialog* dialog) {
        QTest::keyClick(dialog->FindText, Qt::Key_Escape);
        ASSERT_TRUE(tarnwick_test::WaitFor([dialog] { return !dialog->isVisible(); }));
    }
};

TEST_F(FindDialogPlaces, openApartOverTheMainWindowAndFindTextClearOfTheFilesList) {
    // Tall enough for both above the Files list.
    MainForm->resize(800, 900);
    ASSERT_TRUE(tarnwick_test::WaitFor([] { return MainForm->height() == 900; }));
    MainForm->Find1Click();
    MainForm->Locate1Click();
    FindDialog* findText = MainForm->FindDialog1;
    FindDialog* locateFile = MainForm->FindDialog2;
    ASSERT_TRUE(
        tarnwick_test::WaitFor([&] { return findText->isVisible() && locateFile->isVisible(); }));

    const QRect frame = MainForm->frameGeometry();
    const QRect files = OnScreen(FilesForm);
    for (FindDialog* dialog : {findText, locateFile}) {
        const QRect at = dialog->frameGeometry();
        EXPECT_TRUE(frame.contains(at)) << qPrintable(dialog->windowTitle());
        EXPECT_FALSE(at.intersects(files)) << qPrintable(dialog->windowTitle());
    }
    EXPECT_FALSE(findText->frameGeometry().intersects(locateFile->frameGeometry()));
}

TEST_F(FindDialogPlaces, reopenWhereTheUserLeftThem) {
    struct Case {
        FindDialog* dialog;
        void (TMainForm::*open)();
        QPoint movedTo;
    };
    const std::vector<Case> cases = {
        {MainForm->FindDialog1, &TMainForm::Find1Click, QPoint(140, 330)},
        {MainForm->FindDialog2, &TMainForm::Locate1Click, QPoint(260, 90)},
    };
    for (const Case& c : cases) {
        (MainForm->*c.open)();
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return c.dialog->isVisible(); }));
        const QPoint first = c.dialog->pos();
        EXPECT_NE(first, c.movedTo);
        // Where the user drags it.
        c.dialog->move(c.movedTo);
        ASSERT_NO_FATAL_FAILURE(Close(c.dialog));
        (MainForm->*c.open)();
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return c.dialog->isVisible(); }));
        EXPECT_EQ(c.dialog->pos(), c.movedTo) << qPrintable(c.dialog->windowTitle());

        // Also when the command runs again while it is open, and after the main window moved.
        MainForm->move(MainForm->pos() + QPoint(30, 20));
        (MainForm->*c.open)();
        EXPECT_EQ(c.dialog->pos(), c.movedTo);
        ASSERT_NO_FATAL_FAILURE(Close(c.dialog));
        (MainForm->*c.open)();
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return c.dialog->isVisible(); }));
        EXPECT_EQ(c.dialog->pos(), c.movedTo);
        ASSERT_NO_FATAL_FAILURE(Close(c.dialog));
    }
}

}  // namespace
