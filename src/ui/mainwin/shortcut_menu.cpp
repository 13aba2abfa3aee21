#include "ui/mainwin/shortcut_menu.h"

#include <QAction>
#include <QStyleOptionMenuItem>
#include <algorithm>

ShortcutMenu::ShortcutMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

QString ShortcutsText(const QAction* action) {
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts())
        if (!key.isEmpty()) keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

void ShortcutMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (!action || action->isSeparator() || action->text().contains(QLatin1Char('\t'))) return;
    // Qt measures the key column by each entry's first key alone; every entry of the menu gets
    // the width of the longest list, so that the keys start in one column.
    int widest = option->reservedShortcutWidth;
    for (const QAction* entry : actions())
        if (entry->shortcuts().size() > 1)
            widest = std::max(widest, option->fontMetrics.horizontalAdvance(ShortcutsText(entry)));
    option->reservedShortcutWidth = widest;
    if (action->shortcuts().size() > 1)
        option->text = action->text() + QLatin1Char('\t') + ShortcutsText(action);
}
