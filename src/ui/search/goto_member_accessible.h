#pragma once

// What Go to member tells a screen reader. The keyboard and the focus stay in the text field
// while the user moves through the rows, so the list must not claim the focus for a row (Qt's
// list does, on every move of its current row), and what changes (the current row, the count)
// is told by a notice the reader speaks as it appears.

#include <QListView>
#include <QString>
#include <QWidget>

// The list of members: its current row is its active descendant, never the focus.
class GoToMemberListView : public QListView {
public:
    using QListView::QListView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
};

// A notice no one sees: Say() makes it the phrase and tells a screen reader it is shown, and
// the reader speaks a notification as it is shown. (Qt 6.4 hands a name or description change
// to Orca as an object rather than as text, and Orca speaks none.)
class GoToMemberNotice : public QWidget {
    Q_OBJECT
public:
    explicit GoToMemberNotice(QWidget* owner);

    void Say(const QString& phrase);
    QString phrase() const { return phrase_; }

private:
    QString phrase_;
};

// Gives the Go to member window the role of a dialog and the notice that of a notification.
// Installed once, before the window is first asked for.
void InstallGoToMemberAccessibility();
