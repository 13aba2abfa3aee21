#include "ui/search/find_all_scope.h"

#include <QComboBox>

#include "ui/common/display_text.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"

namespace {

// A line of the Sections or Groups list as an entry names it.
QString ListLineName(const CatalogueList* list) {
    const int n = list->itemIndex();
    if (n < 0 || n >= list->count()) return {};
    return DisplayText(list->lines()[static_cast<std::size_t>(n)]).trimmed();
}

int SelectedLine(FindAllScope scope) {
    return scope == FindAllScope::Section ? SectionsForm->SectionList->itemIndex()
                                          : GroupsForm->GroupList->itemIndex();
}

}  // namespace

tarnwick::FilesRange FindAllScopeRange(FindAllScope scope, std::size_t fileCount) {
    if (scope == FindAllScope::Section)
        return tarnwick::SectionFiles(SectionsForm->FirstGroup, GroupsForm->FirstFile,
                                      SectionsForm->SectionList->itemIndex(), fileCount);
    if (scope == FindAllScope::Group)
        return tarnwick::GroupFiles(GroupsForm->FirstFile, GroupsForm->GroupList->itemIndex(),
                                    fileCount);
    return {0, fileCount};
}

QString FindAllScopeEntry(FindAllScope scope) {
    if (scope == FindAllScope::WholeIndex) return {};
    const bool section = scope == FindAllScope::Section;
    QString line;
    if (section && SectionsForm) line = ListLineName(SectionsForm->SectionList);
    if (!section && GroupsForm) line = ListLineName(GroupsForm->GroupList);
    return (section ? QStringLiteral("Section: ") : QStringLiteral("Group: ")) +
           (line.isEmpty() ? QStringLiteral("none selected") : line);
}

QString FindAllScopeRefusal(FindAllScope scope, tarnwick::FilesRange range, const QString& entry) {
    if (scope == FindAllScope::WholeIndex || range.first != range.end) return {};
    if (SelectedLine(scope) < 0)
        return QStringLiteral("No %1 is selected: nothing to search.")
            .arg(scope == FindAllScope::Section ? QStringLiteral("section")
                                                : QStringLiteral("group"));
    return QStringLiteral("%1 has no members: nothing to search.").arg(entry);
}

void DescribeScopeForReaders(QComboBox* scope) {
    // Qt names a box by its entry, but a reader says the label and the role for it; the
    // description is said after them.
    auto name = [scope] {
        scope->setAccessibleDescription(QStringLiteral("In: ") + scope->currentText());
    };
    name();
    // Also told when the chosen entry's text changes with the selected section or group.
    QObject::connect(scope, &QComboBox::currentTextChanged, scope, name);
}
