#pragma once

#include <QMenu>

// A menu that shows every key of an entry, "Alt+X, Ctrl+Q", where Qt's own shows only the
// first, and keeps the column of keys aligned and wide enough for the longest.
class ShortcutMenu : public QMenu {
    Q_OBJECT
public:
    ShortcutMenu(const QString& title, QWidget* parent);

    // What the menu draws for `action` (public for tests).
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// The keys of `action` as a menu shows them, separated by ", "; empty without a key.
QString ShortcutsText(const QAction* action);
