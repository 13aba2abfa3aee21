#include "ui/navigation/notes.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/navigation/catalogue_list.h"

TNotesForm* NotesForm = nullptr;

TNotesForm::TNotesForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("NotesForm"));
    setWindowTitle(QStringLiteral("Notes"));
    NoteList = new CatalogueList(this);
    NoteList->setObjectName(QStringLiteral("NoteList"));
    NoteList->setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NoteList);
    resize(560, 300);
    // Tab and Shift+Tab go out of the list to the window itself and back into the list, as a
    // desktop's window with one control does: with the list as the only stop the keys moved
    // nothing, and a screen reader said nothing.
    setFocusPolicy(Qt::TabFocus);
    // Closed from the keyboard as a view window is.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

void TNotesForm::setVisible(bool visible) {
    // Only a real change counts: showing a visible window does not move it, and the first show has
    // nothing saved to restore.
    if (visible && !isVisible() && !placeWhenHidden_.isEmpty())
        restoreGeometry(placeWhenHidden_);
    else if (!visible && isVisible())
        placeWhenHidden_ = saveGeometry();
    QWidget::setVisible(visible);
}
