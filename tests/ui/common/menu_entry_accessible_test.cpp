// What a screen reader reads of the menus: each entry named by its caption without the dots
// that end "Load index..." (spoken "dot dot dot" otherwise), while the menu still draws them,
// and otherwise the entry Qt would give: role, parent, keys, state and press.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

#include "tests/ui/support/ui_test_support.h"
#include "ui/common/menu_entry_accessible.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/shortcut_menu.h"

namespace {

using tarnwick_test::WaitFor;

class MenuEntries : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection();
    }

    // The entry of the menu bar named `menuName`, and its menu, found as a reader walks them.
    static QAccessibleInterface* menuOfBar(const QString& menuName) {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(MainForm->menuBar());
        if (!bar) return nullptr;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* entry = bar->child(i);
            if (entry && entry->text(QAccessible::Name) == menuName) return entry->child(0);
        }
        return nullptr;
    }

    // The text the menu draws for `action`.
    static QString drawnText(QMenu* menu, QAction* action) {
        QStyleOptionMenuItem option;
        static_cast<ShortcutMenu*>(menu)->initStyleOption(&option, action);
        return option.text;
    }
};

TEST_F(MenuEntries, loadIndexAndAboutAreReadWithoutTheDotsTheMenusDraw) {
    struct Case {
        QString menu;
        QAction* action;
        QString drawn;
        QString heard;
    };
    const Case cases[] = {
        {QStringLiteral("File"), MainForm->OpenItem, QStringLiteral("&Load index..."),
         QStringLiteral("Load index")},
        {QStringLiteral("Help"), MainForm->About1, QStringLiteral("&About..."),
         QStringLiteral("About")},
        {QStringLiteral("Tools"), MainForm->GoToMember1, QStringLiteral("Go to &member..."),
         QStringLiteral("Go to member")},
        {QStringLiteral("File"), MainForm->ExitItem, QStringLiteral("E&xit"),
         QStringLiteral("Exit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn.toStdString());
        QAccessibleInterface* menu = menuOfBar(c.menu);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->role(), QAccessible::PopupMenu);
        auto* qmenu = qobject_cast<QMenu*>(menu->object());
        ASSERT_NE(qmenu, nullptr);
        const int at = static_cast<int>(qmenu->actions().indexOf(c.action));
        ASSERT_GE(at, 0);
        QAccessibleInterface* entry = menu->child(at);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->object(), c.action);
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(entry->text(QAccessible::Name), c.heard);
        EXPECT_EQ(entry->parent(), menu);
        EXPECT_EQ(menu->indexOfChild(entry), at);
        // On screen the caption is unchanged.
        EXPECT_EQ(c.action->text(), c.drawn);
        EXPECT_TRUE(drawnText(qmenu, c.action).startsWith(c.drawn))
            << drawnText(qmenu, c.action).toStdString();
    }
}

TEST_F(MenuEntries, anEntryKeepsItsKeysStateAndPress) {
    QAccessibleInterface* file = menuOfBar(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    QAccessibleInterface* load = file->child(0);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->text(QAccessible::Accelerator), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(file->child(1)->role(), QAccessible::Separator);
    // The menu bar's entry opens its menu, its one child.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(MainForm->menuBar());
    QAccessibleInterface* fileEntry = file->parent();
    ASSERT_NE(fileEntry, nullptr);
    EXPECT_EQ(fileEntry->parent(), bar);
    EXPECT_EQ(fileEntry->text(QAccessible::Name), QStringLiteral("File"));
    EXPECT_EQ(fileEntry->text(QAccessible::Accelerator), QStringLiteral("Alt+F"));
    EXPECT_EQ(fileEntry->childCount(), 1);
    EXPECT_EQ(fileEntry->indexOfChild(file), 0);

    // Shown, the entry under the keys is focused; a hidden menu's entries are invisible.
    EXPECT_TRUE(load->state().invisible);
    MainForm->FileMenu->popup(MainForm->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(WaitFor([] { return MainForm->FileMenu->isVisible(); }));
    MainForm->FileMenu->setActiveAction(MainForm->OpenItem);
    EXPECT_FALSE(load->state().invisible);
    EXPECT_TRUE(load->state().focused);
    EXPECT_FALSE(file->child(2)->state().focused);
    MainForm->FileMenu->close();

    // Pressed by a reader, the entry runs its command.
    QAccessibleInterface* window = menuOfBar(QStringLiteral("Window"));
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* tile = window->child(0);
    ASSERT_NE(tile, nullptr);
    auto* press = tile->actionInterface();
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    int triggered = 0;
    QObject::connect(MainForm->Tile1, &QAction::triggered, [&triggered] { ++triggered; });
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered, 1);
}

TEST(SpokenMenuCaption, dropsTheMnemonicMarksAndTheClosingDots) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("&Load index..."), QStringLiteral("Load index")},
        {QStringLiteral("Go to &line..."), QStringLiteral("Go to line")},
        {QStringLiteral("Tom && Jerry"), QStringLiteral("Tom & Jerry")},
        {QStringLiteral("E&xit"), QStringLiteral("Exit")},
        {QStringLiteral("Wait... then go"), QStringLiteral("Wait... then go")},
        {QStringLiteral("...."), QStringLiteral(".")},
        {QString(), QString()},
    };
    for (const auto& [caption, spoken] : cases)
        EXPECT_EQ(SpokenMenuCaption(caption), spoken) << caption.toStdString();
}

}  // namespace
