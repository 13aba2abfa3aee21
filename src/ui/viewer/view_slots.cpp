#include "ui/viewer/view_slots.h"

#include <QAction>
#include <memory>

#include "ui/common/display_text.h"
#include "ui/common/line_list_view.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/loaderr.h"
#include "ui/mainwin/mainform.h"
#include "ui/viewer/viewfile.h"

namespace {

// A menu caption takes '&' as the mark of a mnemonic; doubled, it shows as itself.
QString EntryCaption(const QString& name) {
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Empties the slot that holds the window and hides its entry. A window that holds none by now
// changes nothing: its old entry may belong to another window.
void ReleaseViewSlot(TViewFileForm* window) {
    if (!window->SlotItem || !MainForm) return;
    for (TViewFileForm*& slot : MainForm->ViewSlots) {
        if (slot != window) continue;
        window->SlotItem->setVisible(false);
        slot = nullptr;
        return;
    }
}

// A closed window that no slot holds can never be shown again, save Find text's own window
// (Find Next on its member shows it anew): it gives back its lines at once, with their marks,
// colouring and selection, instead of holding them until the program ends.
void GiveBackIfUnreachable(TViewFileForm* window) {
    if (!MainForm || window == MainForm->FindView) return;
    for (const TViewFileForm* slot : MainForm->ViewSlots)
        if (slot == window) return;
    window->GiveBackLines();
}

// The slot goes back at the window's next close, once: a window shown again later (Find text
// does that) is given a slot anew, with a connection of its own.
void ReleaseAtNextClose(TViewFileForm* window) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &TViewFileForm::closed, window, [window, connection] {
        QObject::disconnect(*connection);
        ReleaseViewSlot(window);
        GiveBackIfUnreachable(window);
    });
}

}  // namespace

void OpenFilesLine(std::string_view filesLine) {
    ProgramIndex.ResolveMemberPath(filesLine);
    if (!ProgramIndex.MemberPassesReadabilityTest()) {
        LoadErrorBox->ExecForMember(DisplayText(ProgramIndex.IndexPath));
        return;
    }
    const QString name = DisplayText(ProgramIndex.MemberName());
    CreateViewWindow();
    ViewFileForm->setWindowTitle(name);
    // A member that cannot be read leaves its window titled and empty, without a slot; the
    // error report has named the file and the reason.
    if (!ViewFileForm->LoadMemberFile(ProgramIndex.IndexPath)) return;
    ViewFileForm->show();
    ViewFileForm->raise();
    ViewFileForm->activateWindow();
    AssignViewSlot(ViewFileForm, name);
}

void AssignViewSlot(TViewFileForm* window, const QString& name) {
    for (int n = 0; n < kViewSlotCount; ++n) {
        TViewFileForm*& slot = MainForm->ViewSlots[static_cast<std::size_t>(n)];
        if (slot) continue;
        QAction* entry = MainForm->ViewSlotEntry(n);
        entry->setText(EntryCaption(name));
        entry->setVisible(true);
        slot = window;
        window->SlotItem = entry;
        ReleaseAtNextClose(window);
        return;
    }
    window->SlotItem = nullptr;  // all taken: the window works on, out of the View menu's reach
    ReleaseAtNextClose(window);
}

void BringBackViewSlot(int slot) {
    if (slot < 0 || slot >= kViewSlotCount) return;
    TViewFileForm* window = MainForm->ViewSlots[static_cast<std::size_t>(slot)];
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
    window->FileLines->setFocus(Qt::ActiveWindowFocusReason);
}
