#include "ui/search/find_text.h"

#include <new>
#include <string>

#include "core/search/engine/find_ahead.h"
#include "core/search/find_step.h"
#include "core/viewer/member_lines.h"
#include "core/viewer/unreadable_reason.h"
#include "ui/common/display_text.h"
#include "ui/common/error_report.h"
#include "ui/common/finderr.h"
#include "ui/common/line_list_view.h"
#include "ui/common/loaderr.h"
#include "ui/common/program_index.h"
#include "ui/common/spoken_notice.h"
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
    FindTextProgress(FindTextPosition& at, const QString& findText, const SearchStatusLine& status)
        : at_(at), status_(findText, status.show) {}

    void LeavingFile() override {
        if (!at_.FindView) return;
        // The close reaction gives the window's slot back, if it still holds one.
        at_.FindView->close();
        DestroyViewWindow(at_.FindView);
        at_.FindView = nullptr;
        at_.FindLines.clear();  // its text lay in the window's lines
    }
    void SearchingFile(std::string_view memberName) override { status_.SearchingFile(memberName); }

    void Finish() { status_.Finish(); }

private:
    FindTextPosition& at_;
    MemberProgressStatus status_;
};

// The match lies in FindView's file. A window closed by hand is shown again, with a free slot,
// and a minimised one restored, so that the match is seen.
void ShowMatchInFindView(TViewFileForm* view, int line, ViewSlotTable& viewSlots) {
    if (view->isHidden()) {
        view->show();
        viewSlots.AssignViewSlot(view, view->windowTitle());
    }
    if (view->isMinimized()) view->setWindowState(view->windowState() & ~Qt::WindowMinimized);
    view->FileLines->selectAndBringToTop(line);
}

// The match lies in a file that has no window yet: one opens where the last FindView stood,
// filled from FindLines (the file is not read again). False when the member is no longer
// readable; the load error box has said so.
bool OpenFindView(FindTextPosition& at, int line, ViewSlotTable& viewSlots) {
    ProgramIndex.ResolveMemberPath(
        FilesForm->FileList->lines()[static_cast<std::size_t>(at.FindFileIndex)]);
    if (!ProgramIndex.MemberPassesReadabilityTest()) {
        LoadErrorBox->ExecForMember(
            DisplayText(ProgramIndex.IndexPath),
            QString::fromStdString(tarnwick::UnreadableReason(ProgramIndex.IndexPath)));
        return false;
    }
    // The window takes FindLines' own buffer: the member is held once. One too long for a
    // list is reported as a view window reports it; the next press goes on after it.
    tarnwick::TextLines lines;
    std::string error;
    try {
        lines = at.FindLines.HandOverLines();
    } catch (const tarnwick::TooManyLines&) {
        error = tarnwick::TooManyLinesError(ProgramIndex.IndexPath);
    } catch (const std::bad_alloc&) {
        error = tarnwick::TooLargeError(ProgramIndex.IndexPath);
    }
    if (!error.empty()) {
        at.FindLines.clear();
        ReportHandlerError(DisplayText(error));
        return false;
    }
    const QString name = DisplayText(ProgramIndex.MemberName());
    std::optional<QPoint> place;
    if (at.FindTop != -1 || at.FindLeft != -1)
        place = QPoint(at.FindLeft, at.FindTop) + FrameMargin;
    TViewFileForm* view = CreateViewWindow(place);
    view->setWindowTitle(name);
    // Titled as any view window of the member; a screen reader tells the search's own apart.
    view->setAccessibleName(name + QStringLiteral(" (Find text)"));
    view->FileLines->setLines(std::move(lines));
    view->FileLines->setMemberPath(ProgramIndex.IndexPath);
    view->FileLines->selectAndBringToTop(line);
    view->show();
    viewSlots.AssignViewSlot(view, name);
    at.FindView = view;
    return true;
}

}  // namespace

QString MatchPhrase(const QString& member, int line, const QString& text) {
    const QString where = QStringLiteral("line %1: %2").arg(line + 1).arg(text.trimmed());
    return member.isEmpty() ? where : member + QStringLiteral(" ") + where;
}

void OpenFindText(FindTextPosition& at, FindDialog* dialog) {
    at.FindFileIndex = -1;
    dialog->Open(QStringLiteral("Find text"));
}

void FindTextStep(FindTextPosition& at, FindDialog* dialog, const SearchStatusLine& status,
                  ViewSlotTable& viewSlots) {
    const QString findText = dialog->findText();
    status.begin(QStringLiteral("Searching for \"%1\"...").arg(LeadingCharacters(findText, 64)));
    if (TViewFileForm* view = at.FindView) {
        at.FindTop = view->y();
        at.FindLeft = view->x();
        FrameMargin = view->geometry().topLeft() - view->pos();
    }

    FindTextProgress progress(at, findText, status);
    // The files after FindLines are read and searched ahead on every core. Unlike Find all and
    // Go to member this is no background job: the press runs to its end inside its one event,
    // with no event loop turning meanwhile (the status line is repainted by hand), so the text,
    // the options and the lists cannot change under it.
    const tarnwick::FindStepResult result =
        tarnwick::FindStepAhead(FilesForm->FileList->lines(), ProgramIndex, dialog->Pattern(),
                                at.FindFileIndex, at.FindLineIndex, at.FindLines, progress);
    progress.Finish();
    status.end();

    switch (result.outcome) {
        case tarnwick::FindOutcome::ReadFailed:
            // The file passed the readability test but could not be read; the next press goes on
            // with the file after it.
            ReportHandlerError(DisplayText(result.error));
            return;
        case tarnwick::FindOutcome::Exhausted:
            at.FindFileIndex = -1;
            dialog->close();
            FindErrorBox->exec();
            return;
        case tarnwick::FindOutcome::Match:
            break;
    }

    // Within the window's rows: a file of more lines than a list can number has no window.
    const int line = static_cast<int>(at.FindLineIndex - 1);
    const bool newFile = !at.FindView;
    if (at.FindView)
        ShowMatchInFindView(at.FindView, line, viewSlots);
    else if (!OpenFindView(at, line, viewSlots))
        return;
    // The match's bytes are marked, by the same pattern, and scrolled into sight.
    at.FindView->FileLines->showMatch(dialog->Pattern(), line);
    at.FindView->raise();
    dialog->BringToTop();
    // The keyboard stays in the dialog: a screen reader is told where the match is.
    SayToScreenReader(
        dialog,
        MatchPhrase(
            newFile ? at.FindView->windowTitle() : QString(), line,
            at.FindView->FileLines->model()->index(line, 0).data(Qt::DisplayRole).toString()));
}
