/*
 * Builds the Groups list and, on a click, looks up the group's first file line to move the Files
 * list there.
 */
#include "ui/navigation/groups.h"

#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"

TGroupsForm* GroupsForm = nullptr;

TGroupsForm::TGroupsForm(QMdiArea* frame) : NavigationChild(QStringLiteral("Groups")) {
    GroupList = new CatalogueList;
    placeInFrame(frame, GroupList, QStringLiteral("GroupList"));
    setObjectName(QStringLiteral("GroupsForm"));
    connect(GroupList, &CatalogueList::Click, this, &TGroupsForm::GroupListClick);
}

void TGroupsForm::GroupListClick() {
    const int g = GroupList->itemIndex();
    // No selection, or a line without an entry in FirstFile, moves nothing.
    if (g < 0 || static_cast<std::size_t>(g) >= FirstFile.size()) return;
    FilesForm->FileList->selectAndBringToTop(FirstFile[static_cast<std::size_t>(g)]);
}
