#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <string>

#include "ui/search/find_text.h"
#include "ui/search/locate_file.h"
#include "ui/viewer/view_slots.h"

class FindDialog;
class QAction;
class QFileDialog;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;
struct SearchStatusLine;

// The main window: an MDI frame with the menu bar, the toolbar and the status line, holding
// the Sections, Groups and Files windows, and the viewer state that every command shares.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // None: the one Qt offers on the menu bar would let the user hide the toolbar.
    QMenu* createPopupMenu() override;

    // Components, in the order of the form.
    QMenuBar* MainMenu;
    QMenu* FileMenu;
    QAction* OpenItem;
    QAction* ExitItem;
    QAction* N1;
    QFileDialog* OpenDialog;
    QMenu* Help1;
    QAction* About1;
    QToolBar* SpeedPanel;
    QToolButton* OpenBtn;
    QToolButton* FindButton;
    QStatusBar* StatusBar;
    QToolButton* ExitButton;
    QMenu* Window1;
    QAction* Tile1;
    QAction* Cascade1;
    QMenu* View1;
    QAction* Sections1;
    QAction* Groups1;
    QAction* Files1;
    QAction* Notes1;
    QAction* N3;
    QAction* N4;
    QAction* File11;
    QAction* File21;
    QAction* File31;
    QAction* File41;
    QAction* File51;
    QAction* File61;
    QAction* File71;
    QAction* File81;
    QAction* File91;
    QAction* File101;
    QAction* File111;
    QAction* File121;
    QMenu* Tools1;
    QAction* Find1;
    QAction* Locate1;
    QAction* FindAll1;
    QAction* NextResult1;
    QAction* PreviousResult1;
    QToolButton* FindAllButton;
    QAction* GoToMember1;
    QToolButton* GoToMemberButton;
    FindDialog* FindDialog1;
    QToolButton* AboutButton;
    FindDialog* FindDialog2;
    QToolButton* LocateButton;
    // The client area that holds the three navigation windows.
    QMdiArea* MdiArea;

    // The viewer state.
    bool Tiled = false;
    bool Cascaded = false;
    ViewSlotTable ViewSlots;
    // FindView, FindLines, FindTop, FindLeft, FindFileIndex, FindLineIndex.
    FindTextPosition FindText;
    std::int32_t FileCount = 0;
    std::int32_t SectionCount = 0;
    std::int32_t GroupCount = 0;
    LocateFilePosition LocateFile;  // LocateIndex

    // Slot 0..11 -> File11..File121, the View-menu entry bound to that view slot.
    QAction* ViewSlotEntry(int slot) const;

    // Arranges the windows, resets the viewer state and loads "Pellicor.ndx" when it exists.
    void InitViewer();
    // The same, loading `indexPath` (the index named on the command line) in its place.
    void InitViewer(const std::string& indexPath);

    // The hint handler writes menu hints into the status line. The searches take it away
    // while they write their progress there, and put it back afterwards.
    void ShowHint(const QString& hint);
    void InstallHintHandler();
    void RemoveHintHandler();
    bool HintHandlerInstalled() const { return hintHandlerInstalled_; }
    // Sets the status line's text and repaints it at once.
    void SetStatusText(const QString& text);
    // The status line during a search step: the step takes the hint handler away while it
    // writes its progress there, and empties the line and gives the handler back when it ends.
    void BeginSearchStatus(const QString& text);
    void EndSearchStatus();

    void FormCreate();
    void FormResize();
    void OpenItemClick();
    void ExitItemClick();
    void About1Click();
    void Find1Click();
    void Locate1Click();
    void FindAll1Click();
    void NextResult1Click();
    void PreviousResult1Click();
    void GoToMember1Click();
    void FindDialog1Find();
    void FindDialog2Find();
    void Sections1Click();
    void Groups1Click();
    void Files1Click();
    void Notes1Click();
    void Tile1Click();
    void Cascade1Click();
    void File11Click();
    void File21Click();
    void File31Click();
    void File41Click();
    void File51Click();
    void File61Click();
    void File71Click();
    void File81Click();
    void File91Click();
    void File101Click();
    void File111Click();
    void File121Click();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // One local .ndx file dropped anywhere on the window loads it, as Load index does; the
    // drop cursor refuses anything else.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateDialogs();
    void ResetViewer();
    // The status line, as the two searches write their progress in it.
    SearchStatusLine SearchStatus();
    // The MDI area on the screen, and the window frame around the main window.
    QRect ClientArea() const;
    QMargins Frame() const;
    // The frame's own horizontal tile: the frontmost child takes the top band.
    void TileChildren();

    bool hintHandlerInstalled_ = false;
    // File11..File121 by slot, filled once when the actions are made.
    std::array<QAction*, kViewSlotCount> viewSlotEntries_{};
    QString openDialogFile_;
};

extern TMainForm* MainForm;
