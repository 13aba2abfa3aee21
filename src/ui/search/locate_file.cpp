/*
 * Finds one Files line per press for the dialog's pattern, with MainForm->LocateIndex as the
 * position kept between presses: opening the dialog sets it to 0, and so does a search that finds
 * nothing. A hit names a file, a group and a section line, and each of the three lists is moved to
 * its own.
 */
#include "ui/search/locate_file.h"

#include <optional>

#include "core/search/locate_step.h"
#include "ui/mainwin/locerr.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_status.h"

void OpenLocateFile() {
    MainForm->LocateIndex = 0;
    MainForm->FindDialog2->Open(QStringLiteral("Locate file description"));
}

void LocateFileStep() {
    FindDialog* dialog = MainForm->FindDialog2;
    const tarnwick::SearchPattern pattern = dialog->Pattern();
    MainForm->BeginSearchStatus(QStringLiteral("Locating file description \"%1\"...")
                                    .arg(LeadingCharacters(dialog->findText(), 64)));
    const std::optional<tarnwick::LocateHit> hit =
        tarnwick::LocateStep(FilesForm->FileList->lines(), GroupsForm->FirstFile,
                             SectionsForm->FirstGroup, pattern, MainForm->LocateIndex);
    MainForm->EndSearchStatus();

    if (!hit) {
        dialog->close();
        LocateErrorBox->exec();
        MainForm->LocateIndex = 0;
        return;
    }
    FilesForm->FileList->selectAndBringToTop(hit->file);
    GroupsForm->GroupList->selectAndBringToTop(hit->group);
    SectionsForm->SectionList->selectAndBringToTop(hit->section);
    MainForm->raise();
    MainForm->activateWindow();
    // Comes after the main window is raised, so that the dialog ends in front of it, ready for the
    // next press.
    dialog->BringToTop();
}
