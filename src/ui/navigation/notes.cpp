/*
 * Builds the Notes window around a single list and keeps its geometry across hiding and showing.
 */
#include "ui/navigation/notes.h"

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
