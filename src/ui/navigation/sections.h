#pragma once

#include <cstdint>
#include <vector>

#include "ui/navigation/navigation_child.h"

class CatalogueList;

// The Sections window: one line per section. Choosing one moves the Groups list to its first
// group and the Files list to that group's first file.
class TSectionsForm : public NavigationChild {
    Q_OBJECT
public:
    explicit TSectionsForm(QMdiArea* frame);

    CatalogueList* SectionList;
    // FirstGroup[s]: the line of the Groups list where section s's groups begin.
    std::vector<std::int32_t> FirstGroup;

    void SectionListClick();
};

extern TSectionsForm* SectionsForm;
