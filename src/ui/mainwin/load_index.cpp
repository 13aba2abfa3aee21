#include "ui/mainwin/load_index.h"

#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_summary.h"
#include "ui/common/display_text.h"
#include "ui/common/ndxerror.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_all.h"

namespace {

// Line 0 is selected by the program, so it moves no other list.
void FillAndSelectFirst(CatalogueList* list, tarnwick::TextLines lines) {
    list->setLines(std::move(lines));
    if (list->count() > 0) list->setItemIndex(0);
}

}  // namespace

int LoadIndex(const std::string& path) {
    tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
    if (!result.loaded()) {
        BadIndexBox->exec();
        // The box's texts say nothing of why; the status line says it as tarnwick-ndx check
        // does ("too large to hold in memory", "not a regular file", the line it ends at).
        MainForm->SetStatusText(DisplayText(tarnwick::IndexSummaryLine(path, result)));
        return 0;
    }
    tarnwick::Catalogue& catalogue = *result.catalogue;
    // A Find all pass reads the Files list that is about to be replaced.
    FindAllIndexChanged();

    ProgramIndex.SetIndexPath(std::move(result.IndexPath));
    SectionsForm->FirstGroup = std::move(catalogue.FirstGroup);
    GroupsForm->FirstFile = std::move(catalogue.FirstFile);
    NotesForm->hide();

    const auto count = [](const tarnwick::TextLines& lines) {
        return static_cast<std::int32_t>(lines.size());
    };
    MainForm->SectionCount = count(catalogue.Sections);
    MainForm->GroupCount = count(catalogue.Groups);
    MainForm->FileCount = count(catalogue.Files);

    FillAndSelectFirst(SectionsForm->SectionList, std::move(catalogue.Sections));
    FillAndSelectFirst(GroupsForm->GroupList, std::move(catalogue.Groups));
    FillAndSelectFirst(FilesForm->FileList, std::move(catalogue.Files));
    NotesForm->NoteList->setLines(std::move(catalogue.Notes));

    MainForm->FindText.FindFileIndex = -1;
    MainForm->LocateFile.LocateIndex = 0;
    return 1;
}
