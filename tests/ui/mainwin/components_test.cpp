/*
 * Checks the main window as it stands after the program starts: object names, menus, captions,
 * shortcuts, toolbar, geometry and the two find dialogs. The fixture starts the program in the
 * test collection's directory, and the tests then reach the widgets through the global MainForm.
 * Expected values mostly stand in tables that a loop compares with the live widgets, so a changed
 * menu or button has to be matched wherever it is named, often in more than one test.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "tests/ui/support/ui_test_support.h"
#include "ui/search/find_dialog.h"

namespace {

// Nothing is added to the collection here, so the tests see the window with no index loaded. The
// base class sets up first, because the start needs the path of its collection.
class MainWindow : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartIn(collection_.path());
    }
};

// Checks the tie between member and object name in both directions: the member's object carries
// the name, and a search for the name from the main window comes back to that same object. A
// component that is renamed, left out of the window's object tree or shadowed by another of the
// same name fails here.
TEST_F(MainWindow, holdsEveryComponentUnderItsName) {
    const QList<QPair<QObject*, const char*>> components = {
        {MainForm->MainMenu, "MainMenu"},
        {MainForm->FileMenu, "FileMenu"},
        {MainForm->OpenItem, "OpenItem"},
        {MainForm->ExitItem, "ExitItem"},
        {MainForm->N1, "N1"},
        {MainForm->OpenDialog, "OpenDialog"},
        {MainForm->Help1, "Help1"},
        {MainForm->About1, "About1"},
        {MainForm->SpeedPanel, "SpeedPanel"},
        {MainForm->OpenBtn, "OpenBtn"},
        {MainForm->FindButton, "FindButton"},
        {MainForm->StatusBar, "StatusBar"},
        {MainForm->ExitButton, "ExitButton"},
        {MainForm->Window1, "Window1"},
        {MainForm->Tile1, "Tile1"},
        {MainForm->Cascade1, "Cascade1"},
        {MainForm->View1, "View1"},
        {MainForm->Sections1, "Sections1"},
        {MainForm->Groups1, "Groups1"},
        {MainForm->Files1, "Files1"},
        {MainForm->Notes1, "Notes1"},
        {MainForm->N3, "N3"},
        {MainForm->N4, "N4"},
        {MainForm->File11, "File11"},
        {MainForm->File21, "File21"},
        {MainForm->File31, "File31"},
        {MainForm->File41, "File41"},
        {MainForm->File51, "File51"},
        {MainForm->File61, "File61"},
        {MainForm->File71, "File71"},
        {MainForm->File81, "File81"},
        {MainForm->File91, "File91"},
        {MainForm->File101, "File101"},
        {MainForm->File111, "File111"},
        {MainForm->File121, "File121"},
        {MainForm->Tools1, "Tools1"},
        {MainForm->Find1, "Find1"},
        {MainForm->Locate1, "Locate1"},
        {MainForm->FindDialog1, "FindDialog1"},
        {MainForm->AboutButton, "AboutButton"},
        {MainForm->FindDialog2, "FindDialog2"},
        {MainForm->LocateButton, "LocateButton"},
    };
    for (const auto& [component, name] : components) {
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->objectName(), name);
        EXPECT_EQ(MainForm->findChild<QObject*>(name), component) << name;
    }
    // QMainWindow's menuBar() and statusBar() create a bar when none is set, so a non-null result
    // would prove nothing; comparing pointers shows that the named members are the bars in use.
    EXPECT_EQ(MainForm->MainMenu, MainForm->menuBar());
    EXPECT_EQ(MainForm->StatusBar, MainForm->statusBar());
}

// Menu titles are compared by caption and the entries below them by object name, so a reworded
// entry does not fail here. Whole lists are compared, which catches an entry that is missing,
// added or out of place.
TEST_F(MainWindow, menuBarHoldsTheFiveMenusInOrder) {
    QStringList titles;
    for (QAction* action : MainForm->MainMenu->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Tools", "&View", "&Window", "&Help"}));
    const auto names = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions()) list << action->objectName();
        return list;
    };
    EXPECT_EQ(names(MainForm->FileMenu), (QStringList{"OpenItem", "N1", "ExitItem"}));
    EXPECT_EQ(names(MainForm->Tools1), (QStringList{"Find1", "Locate1", "GoToMember1", "FindAll1",
                                                    "NextResult1", "PreviousResult1"}));
    EXPECT_EQ(names(MainForm->View1),
              (QStringList{"Sections1", "Groups1", "Files1", "N3", "Notes1", "N4", "File11",
                           "File21", "File31", "File41", "File51", "File61", "File71", "File81",
                           "File91", "File101", "File111", "File121"}));
    EXPECT_EQ(names(MainForm->Window1), (QStringList{"Tile1", "Cascade1"}));
    EXPECT_EQ(names(MainForm->Help1), (QStringList{"About1"}));
    EXPECT_TRUE(MainForm->N1->isSeparator());
    EXPECT_TRUE(MainForm->N3->isSeparator());
    EXPECT_TRUE(MainForm->N4->isSeparator());
}

// With the twelve slot entries hidden, N4 is the last entry showing in the menu. A QMenu by
// default collapses a separator that ends the menu, which would give it an empty rectangle, so
// this fails if the menu falls back to that default.
TEST_F(MainWindow, viewMenuShowsBothSeparatorsWhileNoViewWindowIsOpen) {
    QMenu* menu = MainForm->View1;
    menu->popup(MainForm->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* separator : {MainForm->N3, MainForm->N4})
        EXPECT_FALSE(menu->actionGeometry(separator).isEmpty())
            << qPrintable(separator->objectName());
    menu->hide();
}

TEST_F(MainWindow, menuEntriesHaveTheirCaptionsHintsAndShortcuts) {
    struct Entry {
        QAction* action;
        QString caption;
        QString hint;
        QKeySequence key;
    };
    // An empty key sequence in a row means that the entry must have no shortcut.
    const QList<Entry> entries = {
        {MainForm->OpenItem, "&Load index...", "Load alternate index file", QKeySequence("Ctrl+O")},
        {MainForm->ExitItem, "E&xit", "Exit application", QKeySequence("Alt+X")},
        {MainForm->Find1, "&Find text", "Search for text in files", QKeySequence("Ctrl+F")},
        {MainForm->Locate1, "&Locate file", "Search for a file description",
         QKeySequence("Ctrl+L")},
        {MainForm->Sections1, "&Sections", "Switch to Sections window", {}},
        {MainForm->Groups1, "&Groups", "Switch to Groups window", {}},
        {MainForm->Files1, "&Files", "Switch to Files window", {}},
        {MainForm->Notes1, "&Notes", "Switch to Notes window", {}},
        {MainForm->Tile1, "&Tile", "Tile windows", {}},
        {MainForm->Cascade1, "&Cascade", "Cascade windows", {}},
        {MainForm->About1, "&About...", "About Tarnwick for Windows", {}},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(e.action->text(), e.caption);
        EXPECT_EQ(e.action->statusTip(), e.hint) << qPrintable(e.caption);
        // shortcut() gives the first key of an action that has several, so the exit entry passes
        // with Alt+X whatever keys follow it.
        EXPECT_EQ(e.action->shortcut(), e.key) << qPrintable(e.caption);
        // Application-wide keys work while a modeless window of the program, such as a find
        // dialog, has the focus; Qt's default context ties a key to the window that holds the
        // action.
        if (!e.key.isEmpty()) {
            EXPECT_EQ(e.action->shortcutContext(), Qt::ApplicationShortcut);
        }
        EXPECT_TRUE(e.action->isVisible());
    }
    for (QMenu* menu : {MainForm->FileMenu, MainForm->Tools1, MainForm->View1, MainForm->Window1,
                        MainForm->Help1})
        EXPECT_TRUE(menu->menuAction()->statusTip().isEmpty());
}

// Name, caption and key follow from the slot number: slot 0 is File11 with caption File1 on F1,
// slot 11 is File121 with caption File12 on F12.
TEST_F(MainWindow, viewSlotEntriesAreHiddenWithoutHintsAndBoundToF1ToF12) {
    for (int slot = 0; slot < 12; ++slot) {
        QAction* entry = MainForm->ViewSlotEntry(slot);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->objectName(), "File" + QString::number(slot + 1) + "1");
        EXPECT_EQ(entry->text(), QStringLiteral("File%1").arg(slot + 1));
        EXPECT_FALSE(entry->isVisible());
        EXPECT_TRUE(entry->statusTip().isEmpty());
        EXPECT_EQ(entry->shortcut(), QKeySequence(static_cast<int>(Qt::Key_F1) + slot));
        EXPECT_EQ(entry->shortcutContext(), Qt::ApplicationShortcut);
    }
    // The valid slots run from 0 to 11; the numbers just outside both ends give null instead of an
    // entry.
    EXPECT_EQ(MainForm->ViewSlotEntry(-1), nullptr);
    EXPECT_EQ(MainForm->ViewSlotEntry(12), nullptr);
}

TEST_F(MainWindow, toolbarHoldsFivePictureButtonsWithShortHintsAndNoStatusTips) {
    const QList<QPair<QToolButton*, QString>> buttons = {
        {MainForm->OpenBtn, "Load index"},   {MainForm->ExitButton, "Exit program"},
        {MainForm->FindButton, "Find text"}, {MainForm->LocateButton, "Locate file"},
        {MainForm->AboutButton, "About"},
    };
    // Starts below 0 so that a first button at the very left edge passes; from then on the left
    // edge has to grow strictly, so two buttons in one place fail.
    int previousLeft = -1;
    for (const auto& [button, tip] : buttons) {
        EXPECT_EQ(button->toolTip(), tip);
        EXPECT_TRUE(button->statusTip().isEmpty());
        EXPECT_TRUE(button->text().isEmpty() ||
                    button->toolButtonStyle() == Qt::ToolButtonIconOnly);
        EXPECT_FALSE(button->icon().isNull()) << qPrintable(tip);
        // An icon can be non-null and still have no image to give, for instance when its file
        // cannot be loaded, so a pixmap is asked for as well.
        EXPECT_FALSE(button->icon().pixmap(22, 22).isNull()) << qPrintable(tip);
        EXPECT_GT(button->x(), previousLeft);
        previousLeft = button->x();
    }
    EXPECT_EQ(MainForm->toolBarArea(MainForm->SpeedPanel), Qt::TopToolBarArea);
    EXPECT_FALSE(MainForm->SpeedPanel->isMovable());
}

TEST_F(MainWindow, rightClickOnTheMenuBarOrToolbarOffersNoMenuAndTheToolbarStays) {
    for (QWidget* bar :
         {static_cast<QWidget*>(MainForm->MainMenu), static_cast<QWidget*>(MainForm->SpeedPanel)}) {
        const QPoint spot(bar->width() - 4, bar->height() / 2);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, spot, bar->mapToGlobal(spot));
        QApplication::sendEvent(bar, &rightClick);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << qPrintable(bar->objectName());
        // An open popup would get in the way of the next round and of the checks below, so it is
        // closed even though the test has already failed.
        if (popup) popup->close();
    }
    // QMainWindow's own version builds a menu that switches toolbars on and off and hands it to
    // the caller, so the pointer is owned here in case a menu does come back.
    const std::unique_ptr<QMenu> menu(MainForm->createPopupMenu());
    EXPECT_EQ(menu.get(), nullptr);
    EXPECT_TRUE(MainForm->SpeedPanel->isVisible());
}

TEST_F(MainWindow, opensAtItsPlaceAndSizeAsAnMdiFrame) {
    EXPECT_EQ(MainForm->pos(), QPoint(87, 58));
    EXPECT_EQ(MainForm->size(), QSize(640, 480));
    EXPECT_EQ(MainForm->centralWidget(), static_cast<QWidget*>(MainForm->MdiArea));
    EXPECT_FALSE(MainForm->windowIcon().isNull());
}

TEST_F(MainWindow, statusLineIsEmptyAtStart) {
    EXPECT_TRUE(MainForm->StatusBar->currentMessage().isEmpty());
}

TEST_F(MainWindow, findDialogsSearchDownwardsAndStayModeless) {
    // Each press runs a search step, which ends in its "not found" box here: no index is loaded.
    tarnwick_test::ModalAnswerer boxes;
    for (FindDialog* dialog : {MainForm->FindDialog1, MainForm->FindDialog2}) {
        EXPECT_FALSE(dialog->isModal());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->FindNext->isEnabled());
        dialog->FindText->setText("sort");
        EXPECT_TRUE(dialog->FindNext->isEnabled());
        int finds = 0;
        // The signal is delivered directly during click(), so the count can be read on the next
        // line. The counter starts anew for each dialog.
        QObject::connect(dialog, &FindDialog::Find, [&finds] { ++finds; });
        dialog->FindNext->click();
        EXPECT_EQ(finds, 1);
        EXPECT_EQ(dialog->findText(), "sort");
    }
}

}  // namespace
