#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string_view>

class QAction;
class TViewFileForm;

// View slots 0..11: the View-menu entries File1..File12 and the keys F1..F12.
inline constexpr int kViewSlotCount = 12;

// The twelve view slots of the viewer state: the view windows bound one to one to the View
// menu's entries File1..File12. The main window holds the object and hands it its entries.
class ViewSlotTable {
public:
    using Windows = std::array<TViewFileForm*, kViewSlotCount>;

    // File11..File121, once the main window has made them.
    void setEntries(const std::array<QAction*, kViewSlotCount>& entries) { entries_ = entries; }
    // A closed window that no slot holds gives back its lines unless this says it may be shown
    // again (Find text's own window).
    void setShownAgain(std::function<bool(const TViewFileForm*)> shownAgain) {
        shownAgain_ = std::move(shownAgain);
    }

    TViewFileForm* operator[](int slot) const { return windows_[static_cast<std::size_t>(slot)]; }
    const Windows& windows() const { return windows_; }

    // Gives a newly opened view window the first free slot and shows the name on that slot's
    // entry; with all slots taken the window gets none. The window's next close (its `closed`
    // signal) empties the slot again and hides the entry.
    void AssignViewSlot(TViewFileForm* window, const QString& name);

    // Brings back the window of slot 0..11 (File1..File12, F1..F12); nothing when empty.
    void BringBack(int slot);

private:
    void Release(TViewFileForm* window);
    void ReleaseAtNextClose(TViewFileForm* window);

    Windows windows_{};
    std::array<QAction*, kViewSlotCount> entries_{};
    std::function<bool(const TViewFileForm*)> shownAgain_;
    // The windows' close reactions are connected to this: they end with the table.
    QObject receiver_;
};

// Opens a Files line's member file in a new view window with a slot of `viewSlots` (the work of a
// double-click or Enter in the Files list).
void OpenFilesLine(ViewSlotTable& viewSlots, std::string_view filesLine);
