#pragma once

#include <QWidget>

class CatalogueList;

// The Notes window: the notes block of the index, in a free-standing window that is hidden
// until asked for. Closing it hides it.
class TNotesForm : public QWidget {
    Q_OBJECT
public:
    explicit TNotesForm(QWidget* parent = nullptr);

    CatalogueList* NoteList;
};

extern TNotesForm* NotesForm;
