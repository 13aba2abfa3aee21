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

protected:
    // Tab and Shift+Tab go round the window's controls; where they find no other one (the list
    // is the only one) the focus leaves and lands on it again, as a desktop's windows do, so
    // that a screen reader says where the focus is instead of nothing.
    bool focusNextPrevChild(bool next) override;

private:
    QByteArray placeWhenHidden_;
};

extern TNotesForm* NotesForm;
