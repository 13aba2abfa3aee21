#include "ui/search/find_text.h"

#include <new>
#include <string>

#include "core/search/engine/find_ahead.h"
#include "core/search/find_step.h"
#include "core/viewer/member_lines.h"
#include "ui/common/display_text.h"
#include "ui/common/error_report.h"
#include "ui/common/line_list_view.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/finderr.h"
#include "ui/mainwin/loaderr.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_status.h"
#include "ui/viewer/view_slots.h"
#include "ui/viewer/viewfile.h"

namespace {

// How far the inside of the last FindView lay from its frame's top left (FindLeft, FindTop):
// the next window is placed by its inside, which needs no frame to be known yet.
QPoint FrameMargin;

// What the step reports while it runs: the window of the file it leaves goes, and each file it
// reaches is named in the status line.
class FindTextProgress : public tarnwick::FindStepObserver {
public:
    explicit FindTextProgress(const QString& findText)
        : status_(findText, [](const QString& text) { MainForm->SetStatusText(text); }) {}

    void LeavingFile() override {
        if (!MainForm->FindView) return;
        // The close reaction gives the window's slot back, if it still holds one.
        MainForm->FindView->close();
        DestroyViewWindow(MainForm->FindView);
        MainForm->FindView = nullptr;
        MainForm->FindLines.clear();  // its text lay in the window's lines
    }
    void SearchingFile(std::string_view memberName) override { status_.SearchingFile(memberName); }

    void Finish() { status_.Finish(); }

private:
    MemberProgressStatus status_;
};

// The match lies in FindView's file: its line is selected there. A window the user closed by
// hand is shown again, with a free slot, and a minimised one is restored, so that the match is
// seen.
void ShowMatchInFindView(TViewFileForm* view, int line) {
    if (view->isHidden()) {
        view->show();
        AssignViewSlot(view, view->windowTitle());
    }
    if (view->isMinimized()) view->setWindowState(view->windowState() & ~Qt::WindowMinimized);
    view->FileLines->selectAndBringToTop(line);
}

// The match lies in a file that has no window yet: one opens where the last FindView stood,
// filled from FindLines (the file is not read again). False when the member is no longer
// readable; the load error box has said so.
bool OpenFindView(int line) {
    ProgramIndex.ResolveMemberPath(
        FilesForm->FileList->lines()[static_cast<std::size_t>(MainForm->FindFileIndex)]);
    if (!ProgramIndex.MemberPassesReadabilityTest()) {
        LoadErrorBox->ExecForMember(DisplayText(ProgramIndex.IndexPath));
        return false;
    }
    // The window's lines are made of FindLines' own buffer: the member is held once. One that
    // a list cannot hold is reported as opening it in a view window reports it, and the next
    // press goes on with the file after it.
    tarnwick::TextLines lines;
    std::string error;
    try {
        lines = MainForm->FindLines.HandOverLines();
    } catch (const tarnwick::TooManyLines&) {
        error = tarnwick::TooManyLinesError(ProgramIndex.IndexPath);
    } catch (const std::bad_alloc&) {
        error = tarnwick::TooLargeError(ProgramIndex.IndexPath);
    }
    if (!error.empty()) {
        MainForm->FindLines.clear();
        ReportHandlerError(DisplayText(error));
        return false;
    }
    const QString name = DisplayText(ProgramIndex.MemberName());
    std::optional<QPoint> at;
    if (MainForm->FindTop != -1 || MainForm->FindLeft != -1)
        at = QPoint(MainForm->FindLeft, MainForm->FindTop) + FrameMargin;
    TViewFileForm* view = CreateViewWindow(at);
    view->setWindowTitle(name);
    view->FileLines->setLines(std::move(lines));
    view->FileLines->setMemberPath(ProgramIndex.IndexPath);
    view->FileLines->selectAndBringToTop(line);
    view->show();
    AssignViewSlot(view, name);
    MainForm->FindView = view;
    return true;
}

}  // namespace

void OpenFindText() {
    MainForm->FindFileIndex = -1;
    MainForm->FindDialog1->Open(QStringLiteral("Find text"));
}

void FindTextStep() {
    FindDialog* dialog = MainForm->FindDialog1;
    const QString findText = dialog->findText();
    MainForm->BeginSearchStatus(
        QStringLiteral("Searching for \"%1\"...").arg(LeadingCharacters(findText, 64)));
    if (TViewFileForm* view = MainForm->FindView) {
        MainForm->FindTop = view->y();
        MainForm->FindLeft = view->x();
        FrameMargin = view->geometry().topLeft() - view->pos();
    }

    FindTextProgress progress(findText);
    // The files after FindLines are read and searched ahead on every core; what the press
    // leaves is FindStep's.
    const tarnwick::FindStepResult result = tarnwick::FindStepAhead(
        FilesForm->FileList->lines(), ProgramIndex, dialog->Pattern(), MainForm->FindFileIndex,
        MainForm->FindLineIndex, MainForm->FindLines, progress);
    progress.Finish();
    MainForm->EndSearchStatus();

    switch (result.outcome) {
        case tarnwick::FindOutcome::ReadFailed:
            // The file passed the readability test but could not be read; the next press goes on
            // with the file after it.
            ReportHandlerError(DisplayText(result.error));
            return;
        case tarnwick::FindOutcome::Exhausted:
            MainForm->FindFileIndex = -1;
            dialog->close();
            FindErrorBox->exec();
            return;
        case tarnwick::FindOutcome::Match:
            break;
    }

    // Within the window's rows: a file of more lines than a list can number has no window.
    const int line = static_cast<int>(MainForm->FindLineIndex - 1);
    if (MainForm->FindView)
        ShowMatchInFindView(MainForm->FindView, line);
    else if (!OpenFindView(line))
        return;
    // The match's bytes are marked, by the same pattern, and scrolled into sight.
    MainForm->FindView->FileLines->showMatch(dialog->Pattern(), line);
    MainForm->FindView->raise();
    dialog->BringToTop();
}
