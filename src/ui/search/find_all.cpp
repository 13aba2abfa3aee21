/*
 * Searches the member files listed in the Files window and lists the matches in one window that is
 * kept when closed. A changed field restarts a short timer; when that runs out, or on Enter or the
 * button, Find checks the request, compiles a regular expression if one is asked for, and
 * StartPass begins a pass whose callbacks, ShowArrived and Finish, move results into ResultModel.
 * state_ names the stage reached, while compile_ and pass_ are set only while their work is under
 * way. New work starts only after the old has been dropped through Stop.
 */
#include "ui/search/find_all.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>

#include "core/search/engine/ordered_pass.h"
#include "core/search/files_scope.h"
#include "core/search/match_sink.h"
#include "core/search/skipped_member.h"
#include "ui/common/display_text.h"
#include "ui/common/program_index.h"
#include "ui/common/spoken_notice.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_all_copy.h"
#include "ui/search/find_all_delegate.h"
#include "ui/search/find_all_open.h"
#include "ui/search/find_all_summary.h"
#include "ui/search/find_dialog.h"
#include "ui/search/find_text.h"
#include "ui/search/find_text_validator.h"
#include "ui/viewer/file_lines_view.h"
#include "ui/viewer/viewfile.h"

// Null until OpenFindAll first runs and again once the window is destroyed, so the free functions
// below test it before use.
TFindAllForm* FindAllForm = nullptr;

namespace {

// Grows by one for each Stop that finds a pass running; stopping only the timer or a compile
// leaves it as it was.
std::atomic<std::uint64_t> StopsAsked{0};

}  // namespace

// The order matters: LayOut and the connections use widgets made by the steps before them, and the
// fields get their first values before they are connected, so FieldsChanged cannot run until
// typing_ exists.
TFindAllForm::TFindAllForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FindAllForm"));
    setWindowTitle(QStringLiteral("Find all"));
    CreateFields();
    CreateResults();
    CreateResultsMenu();
    LayOut();
    ConnectFields();
    ConnectResults();
    NameScopes();
}

void TFindAllForm::CreateFields() {
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMaxLength(FindDialog::kMaxFindTextLength);
    FindTextValidator::Guard(FindText);
    FindText->installEventFilter(this);
    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWord = new QCheckBox(QStringLiteral("&Whole word"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    RegularExpression = new QCheckBox(QStringLiteral("&Regular expression"), this);
    RegularExpression->setObjectName(QStringLiteral("RegularExpression"));
    PatternError = new QLabel(this);
    PatternError->setObjectName(QStringLiteral("PatternError"));
    PatternError->setWordWrap(true);
    // Ignoring the width hint lets a long compile error wrap in the room there is instead of
    // widening the window.
    PatternError->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PatternError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PatternError->hide();
    Scope = new QComboBox(this);
    Scope->setObjectName(QStringLiteral("Scope"));
    // The entries stand in the order of FindAllScope's values: Find casts the current index to
    // that type, and NameScopes casts the other way to pick the entry it renames. A new entry has
    // to keep the two in step.
    Scope->addItems(
        {QStringLiteral("Whole index"), QStringLiteral("Section"), QStringLiteral("Group")});
    // The box's width follows the 16 characters set below and not its entries, whose texts
    // NameScopes changes while the window is in use.
    Scope->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Scope->setMinimumContentsLength(16);
    DescribeScopeForReaders(Scope);
    ContextLines = new QSpinBox(this);
    ContextLines->setObjectName(QStringLiteral("ContextLines"));
    ContextLines->setRange(0, kMostContextLines);
    FilesFilter = new QLineEdit(this);
    FilesFilter->setObjectName(QStringLiteral("FilesFilter"));
    FilesFilter->setPlaceholderText(QStringLiteral("every member; e.g. *.c, *.h, !test*"));
    FilesFilter->setClearButtonEnabled(true);
    FindButton = new QPushButton(QStringLiteral("&Find"), this);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    FindButton->setDefault(true);
    FindButton->setEnabled(false);
    StopButton = new QPushButton(QStringLiteral("&Stop"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setEnabled(false);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    // A long summary wraps: the window never widens itself for it.
    Summary->setWordWrap(true);
    Summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TFindAllForm::CreateResults() {
    ResultModel = new FindAllModel(this);
    Results = new FindAllResultsView(this);
    Results->setObjectName(QStringLiteral("Results"));
    Results->setModel(ResultModel);
    Results->setItemDelegate(new FindAllDelegate(Results));
    // The view takes one row's size for every row, so the delegate has to draw all kinds of row at
    // the same height.
    Results->setUniformItemSizes(true);
    // Laid out a batch at a time: a million rows at once would hold the window for too long.
    Results->setLayoutMode(QListView::Batched);
    Results->setBatchSize(kLayoutBatch);
    Results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Results->setAccessibleName(QStringLiteral("Matches"));
    Results->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TFindAllForm::CreateResultsMenu() {
    ResultsMenu = new QMenu(this);
    auto entry = [this](const char* name, const QString& caption, auto handler) {
        auto* action = ResultsMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    CopyAction = entry("CopyAction", QStringLiteral("&Copy"), &TFindAllForm::CopySelected);
    CopyAction->setShortcut(QKeySequence::Copy);
    // The action belongs to the menu alone, so with this context its key does not compete with the
    // copy key of the text fields. The results view asks for a copy through copyRequested instead.
    CopyAction->setShortcutContext(Qt::WidgetShortcut);
    CopyAllAction =
        entry("CopyAllAction", QStringLiteral("Copy &all results"), &TFindAllForm::CopyAll);
    CopyPathAction = entry("CopyPathAction", QStringLiteral("Copy &path"), &TFindAllForm::CopyPath);
    ResultsMenu->addSeparator();
    FoldAllAction = entry("FoldAllAction", QStringLiteral("&Fold all"),
                          [this] { ResultModel->setAllFolded(true); });
    UnfoldAllAction = entry("UnfoldAllAction", QStringLiteral("&Unfold all"),
                            [this] { ResultModel->setAllFolded(false); });
}

void TFindAllForm::LayOut() {
    auto* label = new QLabel(QStringLiteral("&Text to find:"), this);
    label->setBuddy(FindText);
    auto* scopeLabel = new QLabel(QStringLiteral("&In:"), this);
    scopeLabel->setBuddy(Scope);
    OptionsRow = new QHBoxLayout;
    OptionsRow->addWidget(MatchCase);
    OptionsRow->addWidget(WholeWord);
    OptionsRow->addWidget(RegularExpression);
    OptionsRow->addStretch(1);
    // The scope has a row of its own, or the window is too wide for a screen at twice the scale.
    auto* filesLabel = new QLabel(QStringLiteral("Fi&les:"), this);
    filesLabel->setBuddy(FilesFilter);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(scopeLabel);
    scopeRow->addWidget(Scope, 1);
    scopeRow->addWidget(filesLabel);
    scopeRow->addWidget(FilesFilter, 1);
    auto* contextLabel = new QLabel(QStringLiteral("Co&ntext:"), this);
    contextLabel->setBuddy(ContextLines);
    // Both widgets go in just before the stretch, which has to stay last. With three boxes and the
    // stretch the count is 4, so the label goes in at 3; the count is then 5, and the spin box
    // goes in at 4.
    OptionsRow->insertWidget(OptionsRow->count() - 1, contextLabel);
    OptionsRow->insertWidget(OptionsRow->count() - 1, ContextLines);
    auto* top = new QGridLayout;
    top->addWidget(label, 0, 0);
    auto* field = new QVBoxLayout;
    field->addWidget(FindText);
    field->addWidget(PatternError);
    top->addLayout(field, 0, 1);
    top->addWidget(FindButton, 0, 2);
    top->addLayout(OptionsRow, 1, 1);
    top->addWidget(StopButton, 1, 2);
    top->addLayout(scopeRow, 2, 1);
    top->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Results, 1);
    layout->addWidget(Summary);
    resize(720, 480);
}

void TFindAllForm::ConnectFields() {
    // Enter in any field searches at once: the window's keyPressEvent takes it.
    connect(FindButton, &QPushButton::clicked, this, &TFindAllForm::Find);
    connect(StopButton, &QPushButton::clicked, this, &TFindAllForm::Stop);
    // Each start of a running single-shot timer begins the interval anew, so a burst of keystrokes
    // leads to one search, kTypingPause after the last of them.
    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(kTypingPause);
    connect(typing_, &QTimer::timeout, this, &TFindAllForm::Find);
    connect(FindText, &QLineEdit::textChanged, this, &TFindAllForm::FieldsChanged);
    for (QCheckBox* box : {MatchCase, WholeWord, RegularExpression})
        connect(box, &QCheckBox::toggled, this, &TFindAllForm::FieldsChanged);
    connect(Scope, &QComboBox::currentIndexChanged, this, &TFindAllForm::FieldsChanged);
    connect(FilesFilter, &QLineEdit::textChanged, this, &TFindAllForm::FieldsChanged);
    connect(ContextLines, &QSpinBox::valueChanged, this, &TFindAllForm::FieldsChanged);
}

// Takes every field that affects the result. Comparing this with shown_ tells whether the list
// still answers the fields, so a new search option has to be added here too.
FindAllQuery TFindAllForm::CurrentQuery() const {
    FindAllQuery query;
    query.text = FindText->text();
    query.matchCase = MatchCase->isChecked();
    query.wholeWord = WholeWord->isChecked();
    query.regex = RegularExpression->isChecked();
    query.scope = Scope->currentIndex();
    query.files = FilesFilter->text();
    query.context = ContextLines->value();
    return query;
}

bool TFindAllForm::searchDue() const {
    return typing_->isActive();
}

void TFindAllForm::FieldsChanged() {
    const QString text = FindText->text();
    FindButton->setEnabled(!text.isEmpty());
    // A newer keystroke drops the older compile and the pass for the old fields, unwaited for.
    if (compile_) {
        // Dropped here and not left to Stop, which would take the compile for one the user stopped
        // and set the state to Stopped.
        compile_.reset();
        state_ = State::Idle;
    }
    // Has to come before the timer is started below, because Stop also stops the timer. A running
    // pass ends here as Stopped, with what it found so far still listed.
    Stop();
    PatternError->clear();
    PatternError->hide();
    if (state_ == State::Refused) state_ = State::Idle;
    if (text.isEmpty()) {
        // Nothing to find lists nothing.
        typing_->stop();
        ResultModel->clear();
        shown_.reset();
        state_ = State::Idle;
    } else if (shown_ && *shown_ == CurrentQuery() && state_ == State::Done) {
        // Only a finished list counts. After a complete search for "main", typing "x" and deleting
        // it again within the pause finds the query equal to shown_ and the state still Done, so
        // no search runs. A stopped list is partial, and the same query is searched again.
        typing_->stop();  // back to what is listed, in full
    } else {
        typing_->start();
    }
    UpdateSummary();
}

void TFindAllForm::ConnectResults() {
    connect(Results, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenResult(index.row()); });
    connect(Results, &FindAllResultsView::openRequested, this, &TFindAllForm::OpenResult);
    connect(Results, &FindAllResultsView::copyRequested, this, &TFindAllForm::CopySelected);
    connect(Results, &FindAllResultsView::escapePressed, this, [this] {
        FindText->setFocus(Qt::ShortcutFocusReason);
        FindText->selectAll();
    });
    connect(Results, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // popup returns at once, so the row under the pointer is kept for CopyPath, which runs
        // when the entry is chosen. It is -1 where the click met no row.
        contextRow_ = Results->indexAt(at).row();
        CopyAction->setEnabled(Results->selectionModel()->hasSelection());
        CopyAllAction->setEnabled(ResultModel->rowCount() > 0);
        CopyPathAction->setEnabled(ResultModel->fileOf(contextRow_) >= 0);
        ResultsMenu->popup(Results->viewport()->mapToGlobal(at));
    });
}

TFindAllForm::~TFindAllForm() {
    // The child widgets and the model still exist at this point, and Finish needs them for the
    // last results and the summary; QWidget's destructor deletes them only afterwards.
    Stop();
    if (FindAllForm == this) FindAllForm = nullptr;
}

void TFindAllForm::NameScopes() {
    for (const FindAllScope scope : {FindAllScope::Section, FindAllScope::Group})
        Scope->setItemText(static_cast<int>(scope), FindAllScopeEntry(scope));
}

// Starts from nothing: older work is dropped, the list and counters are emptied, and the request
// is either refused with a sentence in refusal_ or handed on. A fixed text goes to StartPass at
// once, a regular expression by way of Compiled.
void TFindAllForm::Find() {
    typing_->stop();
    compile_.reset();
    // Stop comes before the model is cleared, because Finish appends the last batch of the old
    // pass. The other way round, old matches would stand at the head of the new list.
    Stop();
    ResultModel->clear();
    // Renamed now so that the entry's text passed to FindAllScopeRefusal below is up to date.
    NameScopes();
    searched_ = 0;
    total_ = 0;
    took_ = {};
    refusal_.clear();

    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    const QString text = FindText->text();
    if (text.isEmpty()) {
        refusal_ = QStringLiteral("Nothing to find: type the text to look for.");
    } else if (text.contains(QChar(u'\0'))) {
        // Only the validator's first sentence is used: section returns what stands before the
        // first full stop, and the stop is put back. "One. Two." would give "One."
        refusal_ =
            QString::fromLatin1(FindTextValidator::kRefusal).section(QLatin1Char('.'), 0, 0) +
            QLatin1Char('.');
    } else if (files.size() == 0) {
        refusal_ = ProgramIndex.IndexPath.empty()
                       ? QStringLiteral("No index is loaded: nothing to search.")
                       : QStringLiteral("The index lists no members: nothing to search.");
    }
    const auto scope = static_cast<FindAllScope>(Scope->currentIndex());
    const tarnwick::FilesRange range = FindAllScopeRange(scope, files.size());
    // The first reason found is the one shown; the scope is asked for its own only when the text
    // and the index have passed.
    if (refusal_.isEmpty()) refusal_ = FindAllScopeRefusal(scope, range, Scope->currentText());
    shown_ = CurrentQuery();
    if (!refusal_.isEmpty()) {
        state_ = State::Refused;
        UpdateSummary();
        return;
    }
    // Without a filter the total is the length of the range: first 10 and end 25 give 15 members.
    // With one it starts as -1, which stands for not yet known.
    range_ = range;
    // With a filter, how many members it chooses is known once the pass has chosen them.
    total_ =
        shown_->files.trimmed().isEmpty() ? static_cast<std::int64_t>(range.end - range.first) : -1;
    if (!shown_->regex) {
        StartPass(FixedTextMatcher(*shown_));
        return;
    }
    // A regular expression compiles off the UI thread; the pass starts once it has.
    state_ = State::Compiling;
    PatternError->setText(QStringLiteral("compiling…"));
    PatternError->show();
    compile_ = std::make_unique<FindAllCompile>(
        *shown_, [this](std::shared_ptr<const tarnwick::LineMatcher> matcher,
                        const QString& error) { Compiled(std::move(matcher), error); });
    UpdateSummary();
}

void TFindAllForm::Compiled(std::shared_ptr<const tarnwick::LineMatcher> matcher,
                            const QString& error) {
    // Cleared first, since a compile_ that is still set means to Stop and FieldsChanged that a
    // compile is under way.
    compile_.reset();
    if (!matcher) {
        PatternError->setText(error);
        PatternError->show();
        refusal_ = QStringLiteral("Nothing searched: the regular expression is invalid.");
        state_ = State::Refused;
        UpdateSummary();
        return;
    }
    PatternError->clear();
    PatternError->hide();
    StartPass(std::move(matcher));
}

// Needs shown_, range_ and the counters as Find has set them. The matcher is shared: pattern_
// takes its reference before the pass is given the other by a move, so results can still be opened
// after the pass has gone.
void TFindAllForm::StartPass(std::shared_ptr<const tarnwick::LineMatcher> matcher) {
    // A result opens marked by the matcher that found it.
    pattern_ = matcher;
    tarnwick::PassOptions options;
    options.occurrences = SIZE_MAX;  // every occurrence is marked
    // The pass's own copy, taken once per index: a load never waits for a pass that reads it.
    if (!files_) files_ = std::make_shared<const tarnwick::TextLines>(FilesForm->FileList->lines());
    started_ = std::chrono::steady_clock::now();
    state_ = State::Running;
    progress_ = {};
    problems_.clear();
    // Held in a variable because the string_view made from it points into these bytes, which have
    // to last through the call to FromList.
    const QByteArray globs = shown_->files.toUtf8();
    pass_ = std::make_unique<FindAllPass>(
        files_, range_,
        tarnwick::MemberGlob::FromList(
            std::string_view(globs.constData(), static_cast<std::size_t>(globs.size()))),
        ProgramIndex, std::move(matcher), options, kMostMatchesKept, shown_->context,
        [this] { ShowArrived(); }, [this] { Finish(false); });
    StopButton->setEnabled(true);
    UpdateSummary();
}

// Without dropping the copy, the next StartPass would find files_ set and search the lines of the
// earlier index.
void TFindAllForm::ForgetFiles() {
    Stop();
    files_.reset();
}

// Moves what the pass has gathered since the last call into the window. The searched count is
// replaced, while matches and problems are added to those already held. A call that comes after
// Finish finds no pass and does nothing.
void TFindAllForm::ShowArrived() {
    if (!pass_) return;
    FindAllPass::Arrived arrived = pass_->Take();
    searched_ = arrived.searched;
    // A negative total says that the pass has not chosen its members yet, so the value from Find
    // stays.
    if (arrived.total >= 0) total_ = arrived.total;
    // How far into a large member the pass is: repainted at most every kProgressEvery.
    const auto now = std::chrono::steady_clock::now();
    // A progress of size 0 is taken at once, whatever the time, so the name of a large member does
    // not linger in the summary after the pass has left it.
    if (arrived.progress.size == 0 || now - progressShown_ >= kProgressEvery) {
        if (arrived.progress.size > 0) progressShown_ = now;
        progress_ = std::move(arrived.progress);
    }
    ResultModel->append(std::move(arrived.batch));
    std::move(arrived.problems.begin(), arrived.problems.end(), std::back_inserter(problems_));
    took_ = std::chrono::steady_clock::now() - started_;
    UpdateSummary();
}

// Ends whichever stage is under way: the typing pause, the compile or the pass. With none of them
// it changes nothing, so callers need not check first.
void TFindAllForm::Stop() {
    typing_->stop();
    if (compile_) {
        compile_.reset();
        PatternError->hide();
        state_ = State::Stopped;
        UpdateSummary();
    }
    if (!pass_) return;
    StopsAsked.fetch_add(1);
    pass_->Stop();
    // Finish is called here directly, so when Stop returns the last results are in the list and
    // pass_ is null. Callers count on that when they clear the model next.
    Finish(true);
}

// Runs once for each pass, since the first call resets pass_. The last results have to be taken
// before that, as ShowArrived reads them from the pass.
void TFindAllForm::Finish(bool stopped) {
    if (!pass_) return;
    ShowArrived();
    // Missing and unreadable members come after the results, with their reasons.
    for (const FindAllPass::Problem& p : problems_)
        ResultModel->appendProblem(p.file, p.missing, DisplayText(p.text));
    // Emptied before the summary is made, because SummaryText adds these to the model's own
    // counts. Two missing members count as 0 + 2 during the pass and 2 + 0 now; left here, they
    // would count as 4.
    problems_.clear();
    progress_ = {};
    // The pass's threads end on their own; what they hold is theirs.
    pass_.reset();
    state_ = stopped ? State::Stopped : State::Done;
    StopButton->setEnabled(false);
    UpdateSummary();
    // The keyboard stays where it was: a screen reader is told how the pass ended.
    SayToScreenReader(this, Summary->text());
    // Sent last, when the list, the state and the summary are settled for whoever listens.
    emit finished();
}

void TFindAllForm::UpdateSummary() {
    Summary->setText(SummaryText());
}

// True when the listed results answer an earlier query than the fields now hold: found for "main"
// while the field says "mainly". A running pass needs no such test, since FieldsChanged stops it
// at the first change.
bool TFindAllForm::Stale() const {
    return shown_ && (state_ == State::Done || state_ == State::Stopped) &&
           *shown_ != CurrentQuery();
}

QString TFindAllForm::SummaryText() const {
    if (state_ == State::Idle) return {};
    if (state_ == State::Refused) return refusal_;
    if (state_ == State::Compiling) return QStringLiteral("Compiling the regular expression…");
    if (Stale()) return FindAllStaleSummary(shown_->text, FindText->text());
    FindAllFigures figures;
    figures.occurrences = ResultModel->occurrences();
    figures.lines = ResultModel->lines();
    figures.members = ResultModel->memberCount();
    // Members not searched are counted apart, also while the pass runs.
    figures.missing = ResultModel->missing();
    figures.unreadable = ResultModel->unreadable();
    // The conditional yields the chosen counter itself and not a copy, so the increment reaches
    // figures.
    for (const FindAllPass::Problem& p : problems_)
        ++(p.missing ? figures.missing : figures.unreadable);
    figures.mostKept = kMostMatchesKept;
    figures.searched = searched_;
    figures.total = total_;
    figures.seconds = std::chrono::duration<double>(took_).count();
    figures.member = DisplayText(progress_.member);
    figures.memberSearched = progress_.searched;
    figures.memberSize = progress_.size;
    return FindAllSummary(state_ == State::Running   ? FindAllPhase::Running
                          : state_ == State::Stopped ? FindAllPhase::Stopped
                                                     : FindAllPhase::Done,
                          figures);
}

// Opens the member of row n at its line, marked by pattern_. Returns null for a row out of range,
// for a problem row, before any pass has started, and when the file number is no longer a line of
// the Files list.
TViewFileForm* TFindAllForm::OpenResult(int n) {
    if (n < 0 || n >= ResultModel->rowCount() || !pattern_) return nullptr;
    const FindAllModel::Place place = ResultModel->place(n);
    if (place.member < 0) return nullptr;  // a missing or unreadable member: nothing to show
    // A member's row opens at its first match.
    std::int64_t line = ResultModel->lineOf(n);
    if (place.kind == FindAllModel::Kind::Member) {
        // The first match is looked up by its row, so a folded member is unfolded for the lookup
        // and folded again afterwards. If no row is found, line becomes -1.
        const bool folded = ResultModel->isFolded(n);
        if (folded) ResultModel->setFolded(n, false);
        const int first = ResultModel->rowOf(place.member, 0);
        line = first >= 0 ? ResultModel->lineOf(first) : -1;
        if (folded) ResultModel->setFolded(n, true);
    }
    const std::int64_t file = ResultModel->fileOf(n);
    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    if (file < 0 || static_cast<std::size_t>(file) >= files.size()) return nullptr;
    return ShowFindAllResult(files[static_cast<std::size_t>(file)], line, pattern_);
}

// Moves from the current row to the next or previous result, as direction is +1 or -1, selects it,
// opens it and has it spoken. A negative member means there is none to go to, and the selection
// stays.
void TFindAllForm::StepResult(int direction) {
    const FindAllModel::Place at =
        ResultModel->NextResult(ResultModel->place(Results->currentIndex().row()), direction);
    if (at.member < 0) return;
    const std::int64_t member = at.member;
    const std::int64_t match = at.match;
    const int head = ResultModel->rowOf(member);
    // Unfolding adds rows, so the match's row is asked for only after this.
    if (ResultModel->isFolded(head)) ResultModel->setFolded(head, false);
    const int row = ResultModel->rowOf(member, match);
    const QModelIndex index = ResultModel->index(row);
    Results->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    Results->scrollTo(index);
    TViewFileForm* view = OpenResult(row);
    const std::int64_t line = ResultModel->lineOf(row);
    // The row may have no line, or one past the end of the file as the view shows it; the result
    // is then open, but nothing is read out.
    if (!view || line < 0 || line >= view->FileLines->count()) return;
    // A screen reader is told the member and the line number along with the line.
    SayToScreenReader(view, MatchPhrase(view->windowTitle(), static_cast<int>(line),
                                        view->FileLines->model()
                                            ->index(static_cast<int>(line), 0)
                                            .data(Qt::DisplayRole)
                                            .toString()));
}

void TFindAllForm::CopySelected() {
    QItemSelection selection = Results->selectionModel()->selection();
    // With nothing selected, the current row is copied instead.
    if (selection.isEmpty() && Results->currentIndex().isValid())
        selection.select(Results->currentIndex(), Results->currentIndex());
    if (selection.isEmpty()) return;
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(
        FindAllCopyOf(*ResultModel, selection, ProgramIndex, CopiesGroups()));
}

void TFindAllForm::CopyAll() {
    if (ResultModel->rowCount() == 0) return;
    QApplication::clipboard()->setMimeData(
        FindAllCopyOfAll(*ResultModel, ProgramIndex, CopiesGroups()));
}

// Asks the query that made the list and not the spin box. Results found with 2 context lines are
// still copied as groups after the box is set to 0.
bool TFindAllForm::CopiesGroups() const {
    return shown_ && shown_->context > 0;
}

// Row 0 is a valid row under the pointer; only a negative one falls back to the current row.
std::int64_t TFindAllForm::ContextRow() const {
    return contextRow_ >= 0 ? contextRow_ : Results->currentIndex().row();
}

void TFindAllForm::CopyPath() {
    const std::int64_t file = ResultModel->fileOf(static_cast<int>(ContextRow()));
    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    if (file < 0 || static_cast<std::size_t>(file) >= files.size()) return;
    // Works on a copy, because ResolveMemberPath leaves the member's path in IndexPath. Done on
    // ProgramIndex itself, the program would lose the path of its index.
    tarnwick::IndexLocation where = ProgramIndex;
    where.ResolveMemberPath(files[static_cast<std::size_t>(file)]);
    QApplication::clipboard()->setText(DisplayText(where.IndexPath));
}

void TFindAllForm::closeEvent(QCloseEvent* event) {
    // A closed window is only hidden, so a pass left alone would go on searching for a list nobody
    // sees.
    Stop();
    QWidget::closeEvent(event);
}

bool TFindAllForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FindText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other keys, Down with a modifier and Down over an empty list stay with the field.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier &&
            ResultModel->rowCount() > 0) {
            // Down from the text goes into the results, at the first row when none is current.
            if (!Results->currentIndex().isValid()) Results->setCurrentIndex(ResultModel->index(0));
            Results->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFindAllForm::changeEvent(QEvent* event) {
    // Back in the window after choosing another section or group: the entries say so.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) NameScopes();
    QWidget::changeEvent(event);
}

// Gets the keys that the focused widget did not take. Escape closes the window and so also stops a
// pass.
void TFindAllForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter that a field leaves alone searches at once; on a push button (Stop) it presses it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // With an empty field FindButton is disabled, but Enter in the field still reaches Find,
        // which answers with its refusal.
        button ? button->click() : Find();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OpenFindAll(QWidget* owner) {
    // The owner counts only on the first call; a window that exists already keeps the parent it
    // was made with.
    if (!FindAllForm) FindAllForm = new TFindAllForm(owner);
    FindAllForm->NameScopes();
    FindAllForm->show();
    FindAllForm->raise();
    FindAllForm->activateWindow();
    FindAllForm->FindText->setFocus();
    FindAllForm->FindText->selectAll();
}

void NextFindAllResult() {
    if (FindAllForm) FindAllForm->StepResult(+1);
}

void PreviousFindAllResult() {
    if (FindAllForm) FindAllForm->StepResult(-1);
}

std::uint64_t FindAllStopsAsked() {
    return StopsAsked.load();
}

void StopFindAll() {
    if (FindAllForm) FindAllForm->Stop();
}

void FindAllIndexChanged() {
    if (!FindAllForm) return;
    // Comes before the two clears, because stopping a pass appends its last results and writes a
    // summary, both of the earlier index.
    FindAllForm->ForgetFiles();
    FindAllForm->ResultModel->clear();
    FindAllForm->Summary->clear();
    FindAllForm->NameScopes();
}
