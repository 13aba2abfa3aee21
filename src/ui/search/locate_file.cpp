/*
 * Runs the Locate file search one hit per press: the dialog supplies the pattern, LocateIndex
 * carries the place between presses, and a hit is shown in all three lists.
 */
#include "ui/search/locate_file.h"

#include <QWidget>
#include <optional>

#include "core/search/locate_step.h"
#include "ui/common/locerr.h"
#include "ui/common/spoken_notice.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_status.h"

void OpenLocateFile(LocateFilePosition& at, FindDialog* dialog) {
    at.LocateIndex = 0;
    dialog->Open(QStringLiteral("Locate file description"));
}

void LocateFileStep(LocateFilePosition& at, FindDialog* dialog, const SearchStatusLine& status,
                    QWidget* mainWindow) {
    // Read afresh at each press, so text edited between presses is searched for from LocateIndex
    // on, not from the first line.
    const tarnwick::SearchPattern pattern = dialog->Pattern();
    status.begin(QStringLiteral("Locating file description \"%1\"...")
                     .arg(LeadingCharacters(dialog->findText(), 64)));
    const std::optional<tarnwick::LocateHit> hit =
        tarnwick::LocateStep(FilesForm->FileList->lines(), GroupsForm->FirstFile,
                             SectionsForm->FirstGroup, pattern, at.LocateIndex);
    // Ends the status before the miss branch, whose modal box would otherwise leave the "Locating"
    // text standing until it is dismissed.
    status.end();

    if (!hit) {
        dialog->close();
        LocateErrorBox->exec();
        at.LocateIndex = 0;
        return;
    }
    FilesForm->FileList->selectAndBringToTop(hit->file);
    GroupsForm->GroupList->selectAndBringToTop(hit->group);
    SectionsForm->SectionList->selectAndBringToTop(hit->section);
    // The order matters: activating the main window takes the keyboard from the dialog, so the
    // dialog is brought back last.
    mainWindow->raise();
    mainWindow->activateWindow();
    dialog->BringToTop();
    // The keyboard stays in the dialog: a screen reader is told the line found.
    SayToScreenReader(dialog, FilesForm->FileList->model()
                                  ->index(FilesForm->FileList->itemIndex(), 0)
                                  .data(Qt::DisplayRole)
                                  .toString());
}
