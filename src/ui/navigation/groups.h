#pragma once

#include <cstdint>
#include <vector>

#include "ui/navigation/navigation_child.h"

class CatalogueList;

// The Groups window: the groups of all sections in index order. Choosing one moves the Files
// list to its first file and leaves the Sections list alone.
class TGroupsForm : public NavigationChild {
    Q_OBJECT
public:
    explicit TGroupsForm(QMdiArea* frame);

    CatalogueList* GroupList;
    // FirstFile[g]: the line of the Files list where group g's files begin.
    std::vector<std::int32_t> FirstFile;

    void GroupListClick();
};

extern TGroupsForm* GroupsForm;
