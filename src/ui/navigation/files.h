#pragma once

#include "ui/navigation/navigation_child.h"

#include <string_view>

class CatalogueList;
class ViewSlotTable;

// The Files window: every member file's line of the index. A double-click or Enter opens the
// selected line's member file in a view window.
class TFilesForm : public NavigationChild {
    Q_OBJECT
public:
    // The member windows it opens take their slots in `viewSlots`.
    TFilesForm(QMdiArea* frame, ViewSlotTable& viewSlots);

    CatalogueList* FileList;

    void FileListDblClick();
    // Opens a Files line's member in a new view window, as a double-click on it does.
    void OpenLine(std::string_view filesLine);
    // ch is the typed character; 13 (Return or Enter) opens the selected line.
    void FileListKeyPress(int ch);

private:
    ViewSlotTable& viewSlots_;
};

extern TFilesForm* FilesForm;
