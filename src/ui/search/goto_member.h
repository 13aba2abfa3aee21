#pragma once

// Go to member: a small window over the main window with a text field and the members of the whole
// index that the typed text fuzzily matches, best first. Enter opens the chosen member as a
// double-click on its Files line does and moves the three lists to it as Locate file does.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/search/fuzzy_ranking.h"

class GoToMemberModel;
class GoToMemberNotice;
class GoToMemberRanker;
class QLabel;
class QLineEdit;
class QListView;

class TGoToMemberForm : public QWidget {
    Q_OBJECT
public:
    // Rows shown at most; the summary counts every match.
    static constexpr std::size_t kMostRows = 300;

    explicit TGoToMemberForm(QWidget* parent = nullptr);
    ~TGoToMemberForm() override;

    QLineEdit* MemberText;
    QListView* MemberList;
    QLabel* Summary;
    GoToMemberModel* Rows;
    // What a screen reader is told as the rows change: ui/search/goto_member_accessible.h.
    GoToMemberNotice* Notice;

    // Shows the popup at the top of `area` (the main window's lists, in screen coordinates) with
    // an empty text (the members opened through it first), on the index as the lists hold it now.
    void Open(const QRect& area);
    // Opens the member of row n and closes the popup.
    void Choose(int row);
    // A ranking has been asked for and has not arrived yet.
    bool ranking() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void TextChanged();
    void ShowRanking(const std::string& query, const tarnwick::Ranking& ranking);
    void ShowRecent();
    void IndexChanged();
    void MoveCurrent(int by);
    QString CurrentRowText() const;
    void TellChanges();

    // Files lines opened through the popup this run, the latest last, each with its text, so
    // that a member of an index loaded since is shown only where the same line still stands.
    struct Opened {
        std::int32_t file;
        std::string line;
    };
    std::vector<Opened> opened_;
    std::shared_ptr<const tarnwick::MemberTable> table_;
    bool tableStale_ = true;
    bool chooseWhenRanked_ = false;
    QString toldSummary_;
    QString toldRow_;
    QPointer<QWidget> returnTo_;  // the window active when the popup opened
    GoToMemberRanker* ranker_;
};

extern TGoToMemberForm* GoToMemberForm;

// Tools > Go to member: shows the popup over `area` (made on first use, owned by `owner`, the
// main window).
void OpenGoToMember(QWidget* owner, const QRect& area);
