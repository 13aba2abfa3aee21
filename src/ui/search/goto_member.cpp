#include "ui/search/goto_member.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

#include "core/search/locate_step.h"
#include "ui/common/line_list_view.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/goto_member_accessible.h"
#include "ui/search/goto_member_ranker.h"
#include "ui/search/goto_member_rows.h"

TGoToMemberForm* GoToMemberForm = nullptr;

namespace {

// Groups digits the English way whatever the system's locale: 12345 gives "12,345".
QString Number(std::size_t n) {
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(n));
}

}  // namespace

// A window of its own, activated as it opens, rather than a popup: a popup never becomes the
// active window, so a screen reader would still take the window beneath for the one the keys go
// to. It closes when another window is activated, as a popup closes on a click elsewhere.
TGoToMemberForm::TGoToMemberForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    InstallGoToMemberAccessibility();
    setObjectName(QStringLiteral("GoToMemberForm"));
    setWindowTitle(QStringLiteral("Go to member"));
    setAccessibleName(QStringLiteral("Go to member"));

    MemberText = new QLineEdit(this);
    MemberText->setObjectName(QStringLiteral("MemberText"));
    MemberText->setPlaceholderText(QStringLiteral("Letters of a member's name or description"));
    MemberText->setAccessibleName(QStringLiteral("Member to go to"));
    MemberText->setClearButtonEnabled(true);
    Rows = new GoToMemberModel;
    Rows->setParent(this);
    MemberList = new GoToMemberListView(this);
    MemberList->setObjectName(QStringLiteral("MemberList"));
    MemberList->setModel(Rows);
    MemberList->setItemDelegate(new GoToMemberDelegate(MemberList));
    MemberList->setUniformItemSizes(true);
    MemberList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MemberList->setFont(LineListView::fixedPitchFont());
    // The field keeps the keyboard: the list is moved through from there.
    MemberList->setFocusPolicy(Qt::NoFocus);
    MemberList->setAccessibleName(QStringLiteral("Members"));
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setEnabled(false);  // dimmed
    Notice = new GoToMemberNotice(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(MemberText);
    layout->addWidget(MemberList, 1);
    layout->addWidget(Summary);

    ranker_ = new GoToMemberRanker(this);
    connect(ranker_, &GoToMemberRanker::Ranked, this, &TGoToMemberForm::ShowRanking);
    connect(MemberText, &QLineEdit::textChanged, this, &TGoToMemberForm::TextChanged);
    connect(MemberList, &QListView::activated, this,
            [this](const QModelIndex& index) { Choose(index.row()); });
    connect(MemberList, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { Choose(index.row()); });
    // A load replaces the Files list: the table and the rows belong to the old one.
    connect(FilesForm->FileList->model(), &QAbstractItemModel::modelReset, this,
            &TGoToMemberForm::IndexChanged);
    MemberText->installEventFilter(this);
}

TGoToMemberForm::~TGoToMemberForm() {
    GoToMemberForm = nullptr;
}

bool TGoToMemberForm::ranking() const {
    return ranker_->busy();
}

void TGoToMemberForm::Open(const QRect& area) {
    if (tableStale_) {
        table_ = std::make_shared<const tarnwick::MemberTable>(FilesForm->FileList->lines());
        tableStale_ = false;
    }
    // Over the main window's lists, near their top, as wide as they are.
    const int width = std::clamp(area.width() - 16, std::min(area.width(), 360), 960);
    const int height = std::clamp(area.height() * 4 / 5, 160, 520);
    setGeometry(area.left() + (area.width() - width) / 2, area.top() + 4, width, height);
    chooseWhenRanked_ = false;
    const bool wasEmpty = MemberText->text().isEmpty();
    MemberText->clear();
    if (wasEmpty) ShowRecent();  // clear() raised no change
    if (QApplication::activeWindow() != this) returnTo_ = QApplication::activeWindow();
    show();
    raise();
    activateWindow();
    MemberText->setFocus(Qt::PopupFocusReason);
}

// The ranking under way is cancelled first, as its line numbers count in the old list and would be
// shown against the new one. While the popup is hidden the table is only marked stale, and Open
// builds it; a visible popup gets its new table now and asks again for the text it holds.
void TGoToMemberForm::IndexChanged() {
    tableStale_ = true;
    ranker_->Cancel();
    Rows->clear();
    Summary->clear();
    if (!isVisible()) return;
    table_ = std::make_shared<const tarnwick::MemberTable>(FilesForm->FileList->lines());
    tableStale_ = false;
    TextChanged();
}

void TGoToMemberForm::TextChanged() {
    // An Enter still waiting was meant for the text as it stood then, so any change takes it back.
    chooseWhenRanked_ = false;
    const std::string query = MemberText->text().toStdString();
    if (tarnwick::QueryWords(query).empty()) {
        // Without this a ranking of the earlier text could still arrive and replace the recent
        // members.
        ranker_->Cancel();
        ShowRecent();
        return;
    }
    // The rows of the earlier text stay on screen until ShowRanking replaces them.
    ranker_->Rank(table_, query, kMostRows);
}

void TGoToMemberForm::ShowRecent() {
    // The members opened through the popup, the latest first, then the Files list in order.
    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    std::vector<std::int32_t> rows;
    std::vector<bool> shown(files.size(), false);
    for (auto it = opened_.rbegin(); it != opened_.rend() && rows.size() < kMostRows; ++it) {
        const auto f = static_cast<std::size_t>(it->file);
        if (f >= files.size() || shown[f] || files[f] != it->line) continue;
        shown[f] = true;
        rows.push_back(it->file);
    }
    for (std::size_t f = 0; f < files.size() && rows.size() < kMostRows; ++f)
        if (!shown[f]) rows.push_back(static_cast<std::int32_t>(f));
    Rows->setRows(table_, {}, std::move(rows));
    Summary->setText(QStringLiteral("%1 members").arg(Number(files.size())));
    if (Rows->rowCount() > 0) MemberList->setCurrentIndex(Rows->index(0));
    TellChanges();
}

void TGoToMemberForm::ShowRanking(const std::string& query, const tarnwick::Ranking& ranking) {
    std::vector<std::int32_t> rows;
    rows.reserve(ranking.rows.size());
    for (const tarnwick::RankedMember& row : ranking.rows) rows.push_back(row.file);
    Rows->setRows(table_, query, std::move(rows));
    if (ranking.matches == 0)
        Summary->setText(QStringLiteral("No member matches"));
    else if (ranking.matches > ranking.rows.size())
        Summary->setText(QStringLiteral("The best %1 of %2 matching members")
                             .arg(Number(ranking.rows.size()), Number(ranking.matches)));
    else
        Summary->setText(ranking.matches == 1
                             ? QStringLiteral("1 matching member")
                             : QStringLiteral("%1 matching members").arg(Number(ranking.matches)));
    if (Rows->rowCount() > 0) MemberList->setCurrentIndex(Rows->index(0));
    TellChanges();
    if (chooseWhenRanked_) {
        chooseWhenRanked_ = false;
        Choose(0);
    }
}

void TGoToMemberForm::MoveCurrent(int by) {
    const int count = Rows->rowCount();
    if (count == 0) return;
    const int current = MemberList->currentIndex().isValid() ? MemberList->currentIndex().row() : 0;
    const int row = std::clamp(current + by, 0, count - 1);
    MemberList->setCurrentIndex(Rows->index(row));
    MemberList->scrollTo(Rows->index(row));
    TellChanges();
}

QString TGoToMemberForm::CurrentRowText() const {
    const QModelIndex current = MemberList->currentIndex();
    return current.isValid() ? current.data(Qt::DisplayRole).toString() : QString();
}

void TGoToMemberForm::TellChanges() {
    // What changed since the reader last heard: the count, the current row, or both.
    QStringList phrase;
    if (Summary->text() != toldSummary_) phrase << Summary->text();
    const QString row = CurrentRowText();
    if (row != toldRow_ && !row.isEmpty()) phrase << row;
    toldSummary_ = Summary->text();
    toldRow_ = row;
    // While it opens, the window and its field are told instead.
    if (!phrase.isEmpty() && isVisible()) Notice->Say(phrase.join(QStringLiteral(". ")));
}

bool TGoToMemberForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && isVisible()) close();
    return QWidget::event(event);
}

void TGoToMemberForm::hideEvent(QHideEvent* event) {
    // The keys go back to the window they came from (a member opened from here activates its
    // own view window after this).
    if (returnTo_ && returnTo_->isVisible() && QApplication::activeWindow() == this)
        returnTo_->activateWindow();
    QWidget::hideEvent(event);
}

bool TGoToMemberForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != MemberText || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // One row less than fits: a viewport of 200 with rows of 16 gives 12 - 1 = 11. An empty list
    // has no row height (-1), so the divisor is held at 1 or more, and so is the page.
    const int page = std::max(
        1, MemberList->viewport()->height() / std::max(1, MemberList->sizeHintForRow(0)) - 1);
    switch (key->key()) {
        case Qt::Key_Down:
            MoveCurrent(1);
            return true;
        case Qt::Key_Up:
            MoveCurrent(-1);
            return true;
        case Qt::Key_PageDown:
            MoveCurrent(page);
            return true;
        case Qt::Key_PageUp:
            MoveCurrent(-page);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The rows on screen may be those of a shorter text: Enter goes by the text as typed,
            // and takes the best row once its ranking arrives.
            if (ranker_->busy())
                chooseWhenRanked_ = true;
            else if (MemberList->currentIndex().isValid())
                Choose(MemberList->currentIndex().row());
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void TGoToMemberForm::Choose(int row) {
    if (row < 0 || row >= Rows->rowCount()) return;
    const std::int32_t f = Rows->file(row);
    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    if (f < 0 || static_cast<std::size_t>(f) >= files.size()) return;
    // The popup goes first, as an open popup holds the mouse and keyboard that the window or box
    // opened below needs.
    close();
    // The text is copied, since a load replaces the list's lines. A member opened twice is entered
    // twice, and ShowRecent drops the older entry.
    opened_.push_back({f, std::string(files[static_cast<std::size_t>(f)])});
    // The lists show the member as after Locate file's find; then it opens as a double-click on
    // its Files line opens it, with the view window or the Error loading file box.
    const std::int32_t group = tarnwick::GroupOfFilesLine(GroupsForm->FirstFile, f);
    // FileListDblClick is given no row, so the Files line is selected before it is called.
    FilesForm->FileList->selectAndBringToTop(f);
    GroupsForm->GroupList->selectAndBringToTop(group);
    SectionsForm->SectionList->selectAndBringToTop(
        tarnwick::SectionOfGroup(SectionsForm->FirstGroup, group));
    FilesForm->FileListDblClick();
}

void OpenGoToMember(QWidget* owner, const QRect& area) {
    // Closing only hides the popup, so the members opened through it and its table last from one
    // showing to the next.
    if (!GoToMemberForm) GoToMemberForm = new TGoToMemberForm(owner);
    GoToMemberForm->Open(area);
}
