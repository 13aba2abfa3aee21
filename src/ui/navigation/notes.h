#pragma once

#include <QByteArray>
#include <QWidget>

class CatalogueList;

// The Notes window: the notes block of the index, in a free-standing window that is hidden
// until asked for. Closing it hides it; shown again, it comes back where it was.
class TNotesForm : public QWidget {
    Q_OBJECT
public:
    explicit TNotesForm(QWidget* parent = nullptr);

    CatalogueList* NoteList;

    // Remembers the place and size when hidden, and puts the window back there before it
    // shows again: a window system places a window that it maps anew where it likes.
    void setVisible(bool visible) override;

private:
    QByteArray placeWhenHidden_;
};

extern TNotesForm* NotesForm;
