/*
 * Searches the view's lines for the typed text off the UI thread and steps through what it finds.
 * A changed text or option leads to restart(), which drops the running job, takes a new search
 * number and starts a job. The job posts its result to deliver() on the UI thread, which stores
 * the matcher and the occurrences and picks the first one to show. Every move, from there or from
 * findNext() and findPrevious(), ends in go(), which sets the current occurrence, the view's row
 * and marks, and the count together.
 */
#include "ui/viewer/find_in_file_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

#include "ui/common/background_job.h"
#include "ui/viewer/file_lines_view.h"

// The view must have its model by now, since the constructor connects to it. The child widgets
// belong to the bar through their parent, so nothing here deletes them.
FindInFileBar::FindInFileBar(FileLinesView* view, QWidget* parent)
    : QWidget(parent),
      Text(new QLineEdit(this)),
      MatchCase(new QCheckBox(QStringLiteral("&Case"), this)),
      WholeWord(new QCheckBox(QStringLiteral("&Word"), this)),
      RegularExpression(new QCheckBox(QStringLiteral("&Regex"), this)),
      Previous(new QToolButton(this)),
      Next(new QToolButton(this)),
      CloseButton(new QToolButton(this)),
      Count(new QLabel(this)),
      view_(view) {
    setObjectName(QStringLiteral("FindInFile"));
    Text->setObjectName(QStringLiteral("FindInFileText"));
    Text->setAccessibleName(QStringLiteral("Find in this file"));
    Text->setPlaceholderText(QStringLiteral("Find in this file"));
    Text->setClearButtonEnabled(true);
    Previous->setArrowType(Qt::UpArrow);
    Previous->setToolTip(QStringLiteral("Previous occurrence (Shift+Enter)"));
    Previous->setAccessibleName(QStringLiteral("Previous occurrence"));
    Next->setArrowType(Qt::DownArrow);
    Next->setToolTip(QStringLiteral("Next occurrence (Enter)"));
    Next->setAccessibleName(QStringLiteral("Next occurrence"));
    CloseButton->setText(QStringLiteral("\u00d7"));
    CloseButton->setToolTip(QStringLiteral("Close (Escape)"));
    CloseButton->setAccessibleName(QStringLiteral("Close the find bar"));
    CloseButton->setAutoRaise(true);
    // Short labels, so that the bar fits a window of 80 columns with its count in sight; the
    // options' names are Find all's, in their tips and for a screen reader.
    for (auto [option, name] :
         {std::pair{MatchCase, "Match case"}, std::pair{WholeWord, "Whole word"},
          std::pair{RegularExpression, "Regular expression"}}) {
        option->setToolTip(QString::fromLatin1(name));
        option->setAccessibleName(QString::fromLatin1(name));
    }
    Count->setObjectName(QStringLiteral("FindInFileCount"));
    Count->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // Room for a word or a short pattern: about 12 characters, more as the window widens.
    Text->setMinimumWidth(Text->fontMetrics().averageCharWidth() * 12);
    // Spare width is shared three to one between the text and the count; the buttons get no
    // stretch.
    layout->addWidget(Text, 3);
    layout->addWidget(Previous);
    layout->addWidget(Next);
    layout->addWidget(MatchCase);
    layout->addWidget(WholeWord);
    layout->addWidget(RegularExpression);
    layout->addWidget(Count, 1);
    layout->addWidget(CloseButton);

    // The line edit has the focus while the user types, so the bar has to see its keys before it
    // does.
    Text->installEventFilter(this);
    connect(Text, &QLineEdit::textChanged, this, &FindInFileBar::restart);
    for (QCheckBox* option : {MatchCase, WholeWord, RegularExpression})
        connect(option, &QCheckBox::toggled, this, &FindInFileBar::restart);
    connect(Previous, &QToolButton::clicked, this, &FindInFileBar::findPrevious);
    connect(Next, &QToolButton::clicked, this, &FindInFileBar::findNext);
    connect(CloseButton, &QToolButton::clicked, this, &FindInFileBar::close);
    connect(view_->model(), &QAbstractItemModel::modelReset, this, &FindInFileBar::linesReplaced);
    // Starts hidden, and restart() does nothing in that state, so no search runs before open().
    hide();
}

// Defined here, where BackgroundJob is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
FindInFileBar::~FindInFileBar() = default;

// On a bar already open this only moves the origin and selects the text: the occurrences stay, and
// the next search starts from the new origin.
void FindInFileBar::open() {
    const QModelIndex at = view_->currentIndex();
    originLine_ =
        static_cast<std::size_t>(at.isValid() ? at.row() : std::max(0, view_->topIndex()));
    originInLine_ = 0;
    // Read before show(), which clears the hidden state.
    const bool wasHidden = isHidden();
    show();
    Text->setFocus(Qt::ShortcutFocusReason);
    Text->selectAll();
    // Text kept from the last time emits no textChanged, so the search is started by hand. It must
    // follow show(), as restart() returns at once on a hidden bar.
    if (wasHidden && !Text->text().isEmpty()) restart();
}

void FindInFileBar::close() {
    job_.reset();
    // A new number without a new search: a result that still arrives no longer matches in
    // deliver() and cannot put marks back on the view.
    ++search_;
    searching_ = false;
    hide();
    view_->clearMarks();
    view_->setFocus(Qt::OtherFocusReason);
}

// Returning true ends the key's handling here, so neither the line edit nor a parent acts on it as
// well. Key_Enter is the keypad's key.
bool FindInFileBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (key->modifiers() & Qt::ShiftModifier)
                    findPrevious();
                else
                    findNext();
                return true;
            case Qt::Key_Escape:
                close();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindInFileBar::restart() {
    if (isHidden()) return;
    // The search under way is of a text no longer wanted.
    job_.reset();
    const unsigned search = ++search_;
    // With found_ empty, findNext() and findPrevious() do nothing until the new result is in,
    // rather than step through places of the old text.
    found_.reset();
    matcher_.reset();
    current_ = -1;
    const QByteArray typed = Text->text().toUtf8();
    if (typed.isEmpty()) {
        searching_ = false;
        Count->clear();
        view_->clearMarks();
        emit countChanged();
        return;
    }
    tarnwick::FindInMemberRequest request{typed.toStdString(), MatchCase->isChecked(),
                                          WholeWord->isChecked(), RegularExpression->isChecked()};
    searching_ = true;
    Count->setText(QStringLiteral("Searching\u2026"));
    // The lines are held by the search, so that the window may drop or replace its own; a
    // regular expression is compiled there too, as its compiling may take long.
    job_ = std::make_unique<BackgroundJob>();
    // The request and the lines are captured here, on the UI thread, so the job reads no widget;
    // it only passes `this` on to the posted call.
    job_->Start([this, search, request = std::move(request),
                 lines = view_->sharedLines()](BackgroundJob::Link& link) {
        auto matcher = tarnwick::MatcherFor(request);
        std::optional<tarnwick::MemberOccurrences> found;
        if (matcher.ok() && matcher.value())
            found = tarnwick::FindMemberOccurrences(*lines, *matcher.value(),
                                                    [&link] { return link.Cancelled(); });
        if (link.Cancelled()) return;
        // Runs on the UI thread only while the job, and so the bar, is there.
        link.Post([this, search, matcher = std::move(matcher).value(), found = std::move(found),
                   error = QString::fromStdString(matcher.error())]() mutable {
            deliver(search, std::move(matcher), std::move(found), error);
        });
    });
}

void FindInFileBar::deliver(unsigned search, std::shared_ptr<const tarnwick::LineMatcher> matcher,
                            std::optional<tarnwick::MemberOccurrences> found,
                            const QString& error) {
    // Typing "a" and then "ab" starts searches 1 and 2; a result of 1 arriving late finds search_
    // at 2 and is dropped.
    if (search != search_) return;
    searching_ = false;
    // An invalid pattern shows its error. Without an error and without a result the count is just
    // blank. found_ stays empty from restart() either way.
    if (!error.isEmpty() || !found) {
        Count->setText(error);
        view_->clearMarks();
        emit countChanged();
        return;
    }
    matcher_ = std::move(matcher);
    found_ = std::move(found);
    if (found_->empty()) {
        Count->setText(QStringLiteral("No occurrences"));
        view_->clearMarks();
        emit countChanged();
        return;
    }
    // The first occurrence from where the search started, or the first of all past the end.
    std::uint64_t k = found_->FirstFrom(originLine_);
    // On the origin's own line the same place within the line is kept, so changing an option need
    // not fall back to the line's first match. If that line's first occurrence is number 5 and
    // originInLine_ is 2, k becomes 7, or the last number if there are fewer.
    if (k < found_->size() && found_->At(k).line == originLine_)
        k = std::min(found_->size() - 1, k + originInLine_);
    const bool wrapped = k >= found_->size();
    go(wrapped ? 0 : static_cast<std::int64_t>(k), false,
       wrapped ? QStringLiteral("wrapped") : QString());
}

void FindInFileBar::findNext() {
    if (!found_ || found_->empty()) return;
    const auto total = static_cast<std::int64_t>(found_->size());
    // With 3 occurrences and current_ at 2, 2 + 1 reaches the total, so the move goes to 0 and the
    // count reads "1 of 3 (wrapped)". A single occurrence wraps onto itself.
    const bool wrapped = current_ + 1 >= total;
    go(wrapped ? 0 : current_ + 1, false, wrapped ? QStringLiteral("wrapped") : QString());
}

void FindInFileBar::findPrevious() {
    if (!found_ || found_->empty()) return;
    const auto total = static_cast<std::int64_t>(found_->size());
    const bool wrapped = current_ <= 0;
    go(wrapped ? total - 1 : current_ - 1, false, wrapped ? QStringLiteral("wrapped") : QString());
}

// k counts from 0 and must be below found_->size(); the callers make sure that there is an
// occurrence.
void FindInFileBar::go(std::int64_t k, bool jump, const QString& word) {
    current_ = k;
    const tarnwick::MemberOccurrences::Place place = found_->At(static_cast<std::uint64_t>(k));
    // The origin follows each move, so typing one more character searches on from the current
    // occurrence and not from where the bar was opened.
    originLine_ = place.line;
    originInLine_ = place.inLine;
    const int row = static_cast<int>(place.line);
    view_->setItemIndex(row);
    view_->showOccurrence(matcher_, row, place.inLine, jump);
    QString count = QStringLiteral("%1 of %2").arg(k + 1).arg(found_->size());
    if (!word.isEmpty()) count += QStringLiteral(" (%1)").arg(word);
    Count->setText(count);
    emit countChanged();
}

// The places found are row numbers in the old lines and mean nothing in the new ones, so the
// search runs again from the top. A hidden bar can wait, as open() searches anew.
void FindInFileBar::linesReplaced() {
    if (isHidden()) return;
    originLine_ = originInLine_ = 0;
    restart();
}
