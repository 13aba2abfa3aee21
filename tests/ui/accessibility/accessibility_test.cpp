// What a screen reader and a keyboard-only user meet: every window, list, button and field in
// Qt's accessibility tree has a name, and every command can be reached from the keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "tests/ui/support/ui_test_support.h"
#include "ui/common/about.h"
#include "ui/common/finderr.h"
#include "ui/common/loaderr.h"
#include "ui/common/locerr.h"
#include "ui/common/ndxerror.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/notes.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::WaitFor;

// The roles a user has to be told the name of to know where they are or what a control does.
bool NeedsName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Window:
        case QAccessible::Dialog:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::MenuItem:
        case QAccessible::ToolBar:
        case QAccessible::StatusBar:
            return true;
        default:
            return false;
    }
}

// The path of an interface in the tree, "role 'name' (objectName)" from the window down.
QString Describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return QStringLiteral("%1 '%2' (%3)")
        .arg(QString::number(node->role(), 16), node->text(QAccessible::Name),
             object ? object->objectName() + QLatin1Char(' ') +
                          QString::fromLatin1(object->metaObject()->className())
                    : QStringLiteral("-"));
}

// Every visible interface below `root` that needs a name and has none.
QStringList Nameless(QAccessibleInterface* root) {
    QStringList nameless;
    std::function<void(QAccessibleInterface*, const QString&)> walk =
        [&](QAccessibleInterface* node, const QString& path) {
            if (!node || node->state().invisible) return;
            const QString here = path + QStringLiteral(" / ") + Describe(node);
            if (NeedsName(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
                nameless << here;
            // Rows and cells of a list are its content, named by their own text.
            if (node->role() == QAccessible::Table || node->role() == QAccessible::List) return;
            for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), here);
        };
    walk(root, QString());
    return nameless;
}

QStringList NamelessIn(QWidget* window) {
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    EXPECT_NE(root, nullptr) << qPrintable(tarnwick_test::WindowName(window));
    return root ? Nameless(root) : QStringList{};
}

class Accessibility : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        collection_.add("viewer/MERGE.C", "MERGE.C");
        StartOnCollection("viewer/viewer.ndx");
        ASSERT_EQ(MainForm->FileCount, 5);
    }

    // Opens the Files line of MERGE.C as Enter on it does.
    TViewFileForm* OpenMerge() {
        MainForm->Files1Click();
        FilesForm->FileList->setItemIndex(2);
        QTest::keyClick(FilesForm->FileList, Qt::Key_Return);
        return ViewFileForm;
    }
};

TEST_F(Accessibility, everyControlOfTheMainWindowHasAName) {
    EXPECT_EQ(NamelessIn(MainForm), QStringList{});
}

// A picture-only button is named after its command, a list after the window that holds it.
TEST_F(Accessibility, buttonsAndListsAreNamedAfterTheirCommandsAndWindows) {
    const QList<QPair<QWidget*, QString>> controls = {
        {MainForm->OpenBtn, "Load index"},   {MainForm->ExitButton, "Exit program"},
        {MainForm->FindButton, "Find text"}, {MainForm->LocateButton, "Locate file"},
        {MainForm->AboutButton, "About"},    {SectionsForm->widget(), "Sections"},
        {GroupsForm->widget(), "Groups"},    {FilesForm->widget(), "Files"},
        {NotesForm->NoteList, "Notes"},
    };
    for (const auto& [control, name] : controls) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name), name) << qPrintable(control->objectName());
    }
}

TEST_F(Accessibility, theNotesWindowAndAViewWindowHaveNamesForEverything) {
    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NotesForm));
    EXPECT_EQ(NamelessIn(NotesForm), QStringList{});

    TViewFileForm* view = OpenMerge();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_EQ(view->windowTitle(), "MERGE.C");
    EXPECT_EQ(NamelessIn(view), QStringList{});
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "MERGE.C");
}

TEST_F(Accessibility, theAboutBoxAndTheFourMessageBoxesHaveNamesForEverything) {
    for (QWidget* box : std::initializer_list<QWidget*>{AboutBox, BadIndexBox, LoadErrorBox,
                                                        LocateErrorBox, FindErrorBox}) {
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_EQ(NamelessIn(box), QStringList{}) << qPrintable(box->objectName());
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->text(QAccessible::Name), box->windowTitle());
        box->hide();
    }
}

TEST_F(Accessibility, theFindTextAndLocateFileDialogsHaveNamesForEverything) {
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{MainForm->FindDialog1, MainForm->FindDialog2}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(NamelessIn(dialog), QStringList{}) << qPrintable(dialog->objectName());
        dialog->hide();
    }
}

TEST_F(Accessibility, theLoadIndexDialogHasNamesForEverything) {
    tarnwick_test::ModalAnswerer answerer;
    QStringList nameless;
    answerer.answerNextWith([&](QWidget* dialog) {
        nameless = NamelessIn(dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    MainForm->OpenItemClick();
    ASSERT_EQ(answerer.answered(), QStringList{"OpenDialog"});
    EXPECT_EQ(nameless, QStringList{});
}

// Every entry of the menu bar is reached with Alt and the menu's letter, then the entry's
// letter: each letter is marked and none is used twice where it has to choose.
TEST_F(Accessibility, everyMenuAndEntryHasAKeyboardLetterOfItsOwn) {
    QSet<QChar> menuLetters;
    for (QAction* menuEntry : MainForm->MainMenu->actions()) {
        const QString title = menuEntry->text();
        const qsizetype mark = title.indexOf(QLatin1Char('&'));
        ASSERT_GE(mark, 0) << qPrintable(title);
        EXPECT_FALSE(menuLetters.contains(title[mark + 1].toLower())) << qPrintable(title);
        menuLetters.insert(title[mark + 1].toLower());

        QSet<QChar> entryLetters;
        for (QAction* entry : menuEntry->menu()->actions()) {
            if (entry->isSeparator() || !entry->isVisible()) continue;
            const qsizetype entryMark = entry->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(entryMark, 0) << qPrintable(entry->text());
            const QChar letter = entry->text()[entryMark + 1].toLower();
            EXPECT_FALSE(entryLetters.contains(letter)) << qPrintable(entry->text());
            entryLetters.insert(letter);
        }
    }
}

// The toolbar buttons take no keyboard focus, so each of their commands must be a menu entry.
TEST_F(Accessibility, everyToolbarCommandIsAlsoAMenuEntry) {
    const QList<QPair<QToolButton*, QAction*>> pairs = {
        {MainForm->OpenBtn, MainForm->OpenItem},   {MainForm->ExitButton, MainForm->ExitItem},
        {MainForm->FindButton, MainForm->Find1},   {MainForm->LocateButton, MainForm->Locate1},
        {MainForm->AboutButton, MainForm->About1},
    };
    QList<QAction*> menuEntries;
    for (QAction* menuEntry : MainForm->MainMenu->actions())
        menuEntries << menuEntry->menu()->actions();
    for (const auto& [button, entry] : pairs) {
        EXPECT_TRUE(menuEntries.contains(entry)) << qPrintable(entry->objectName());
    }
}

// Alt and the letters, typed as a user types them, run the entry's command.
TEST_F(Accessibility, menuLettersTypedFromTheKeyboardRunTheirCommands) {
    struct Case {
        Qt::Key menu;
        Qt::Key entry;
        std::function<bool()> done;
        const char* what;
    };
    const std::vector<Case> cases = {
        {Qt::Key_V, Qt::Key_N, [] { return NotesForm->isVisible(); }, "View, Notes"},
        {Qt::Key_W, Qt::Key_C, [] { return MainForm->Cascaded; }, "Window, Cascade"},
        {Qt::Key_W, Qt::Key_T, [] { return MainForm->Tiled; }, "Window, Tile"},
        {Qt::Key_V, Qt::Key_G, [] { return MainForm->MdiArea->activeSubWindow() == GroupsForm; },
         "View, Groups"},
        {Qt::Key_V, Qt::Key_S, [] { return MainForm->MdiArea->activeSubWindow() == SectionsForm; },
         "View, Sections"},
        {Qt::Key_V, Qt::Key_F, [] { return MainForm->MdiArea->activeSubWindow() == FilesForm; },
         "View, Files"},
        {Qt::Key_T, Qt::Key_F, [] { return MainForm->FindDialog1->isVisible(); }, "Tools, Find"},
        {Qt::Key_T, Qt::Key_L, [] { return MainForm->FindDialog2->isVisible(); }, "Tools, Locate"},
        {Qt::Key_F, Qt::Key_X, [] { return !MainForm->isVisible(); }, "File, Exit"},
    };
    for (const Case& c : cases) {
        ActivateMainForm();
        QTest::keyClick(MainForm, c.menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(WaitFor([&] { return (popup = QApplication::activePopupWidget()); })) << c.what;
        // A key sent before the menu is on screen can be lost on a loaded machine.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup)) << c.what;
        QTest::keyClick(popup, c.entry);
        EXPECT_TRUE(WaitFor(c.done)) << c.what;
    }
}

TEST_F(Accessibility, menuLettersOpenTheAboutBoxAndTheLoadIndexDialog) {
    tarnwick_test::ModalAnswerer answerer;
    answerer.answerNextWith([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    for (const auto& [menu, entry] : {std::pair{Qt::Key_H, Qt::Key_A}, {Qt::Key_F, Qt::Key_L}}) {
        ActivateMainForm();
        QTest::keyClick(MainForm, menu, Qt::AltModifier);
        QWidget* popup = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (popup = QApplication::activePopupWidget()); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        QTest::keyClick(popup, entry);
        ASSERT_TRUE(WaitFor([&] { return answerer.answered().size() >= 1; }));
        QApplication::processEvents();
    }
    EXPECT_TRUE(WaitFor([&] { return answerer.answered().size() == 2; }));
    EXPECT_EQ(answerer.answered(), (QStringList{"AboutBox", "OpenDialog"}));
}

// A keyboard user leaves the Load index dialog without the mouse. (The find dialogs' Escape is
// tested with the dialogs themselves.)
TEST_F(Accessibility, escapeClosesTheLoadIndexDialog) {
    tarnwick_test::ModalAnswerer answerer;
    answerer.answerNextWith([](QWidget* dialog) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    MainForm->OpenItemClick();  // returns once the dialog has closed
    EXPECT_EQ(answerer.answered(), QStringList{"OpenDialog"});
}

// Ctrl+Tab leaves the list that has the focus for another of the three, without the mouse.
TEST_F(Accessibility, ctrlTabMovesToAnotherList) {
    MainForm->Sections1Click();
    ASSERT_TRUE(WaitFor([] { return SectionsForm->widget()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([] { return MainForm->MdiArea->activeSubWindow() != SectionsForm; }));
    QMdiSubWindow* reached = MainForm->MdiArea->activeSubWindow();
    EXPECT_TRUE(reached == GroupsForm || reached == FilesForm);
    EXPECT_TRUE(WaitFor([&] { return reached->widget()->hasFocus(); }));
}

// Ctrl+Tab moves through the three lists in the order they stand, and Ctrl+Shift+Tab back.
TEST_F(Accessibility, ctrlTabAndCtrlShiftTabGoThroughTheThreeListsInOrder) {
    MainForm->Sections1Click();
    ASSERT_TRUE(WaitFor([] { return SectionsForm->widget()->hasFocus(); }));
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers, QMdiSubWindow* next) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return WaitFor([next] { return next->widget()->hasFocus(); });
    };
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier, GroupsForm));
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier, FilesForm));
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier, SectionsForm));
    EXPECT_TRUE(press(Qt::Key_Backtab, back, FilesForm));
    EXPECT_TRUE(press(Qt::Key_Backtab, back, GroupsForm));
    EXPECT_TRUE(press(Qt::Key_Backtab, back, SectionsForm));
}

// Shift+F10 opens the context menu where the Menu key does: in a view window, the menu with
// Copy path and Line numbers.
TEST_F(Accessibility, shiftF10OpensTheContextMenuAsTheMenuKeyDoes) {
    TViewFileForm* view = OpenMerge();
    ASSERT_NE(view, nullptr);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->FileLines->setFocus();
    ASSERT_TRUE(WaitFor([view] { return view->FileLines->hasFocus(); }));
    QTest::keyClick(view->FileLines, Qt::Key_F10, Qt::ShiftModifier);
    QWidget* popup = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (popup = QApplication::activePopupWidget()); }));
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions()) entries << action->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(entries.contains(QStringLiteral("Copy path"))) << qPrintable(entries.join(", "));
    menu->close();
}

// The Notes window closes from the keyboard as a view window does: Escape, Ctrl+W.
TEST_F(Accessibility, escapeAndCtrlWCloseTheNotesWindow) {
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        MainForm->Notes1Click();
        ASSERT_TRUE(QTest::qWaitForWindowActive(NotesForm));
        ASSERT_TRUE(WaitFor([] { return NotesForm->NoteList->hasFocus(); }));
        QTest::keyClick(NotesForm->NoteList, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(WaitFor([] { return !NotesForm->isVisible(); }))
            << QKeySequence(key).toString().toStdString();
    }
}

// Tab and Shift+Tab in the Notes window, whose list is its only control, go out of the list
// to the window itself and back into the list, each move a focus change a screen reader is
// told of (with the list as the only stop, the keys moved nothing).
TEST_F(Accessibility, tabAndShiftTabInTheNotesWindowGoOutOfItsListAndBack) {
    class FocusReasons : public QObject {
    public:
        QList<QPair<QObject*, Qt::FocusReason>> in;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::FocusIn)
                in.append({watched, static_cast<QFocusEvent*>(event)->reason()});
            return QObject::eventFilter(watched, event);
        }
    };
    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(NotesForm));
    CatalogueList* list = NotesForm->NoteList;
    ASSERT_TRUE(WaitFor([list] { return list->hasFocus(); }));
    FocusReasons heard;
    list->installEventFilter(&heard);
    NotesForm->installEventFilter(&heard);
    for (const auto& [key, reason] : {std::pair(Qt::Key_Tab, Qt::TabFocusReason),
                                      std::pair(Qt::Key_Backtab, Qt::BacktabFocusReason)}) {
        heard.in.clear();
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), NotesForm) << key;
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), list) << key;
        const QList<QPair<QObject*, Qt::FocusReason>> moves = {{NotesForm, reason}, {list, reason}};
        EXPECT_EQ(heard.in, moves) << key;
    }
    // Out of the list, the window's keys still close it.
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), NotesForm);
    QTest::keyClick(NotesForm, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([] { return !NotesForm->isVisible(); }));
    list->removeEventFilter(&heard);
    NotesForm->removeEventFilter(&heard);
}

}  // namespace
