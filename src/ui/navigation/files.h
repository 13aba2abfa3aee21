#pragma once

#include "ui/navigation/navigation_child.h"

class CatalogueList;

// The Files window: every member file's line of the index. A double-click or Enter opens the
// selected line's member file in a view window.
class TFilesForm : public NavigationChild {
    Q_OBJECT
public:
    explicit TFilesForm(QMdiArea* frame);

    CatalogueList* FileList;

    void FileListDblClick();
    // ch is the typed character; 13 (Return or Enter) opens the selected line.
    void FileListKeyPress(int ch);
};

extern TFilesForm* FilesForm;
