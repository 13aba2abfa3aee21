/*
 * Checks which texts reach the status line and when, by steering the pointer through menus and
 * over a toolbar button. highlight() does the common part: it opens a menu, moves onto an entry
 * and waits until that entry is active; the test then reads the line through statusLine(). The
 * pointer and an open menu carry over from one highlight to the next within a test, so tests that
 * go on to another menu close the first one before.
 */
#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>

#include "tests/ui/support/ui_test_support.h"

namespace {

class Hints : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection();
    }
    QString statusLine() const { return MainForm->StatusBar->currentMessage(); }

    // Opens a menu from the menu bar as the user does, and highlights one of its entries.
    void highlight(QMenu* menu, QAction* entry) {
        // The pointer starts on the menu's title, as after a click on it: a menu takes a move
        // for a highlight only once the pointer has gone some way from where it opened.
        QTest::mouseMove(MainForm->MainMenu,
                         MainForm->MainMenu->actionGeometry(menu->menuAction()).center());
        // Making the title active opens its menu. The wait matters because the entry's rectangle
        // is read next, and that needs a menu that has been laid out.
        MainForm->MainMenu->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QRect box = menu->actionGeometry(entry);
        QTest::mouseMove(menu, box.center());
        ASSERT_TRUE(tarnwick_test::WaitFor([&] { return menu->activeAction() == entry; }))
            << qPrintable(entry->objectName());
    }
};

TEST_F(Hints, highlightedMenuEntryShowsItsHintInTheStatusLine) {
    const QList<QPair<QMenu*, QAction*>> entries = {
        {MainForm->FileMenu, MainForm->OpenItem}, {MainForm->FileMenu, MainForm->ExitItem},
        {MainForm->Tools1, MainForm->Locate1},    {MainForm->View1, MainForm->Notes1},
        {MainForm->Window1, MainForm->Cascade1},  {MainForm->Help1, MainForm->About1},
    };
    for (const auto& [menu, entry] : entries) {
        highlight(menu, entry);
        EXPECT_EQ(statusLine(), entry->statusTip());
        menu->hide();
        // Clears the bar's active title as well as the menu, so the next round opens its menu from
        // a closed bar.
        MainForm->MainMenu->setActiveAction(nullptr);
    }
}

TEST_F(Hints, closingTheMenuEmptiesTheStatusLine) {
    highlight(MainForm->FileMenu, MainForm->OpenItem);
    ASSERT_EQ(statusLine(), "Load alternate index file");
    // Two presses: the first closes the menu, the second makes the menu bar let go of its title.
    QTest::keyClick(MainForm->FileMenu, Qt::Key_Escape);
    QTest::keyClick(MainForm->MainMenu, Qt::Key_Escape);
    ASSERT_TRUE(tarnwick_test::WaitFor([] { return !MainForm->FileMenu->isVisible(); }));
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return statusLine().isEmpty(); }))
        << qPrintable(statusLine());
}

TEST_F(Hints, movingToAnEntryWithoutHintEmptiesTheStatusLine) {
    highlight(MainForm->View1, MainForm->Notes1);
    ASSERT_EQ(statusLine(), "Switch to Notes window");
    // Slot entries start out hidden and have no hint. The line must turn empty here instead of
    // keeping the Notes hint.
    MainForm->ViewSlotEntry(0)->setVisible(true);
    highlight(MainForm->View1, MainForm->ViewSlotEntry(0));
    EXPECT_EQ(statusLine(), QString());
}

TEST_F(Hints, toolbarButtonShowsItsShortHintAsATipAndLeavesTheStatusLineEmpty) {
    QToolButton* button = MainForm->OpenBtn;
    const QPoint centre = button->rect().center();
    QTest::mouseMove(button, centre);
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return button->underMouse(); }));
    EXPECT_EQ(statusLine(), QString());

    // Asks for the tip directly, without waiting for the delay Qt puts before showing one.
    QHelpEvent tipRequest(QEvent::ToolTip, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &tipRequest);
    ASSERT_TRUE(tarnwick_test::WaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Load index");
    EXPECT_EQ(statusLine(), QString());
}

TEST_F(Hints, removedHandlerLeavesTheStatusLineToTheSearchUntilInstalledAgain) {
    ASSERT_TRUE(MainForm->HintHandlerInstalled());
    MainForm->RemoveHintHandler();
    MainForm->SetStatusText("Searching MERGE.C");
    highlight(MainForm->FileMenu, MainForm->OpenItem);
    EXPECT_EQ(statusLine(), "Searching MERGE.C");
    MainForm->FileMenu->hide();
    MainForm->MainMenu->setActiveAction(nullptr);

    // Empties the line first, so the hint found afterwards cannot be confused with text left over
    // from the search.
    MainForm->SetStatusText(QString());
    MainForm->InstallHintHandler();
    highlight(MainForm->Tools1, MainForm->Find1);
    EXPECT_EQ(statusLine(), "Search for text in files");
}

}  // namespace
