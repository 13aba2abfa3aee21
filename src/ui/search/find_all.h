#pragma once

// Find all: every line of the collection's members that holds a text, in one window, grouped
// by member in Files order, arriving while the search runs. The pass runs off the UI thread on
// the ordered engine; it never touches Find text's or Locate's state and opens no boxes.

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/common/text_lines.h"
#include "core/search/files_scope.h"
#include "core/search/search_pattern.h"
#include "ui/search/find_all_model.h"
#include "ui/search/find_all_pass.h"
#include "ui/search/find_all_query.h"
#include "ui/search/find_all_results_view.h"
#include "ui/search/find_all_scope.h"

class TViewFileForm;
class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;

class TFindAllForm : public QWidget {
    Q_OBJECT
public:
    // Matching lines kept as rows; the counts go on past it.
    static constexpr std::int64_t kMostMatchesKept = 1000000;
    // Rows the list lays out in one turn of the event loop.
    static constexpr int kLayoutBatch = 20000;
    // How often the status of a large member's search is repainted, at most.
    static constexpr std::chrono::milliseconds kProgressEvery{100};
    static constexpr int kMostContextLines = 5;
    // A search starts this long after the last change to the fields.
    static constexpr std::chrono::milliseconds kTypingPause{200};

    explicit TFindAllForm(QWidget* parent = nullptr);
    ~TFindAllForm() override;

    QLineEdit* FindText;
    QCheckBox* MatchCase;
    QCheckBox* WholeWord;
    QCheckBox* RegularExpression;  // the text is a regular expression (RE2's syntax)
    QLabel* PatternError;          // under the field: why the regular expression is invalid
    QHBoxLayout* OptionsRow;       // the search's options, side by side
    QComboBox* Scope;              // whole index, the selected section, the selected group
    QLineEdit* FilesFilter;        // globs over member names, applied within the scope
    QSpinBox* ContextLines;        // lines shown before and after each match
    QPushButton* FindButton;
    QPushButton* StopButton;
    QLabel* Summary;
    FindAllResultsView* Results;
    FindAllModel* ResultModel;
    QMenu* ResultsMenu;
    QAction* CopyAction;
    QAction* CopyAllAction;
    QAction* CopyPathAction;
    QAction* FoldAllAction;
    QAction* UnfoldAllAction;

    // A pass, or the compile of its regular expression, is under way.
    bool running() const { return pass_ != nullptr || compile_ != nullptr; }
    bool compiling() const { return compile_ != nullptr; }
    // A search is due after the pause in typing.
    bool searchDue() const;
    // Starts a search with what the window holds (stopping one that runs): a fixed text's pass
    // at once, a regular expression's once it has compiled.
    void Find();
    // What the fields ask for now.
    FindAllQuery CurrentQuery() const;
    // Ends the pass at once for the window; what has arrived stays. The pass's threads end
    // by themselves shortly after, never waited for.
    void Stop();
    // A new index: the pass searches a copy of the Files list, taken again at the next Find.
    void ForgetFiles();
    // Shows the result of row n in a view window of its member (a member row: its first
    // match), marked, and selects the row.
    // The view window the result is shown in, none if it could not be.
    TViewFileForm* OpenResult(int row);
    // The next (+1) or previous (-1) matching line after the current row, wrapping round:
    // selected, and opened.
    void StepResult(int direction);
    // Puts the selected rows on the clipboard as grep lines.
    void CopySelected();
    void CopyAll();
    void CopyPath();
    // The scope entries name what they cover ("Group: Sorting").
    void NameScopes();

signals:
    void finished();  // a pass ended, by itself or by Stop

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateFields();
    void CreateResults();
    void CreateResultsMenu();
    void LayOut();
    void ConnectFields();
    void ConnectResults();
    // A field changed: the search that runs is for other fields; a new one starts after the
    // pause.
    void FieldsChanged();
    void Compiled(std::shared_ptr<const tarnwick::LineMatcher> matcher, const QString& error);
    void StartPass(std::shared_ptr<const tarnwick::LineMatcher> matcher);
    // The listed results belong to other fields than the window shows.
    bool Stale() const;
    void ShowArrived();
    void Finish(bool stopped);
    void UpdateSummary();
    QString SummaryText() const;
    std::int64_t ContextRow() const;
    // Copies put "--" between groups of lines, as grep does with context.
    bool CopiesGroups() const;

    QTimer* typing_;
    std::unique_ptr<FindAllCompile> compile_;
    std::optional<FindAllQuery> shown_;  // what the listed results were searched for
    tarnwick::FilesRange range_{};       // the members the search covers
    std::unique_ptr<FindAllPass> pass_;
    std::shared_ptr<const tarnwick::TextLines> files_;  // the pass's copy of the Files list
    std::vector<FindAllPass::Problem> problems_;        // listed after the results at the end
    // The last pass's marks for a result opened in its view window (a regular expression's
    // are not shown there: the view marks by fixed text).
    std::shared_ptr<const tarnwick::LineMatcher> pattern_;
    std::int64_t total_ = 0;
    std::int64_t searched_ = 0;
    FindAllPass::Progress progress_;
    std::chrono::steady_clock::time_point progressShown_{};
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration took_{};
    enum class State { Idle, Compiling, Running, Done, Stopped, Refused } state_ = State::Idle;
    QString refusal_;  // why the last Find searched nothing
    int contextRow_ = -1;
};

extern TFindAllForm* FindAllForm;

// Tools > Find all: shows the window (made on first use, owned by `owner`).
void OpenFindAll(QWidget* owner);
// Next and previous result from any window: the last Find all's results, stepped through.
void NextFindAllResult();
void PreviousFindAllResult();
// The program's end: stops a running pass (its threads end by themselves).
void StopFindAll();
// How many times a running pass has been told to stop in this process (read by any thread): a
// test's read hook holds a member until its pass is stopped.
std::uint64_t FindAllStopsAsked();
// An index load stops a running pass and clears the results, which name lines of the old one.
void FindAllIndexChanged();
