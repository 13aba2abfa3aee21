#pragma once

// Find all: every line of the collection's members that holds a text, in one window, grouped
// by member in Files order, arriving while the search runs. The pass runs off the UI thread on
// the ordered engine; it never touches Find text's or Locate's state and opens no boxes.

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/member_path.h"
#include "core/search/search_pattern.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;

namespace tarnwick {
class OrderedPass;
}

// One row of the results: a member's Files line with its number of matches, a matching line,
// or (at the end) a member that could not be read.
struct FindAllRow {
    enum class Kind : std::uint8_t { Member, Match, Unreadable };
    Kind kind = Kind::Member;
    std::int64_t file = 0;   // the Files line
    std::int64_t line = 0;   // Match: the line number, from 0
    std::int64_t count = 0;  // Member: its matches
    std::string text;        // Match: the line's bytes; Unreadable: the reason
    int markStart = -1;      // Match: the match in `text`, in bytes
    int markLength = 0;
};

// The rows, kept without a widget each; the view paints only those on screen.
class FindAllModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kMarkRole = Qt::UserRole + 1;  // QPoint(start, length) in characters

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void clear();
    void append(std::vector<FindAllRow> rows);
    const FindAllRow& row(int n) const { return rows_[static_cast<std::size_t>(n)]; }

private:
    std::vector<FindAllRow> rows_;
};

// Paints a match row with its match marked.
class FindAllDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class TFindAllForm : public QWidget {
    Q_OBJECT
public:
    // Matching lines kept in the list; the count goes on past it.
    static constexpr std::int64_t kMostMatchesKept = 1000000;
    // How often arrived results are shown while the pass runs.
    static constexpr std::chrono::milliseconds kShowEvery{50};

    explicit TFindAllForm(QWidget* parent = nullptr);
    ~TFindAllForm() override;

    QLineEdit* FindText;
    QCheckBox* MatchCase;
    QCheckBox* WholeWord;
    QComboBox* Scope;  // whole index, the selected section, the selected group
    QPushButton* FindButton;
    QPushButton* StopButton;
    QLabel* Summary;
    QListView* Results;
    FindAllModel* ResultModel;

    bool running() const { return pass_ != nullptr; }
    // Set once a stop of the running pass has been asked for (Stop, a new Find, a load).
    bool stopping() const { return stopping_; }
    // Starts a pass with what the window holds (stopping one that runs).
    void Find();
    // Ends the pass; what has arrived stays.
    void Stop();
    // Opens the member of result row n and selects its line.
    void OpenResult(int row);

signals:
    void finished();  // a pass ended, by itself or by Stop

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowArrived();
    void Finish();
    QString SummaryText(bool done) const;

    // Shared with the pass's thread.
    struct Pending {
        std::mutex mutex;
        std::vector<FindAllRow> rows;
        std::vector<FindAllRow> unreadable;
        std::atomic<std::int64_t> searched{0};
        std::atomic<std::int64_t> matches{0};
        std::atomic<std::int64_t> members{0};  // with a match
        std::atomic<bool> done{false};
        std::int64_t kept = 0;  // the pass's thread only
    };

    tarnwick::SearchPattern pattern_;
    tarnwick::IndexLocation index_;  // a copy: Find text writes member names into the program's
    std::unique_ptr<tarnwick::OrderedPass> pass_;
    std::unique_ptr<Pending> pending_;
    std::thread thread_;
    QTimer* showTimer_;
    std::int64_t total_ = 0;
    std::vector<FindAllRow> unreadable_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration took_{};
    bool stopped_ = false;
    std::atomic<bool> stopping_{false};
};

extern TFindAllForm* FindAllForm;

// Tools > Find all: shows the window (made on first use).
void OpenFindAll();
// Stops a running pass (the program's end).
void StopFindAll();
// An index load stops a running pass first, as it reads the Files list, and clears the
// results, which name lines of the old one.
void FindAllIndexChanged();
