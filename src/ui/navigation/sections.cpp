#include "ui/navigation/sections.h"

#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"

TSectionsForm* SectionsForm = nullptr;

TSectionsForm::TSectionsForm(QMdiArea* frame) : NavigationChild(QStringLiteral("Sections")) {
    SectionList = new CatalogueList;
    placeInFrame(frame, SectionList, QStringLiteral("SectionList"));
    setObjectName(QStringLiteral("SectionsForm"));
    // What an empty start says; it goes with the first index loaded.
    SectionList->setPlaceholderText(QStringLiteral(
        "No index loaded. File > Load index... (Ctrl+O), or drop an .ndx file here."));
    connect(SectionList, &CatalogueList::Click, this, &TSectionsForm::SectionListClick);
}

void TSectionsForm::SectionListClick() {
    const int s = SectionList->itemIndex();
    if (s < 0 || static_cast<std::size_t>(s) >= FirstGroup.size()) return;
    GroupsForm->GroupList->selectAndBringToTop(FirstGroup[static_cast<std::size_t>(s)]);
    // Selecting by program raised no click in the Groups list, so its work is done here. A
    // section after which no group follows points one past the last group; the Groups list
    // then has no line selected, and the Files list stays where it is.
    GroupsForm->GroupListClick();
}
