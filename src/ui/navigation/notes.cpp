#include "ui/navigation/notes.h"

#include <QApplication>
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
    // Closed from the keyboard as a view window is.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

void TNotesForm::setVisible(bool visible) {
    if (visible && !isVisible() && !placeWhenHidden_.isEmpty())
        restoreGeometry(placeWhenHidden_);
    else if (!visible && isVisible())
        placeWhenHidden_ = saveGeometry();
    QWidget::setVisible(visible);
}

bool TNotesForm::focusNextPrevChild(bool next) {
    QWidget* const before = QApplication::focusWidget();
    const bool moved = QWidget::focusNextPrevChild(next);
    if (before && isAncestorOf(before) && QApplication::focusWidget() == before) {
        before->clearFocus();
        before->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return moved;
}
