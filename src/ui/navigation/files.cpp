/*
 * Builds the Files window and leads both ways of opening a line, a double-click and character 13,
 * through FileListDblClick to OpenLine, which passes the line and the slot table to OpenFilesLine.
 */
#include "ui/navigation/files.h"

#include "ui/navigation/catalogue_list.h"
#include "ui/viewer/view_slots.h"

TFilesForm* FilesForm = nullptr;

// The slot table is kept by reference, so it must outlive this window.
TFilesForm::TFilesForm(QMdiArea* frame, ViewSlotTable& viewSlots)
    : NavigationChild(QStringLiteral("Files")), viewSlots_(viewSlots) {
    FileList = new CatalogueList;
    placeInFrame(frame, FileList, QStringLiteral("FileList"));
    setObjectName(QStringLiteral("FilesForm"));
    connect(FileList, &CatalogueList::DblClick, this, &TFilesForm::FileListDblClick);
    connect(FileList, &CatalogueList::KeyPress, this, &TFilesForm::FileListKeyPress);
}

void TFilesForm::FileListDblClick() {
    // With no line selected (an empty list) there is nothing to open.
    const int n = FileList->itemIndex();
    if (n < 0) return;
    OpenLine(FileList->lines()[static_cast<std::size_t>(n)]);
}

void TFilesForm::OpenLine(std::string_view filesLine) {
    OpenFilesLine(viewSlots_, filesLine);
}

void TFilesForm::FileListKeyPress(int ch) {
    if (ch == 13) FileListDblClick();
}
