#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>
#include <string>

#include "ui/viewer/file_lines_view.h"
#include "ui/viewer/find_in_file_bar.h"

class QAction;
class QCloseEvent;

// A free-standing window that shows one member file's lines, read-only. Closing it hides it
// and gives its view slot back; one that nothing can show again is then destroyed (see
// ViewSlotTable), Find text's own window only by Find text.
class TViewFileForm : public QWidget {
    Q_OBJECT
public:
    explicit TViewFileForm(QWidget* parent = nullptr);
    // ViewFileForm names it no longer.
    ~TViewFileForm() override;

    // The file's lines, one row each, drawn as the bytes are (see FileLinesView).
    FileLinesView* FileLines;
    // The window's own find bar at its bottom, hidden until / opens it.
    FindInFileBar* FindInFile;
    // The View-menu entry of this window's slot; none until AssignViewSlot gives one.
    QAction* SlotItem = nullptr;

    // The close reaction: says `closed`, whose receiver (AssignViewSlot connects it) gives the
    // window's slot and entry back, if it still holds them.
    void FormClose();

    // Fills the list from the member file at `path` (read whole, split by the member-line
    // rule), which Copy path then gives. When it cannot be read, the list is left empty, the
    // window is hidden, the general error report names the file and the reason, and the result
    // is false.
    bool LoadMemberFile(const std::string& path);

    // Empties the list, its marks, colouring and selection with it; title and path stay. For a
    // closed window that nothing can show again.
    void GiveBackLines();

    QSize sizeHint() const override;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The view window created last; the code that creates one sets it up through this.
extern TViewFileForm* ViewFileForm;

// Creates a view window, on the screen at once, captioned "File View", with no lines and no
// slot, and makes ViewFileForm name it. The window lives until the application quits. With
// `insideAt`, the top left of its inside (geometry(), without the frame) stands there: the
// one position that does not depend on whether the window manager has framed it yet.
TViewFileForm* CreateViewWindow(std::optional<QPoint> insideAt = std::nullopt);

// Frees a view window at once, after its close (only Find text's own window goes before the
// application quits). ViewFileForm no longer names it.
void DestroyViewWindow(TViewFileForm* window);
