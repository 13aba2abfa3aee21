/*
 * Resolves a result's Files line to a member path, reuses the first shown window on that path or
 * has the Files list open one, then selects the line and marks the match.
 */
#include "ui/search/find_all_open.h"

#include <QApplication>

#include "ui/common/program_index.h"
#include "ui/navigation/files.h"
#include "ui/viewer/viewfile.h"

TViewFileForm* ShownViewOf(std::string_view memberPath) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<TViewFileForm*>(widget);
        if (view && !view->isHidden() && view->FileLines->memberPath() == memberPath) return view;
    }
    return nullptr;
}

TViewFileForm* ShowFindAllResult(std::string_view filesLine, std::int64_t line,
                                 std::shared_ptr<const tarnwick::LineMatcher> pattern) {
    // A copy, so resolving the path leaves ProgramIndex itself unchanged.
    tarnwick::IndexLocation where = ProgramIndex;
    where.ResolveMemberPath(filesLine);
    TViewFileForm* view = ShownViewOf(where.IndexPath);
    if (view) {
        // Clears only the minimized bit, so a maximized window comes back maximized.
        if (view->isMinimized()) view->setWindowState(view->windowState() & ~Qt::WindowMinimized);
    } else {
        // As a double-click in the Files list opens it: a new window with a slot.
        TViewFileForm* before = ViewFileForm;
        FilesForm->OpenLine(filesLine);
        view = ViewFileForm;
        // An unchanged ViewFileForm means no new window came, so another member's view is not
        // taken for this one.
        if (!view || view == before || view->isHidden()) return nullptr;
    }
    view->raise();
    view->activateWindow();
    // With 10 lines, 0 to 9 pass; for -1 or 10 the window still comes forward, its selection
    // untouched.
    if (line >= 0 && line < view->FileLines->count()) {
        const int row = static_cast<int>(line);
        view->FileLines->selectAndBringToTop(row);
        view->FileLines->showMatch(std::move(pattern), row);
    }
    return view;
}
