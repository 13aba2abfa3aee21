/*
 * Wraps a menu's QAction in an accessible object that reports its name, state, place and actions.
 * Once the factory is installed, Qt offers it objects by class name, and an action that stands in
 * a menu or menu bar gets a wrapper. The wrapper stores only the action and works out the owning
 * menu or bar on each query, so parent, rectangle, state and the showing of submenus follow where
 * the entry is at that moment.
 */
#include "ui/common/menu_entry_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace {

// The index of the mnemonic mark in `caption` ("&&" is a literal '&'), -1 for none.
qsizetype MnemonicAt(const QString& caption) {
    // Stops one short of the end, so a trailing '&' is no mark and the character after a returned
    // index exists. In "A && &B" the pair at 2 and 3 is skipped and 5 is returned.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) != QLatin1Char('&')) return i;
        ++i;
    }
    return -1;
}

class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuEntryAccessible(QAction* action) : action_(action) {}

    bool isValid() const override { return action_ && owner(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        QWidget* own = owner();
        return own ? own->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(owner());
    }
    // An entry that opens a submenu has that menu as its one child.
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !action_ || !action_->menu()) return nullptr;
        return QAccessible::queryAccessibleInterface(action_->menu());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && action_ && action_->menu() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* sub = child(0);
        return sub && sub->rect().contains(x, y) ? sub : nullptr;
    }

    QRect rect() const override {
        QWidget* own = owner();
        // Both classes give an entry's geometry in their own coordinates, while accessibility
        // rectangles are in screen coordinates, hence the shift by the widget's global origin.
        if (auto* bar = qobject_cast<QMenuBar*>(own))
            return bar->actionGeometry(action_).translated(bar->mapToGlobal(QPoint(0, 0)));
        if (auto* menu = qobject_cast<QMenu*>(own))
            return menu->actionGeometry(action_).translated(menu->mapToGlobal(QPoint(0, 0)));
        return {};
    }

    QAccessible::Role role() const override {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        QWidget* own = owner();
        if (!own || !own->testAttribute(Qt::WA_WState_Visible) || !action_->isVisible())
            s.invisible = true;
        if (auto* menu = qobject_cast<QMenu*>(own))
            s.focused = menu->activeAction() == action_;
        else if (auto* bar = qobject_cast<QMenuBar*>(own))
            s.focused = bar->activeAction() == action_;
        if (own && own->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, own))
            s.hotTracked = true;
        // A separator is reported as disabled even when its action is enabled.
        s.disabled = action_->isSeparator() || !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        return s;
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) return SpokenMenuCaption(action_->text());
        if (type != QAccessible::Accelerator) return {};
        // A real shortcut wins over the mnemonic. Without one, "&File" gives the platform's text
        // for Alt followed by "F"; a caption with no mark gives an empty string.
        if (!action_->shortcut().isEmpty()) return action_->shortcut().toString();
        const QString caption = action_->text();
        const qsizetype mark = MnemonicAt(caption);
        if (mark < 0) return {};
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) +
               caption.at(mark + 1).toUpper();
    }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must be explicit: the action interface is a second base at its own address,
        // which a void pointer made straight from this would miss.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator()) return {};
        // Each entry offers one action, so doAction accepts both names but a reader is told only
        // the one that fits.
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!action_ || !action_->isEnabled()) return;
        if (name == pressAction()) {
            action_->trigger();
        } else if (name == showMenuAction()) {
            // Showing works as a toggle: an open submenu is hidden, a closed one is opened by
            // making its entry active in the owning bar or menu.
            QMenu* sub = action_->menu();
            if (sub && sub->isVisible())
                sub->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(owner()))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(owner()))
                menu->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The menu or menu bar the entry stands in. One entry may stand in several menus (and has
    // one interface): the one shown now is its owner, else the menu bar, else the first.
    QWidget* owner() const {
        if (!action_) return nullptr;
        QWidget* first = nullptr;
        QWidget* bar = nullptr;
        for (QObject* object : action_->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(object);
            // Other associated objects, such as a toolbar, are passed over; a non-widget casts to
            // null and fails both tests.
            if (!qobject_cast<QMenu*>(widget) && !qobject_cast<QMenuBar*>(widget)) continue;
            // A visible menu ends the search at once. With the entry in a hidden menu and in the
            // bar, the loop runs to its end and the bar is returned, whichever came first.
            if (qobject_cast<QMenu*>(widget) && widget->isVisible()) return widget;
            if (!bar && qobject_cast<QMenuBar*>(widget)) bar = widget;
            if (!first) first = widget;
        }
        return bar ? bar : first;
    }

    // Becomes null by itself when the action is destroyed, which isValid and owner test for, since
    // a reader may still hold this interface.
    QPointer<QAction> action_;
};

QAccessibleInterface* MenuEntryFactory(const QString& className, QObject* object) {
    // Qt asks again with each base class name, so a class derived from QAction arrives here too.
    // Null leaves the object to other factories; a returned interface belongs to Qt.
    if (className != QLatin1String("QAction")) return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    if (!action) return nullptr;
    // Only an entry of a menu; an action elsewhere (a window's key) keeps what Qt gives it.
    for (QObject* associated : action->associatedObjects())
        if (qobject_cast<QMenu*>(associated) || qobject_cast<QMenuBar*>(associated))
            return new MenuEntryAccessible(action);
    return nullptr;
}

}  // namespace

QString SpokenMenuCaption(const QString& caption) {
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // For a pair, the index moves to the second '&', which is then appended; a lone one is
            // dropped, even at the end. "Cut && &Paste..." becomes "Cut & Paste".
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                ++i;
            else
                continue;
        }
        spoken += caption.at(i);
    }
    // Only three separate full stops are removed, and just once; a single ellipsis character
    // stays.
    if (spoken.endsWith(QLatin1String("..."))) spoken.chop(3);
    return spoken;
}

void InstallMenuEntryAccessibility() {
    // The static's initialiser runs once, so further calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(MenuEntryFactory);
        return true;
    }();
    (void)installed;
}
