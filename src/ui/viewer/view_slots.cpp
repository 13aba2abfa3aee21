#include "ui/viewer/view_slots.h"

#include <QAction>
#include <algorithm>
#include <memory>

#include "core/viewer/unreadable_reason.h"
#include "ui/common/display_text.h"
#include "ui/common/line_list_view.h"
#include "ui/common/loaderr.h"
#include "ui/common/program_index.h"
#include "ui/viewer/viewfile.h"

namespace {

// A menu caption takes '&' as the mark of a mnemonic; doubled, it shows as itself.
QString EntryCaption(const QString& name) {
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// Empties the slot that holds the window and hides its entry. A window that holds none by now
// changes nothing: its old entry may belong to another window.
void ViewSlotTable::Release(TViewFileForm* window) {
    if (!window->SlotItem) return;
    for (TViewFileForm*& slot : windows_) {
        if (slot != window) continue;
        window->SlotItem->setVisible(false);
        slot = nullptr;
        return;
    }
}

// The slot goes back at the window's next close, once (a window shown again gets a slot anew).
// A closed window that no slot holds is never shown again, save Find text's own: no entry names
// it, and opening its file again makes a new window. It is destroyed, so that it gives back
// everything (lines, widgets, drawing buffer, platform window) at once, not at the program's
// end; its lines go at once even before that.
void ViewSlotTable::ReleaseAtNextClose(TViewFileForm* window) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(window, &TViewFileForm::closed, &receiver_, [this, window, connection] {
            QObject::disconnect(*connection);
            Release(window);
            if (shownAgain_ && shownAgain_(window)) return;
            if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
                window->GiveBackLines();
                window->deleteLater();
            }
        });
}

void ViewSlotTable::AssignViewSlot(TViewFileForm* window, const QString& name) {
    for (std::size_t n = 0; n < windows_.size(); ++n) {
        if (windows_[n]) continue;
        QAction* entry = entries_[n];
        entry->setText(EntryCaption(name));
        entry->setVisible(true);
        windows_[n] = window;
        window->SlotItem = entry;
        ReleaseAtNextClose(window);
        return;
    }
    window->SlotItem = nullptr;  // all taken: the window works on, out of the View menu's reach
    ReleaseAtNextClose(window);
}

void ViewSlotTable::BringBack(int slot) {
    if (slot < 0 || slot >= kViewSlotCount) return;
    TViewFileForm* window = windows_[static_cast<std::size_t>(slot)];
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
    window->FileLines->setFocus(Qt::ActiveWindowFocusReason);
}

void OpenFilesLine(ViewSlotTable& viewSlots, std::string_view filesLine) {
    ProgramIndex.ResolveMemberPath(filesLine);
    if (!ProgramIndex.MemberPassesReadabilityTest()) {
        LoadErrorBox->ExecForMember(
            DisplayText(ProgramIndex.IndexPath),
            QString::fromStdString(tarnwick::UnreadableReason(ProgramIndex.IndexPath)));
        return;
    }
    const QString name = DisplayText(ProgramIndex.MemberName());
    CreateViewWindow();
    ViewFileForm->setWindowTitle(name);
    // A member that cannot be read (a directory, a FIFO, a device): the error report has named
    // the file and the reason, and the window goes again, taking no slot. Left empty, nothing
    // could ever bring it back.
    if (!ViewFileForm->LoadMemberFile(ProgramIndex.IndexPath)) {
        DestroyViewWindow(ViewFileForm);
        return;
    }
    ViewFileForm->show();
    ViewFileForm->raise();
    ViewFileForm->activateWindow();
    viewSlots.AssignViewSlot(ViewFileForm, name);
}
