#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/viewer/member_occurrences.h"

class BackgroundJob;
class FileLinesView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// A view window's own find bar (/ or the context menu's "Find in this file…"): a text with
// Find all's three options, every occurrence in the member marked as it is typed, the current
// one as Find text marks a match; Enter goes to the next, Shift+Enter to the previous, wrapping
// at either end with a word saying so; Escape closes it and gives the keys back to the lines.
// The occurrences are found off the UI thread, a newer text dropping the older search.
class FindInFileBar : public QWidget {
    Q_OBJECT
public:
    explicit FindInFileBar(FileLinesView* view, QWidget* parent = nullptr);
    ~FindInFileBar() override;

    // Shows the bar with its text selected, searching from the line the view is at.
    void open();
    // Hides it, drops its marks and hands the focus back to the lines.
    void close();
    void findNext();
    void findPrevious();

    QLineEdit* Text;
    QCheckBox* MatchCase;
    QCheckBox* WholeWord;
    QCheckBox* RegularExpression;
    QToolButton* Previous;
    QToolButton* Next;
    QToolButton* CloseButton;
    // "3 of 17", with a word when the last move wrapped; or why there is nothing.
    QLabel* Count;

    // Whether a search is under way.
    bool searching() const { return searching_; }
    // The occurrences of the latest search, none while one runs or with none started.
    const tarnwick::MemberOccurrences* occurrences() const { return found_ ? &*found_ : nullptr; }
    // The current occurrence's number (from 0), -1 for none.
    std::int64_t current() const { return current_; }

signals:
    // The count or the current occurrence changed (tests and the screen reader wait on it).
    void countChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart();
    void deliver(unsigned search, std::shared_ptr<const tarnwick::LineMatcher> matcher,
                 std::optional<tarnwick::MemberOccurrences> found, const QString& error);
    void go(std::int64_t k, bool jump, const QString& word);
    void linesReplaced();

    FileLinesView* view_;
    std::unique_ptr<BackgroundJob> job_;
    unsigned search_ = 0;  // counts the searches started; only the latest one's result is taken
    bool searching_ = false;
    std::shared_ptr<const tarnwick::LineMatcher> matcher_;
    std::optional<tarnwick::MemberOccurrences> found_;
    std::int64_t current_ = -1;
    // Where the typed text is looked for from: the line the view was at when the bar opened,
    // or the current occurrence's after a move.
    std::size_t originLine_ = 0;
    std::size_t originInLine_ = 0;
};
