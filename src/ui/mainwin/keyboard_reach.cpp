#include "ui/mainwin/keyboard_reach.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include "ui/mainwin/mainform.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"

namespace {

// The list after (or before) the one with the keyboard, in the order the lists stand.
void MoveToNextList(bool back) {
    QWidget* const lists[] = {SectionsForm, GroupsForm, FilesForm};
    const QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < 3; ++i)
        if (focus && lists[i]->isAncestorOf(focus)) at = i;
    // From no list (the toolbar, the menu), forward starts at Sections and back at Files.
    const int next = at < 0 ? (back ? 2 : 0) : (at + (back ? 2 : 1)) % 3;
    switch (next) {
        case 0:
            MainForm->Sections1Click();
            break;
        case 1:
            MainForm->Groups1Click();
            break;
        default:
            MainForm->Files1Click();
            break;
    }
}

// As the Menu key does: a context menu event from the keyboard, at the focus widget's cursor.
void OpenContextMenu(QWidget* focus) {
    QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (!focus->rect().contains(at)) at = focus->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QCoreApplication::sendEvent(focus, &event);
}

class KeyboardReach : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The key is taken as it is first offered, as a shortcut override (before the frame's
        // own Ctrl+Tab and any shortcut can have it); its key press, which may come to the
        // widget that had the focus before the move, is then only swallowed.
        const bool offered = event->type() == QEvent::ShortcutOverride;
        if ((!offered && event->type() != QEvent::KeyPress) || !watched->isWidgetType() ||
            QApplication::activePopupWidget())
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool listKey = (key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) ||
                             (key->key() == Qt::Key_Backtab &&
                              modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
        const bool menuKey = key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
        if (!(listKey && MainForm && widget->window() == MainForm) && !menuKey)
            return QObject::eventFilter(watched, event);
        if (offered) {
            if (widget != QApplication::focusWidget()) return QObject::eventFilter(watched, event);
            if (listKey)
                MoveToNextList(key->key() == Qt::Key_Backtab);
            else
                OpenContextMenu(widget);
        }
        event->accept();
        return true;
    }
};

}  // namespace

void InstallKeyboardReach() {
    static KeyboardReach* const reach = new KeyboardReach(qApp);
    // Installed again, it hears keys before every filter installed since.
    qApp->installEventFilter(reach);
}
