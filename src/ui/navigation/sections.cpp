#include "navigation/sections.h"

#include "navigation/catalogue_list.h"
#include "navigation/files.h"
#include "navigation/groups.h"

TSectionsForm* SectionsForm = nullptr;

TSectionsForm::TSectionsForm(QMdiArea* frame) : NavigationChild(QStringLiteral("Sections")) {
    SectionList = new CatalogueList;
    placeInFrame(frame, SectionList, QStringLiteral("SectionList"));
    setObjectName(QStringLiteral("SectionsForm"));
    connect(SectionList, &CatalogueList::Click, this, &TSectionsForm::SectionListClick);
}

void TSectionsForm::SectionListClick() {
    const int s = SectionList->itemIndex();
    if (s < 0 || static_cast<std::size_t>(s) >= FirstGroup.size()) return;
    CatalogueList* groupList = GroupsForm->GroupList;
    groupList->selectAndBringToTop(FirstGroup[static_cast<std::size_t>(s)]);

    // A section after which no group follows points one past the last group; the Groups list
    // then has no line selected, and the Files list stays where it is.
    const int g = groupList->itemIndex();
    const std::vector<std::int32_t>& firstFile = GroupsForm->FirstFile;
    if (g < 0 || static_cast<std::size_t>(g) >= firstFile.size()) return;
    FilesForm->FileList->selectAndBringToTop(firstFile[static_cast<std::size_t>(g)]);
}
