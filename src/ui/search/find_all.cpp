#include "ui/search/find_all.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/search/engine/ordered_pass.h"
#include "ui/common/display_text.h"
#include "ui/common/line_list_view.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/view_slots.h"
#include "ui/viewer/viewfile.h"

TFindAllForm* FindAllForm = nullptr;

namespace {

QString Number(std::int64_t n) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n));
}

QString Plural(std::int64_t n, const char* one, const char* many) {
    return Number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// The Files lines [first, end) that the scope covers; empty when it names no selected line.
struct FilesRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

FilesRange GroupFiles(std::size_t g0, std::size_t g1, std::size_t fileCount) {
    const std::vector<std::int32_t>& firstFile = GroupsForm->FirstFile;
    auto at = [&](std::size_t g) {
        return g < firstFile.size() ? std::min<std::size_t>(firstFile[g], fileCount) : fileCount;
    };
    return {at(g0), std::max(at(g0), at(g1))};
}

FilesRange ScopeRange(int scope, std::size_t fileCount) {
    if (scope == 1) {
        const int s = SectionsForm->SectionList->itemIndex();
        const std::vector<std::int32_t>& firstGroup = SectionsForm->FirstGroup;
        if (s < 0 || static_cast<std::size_t>(s) >= firstGroup.size()) return {};
        const auto section = static_cast<std::size_t>(s);
        const std::size_t groupCount = GroupsForm->FirstFile.size();
        const std::size_t g0 = firstGroup[section];
        const std::size_t g1 =
            section + 1 < firstGroup.size() ? firstGroup[section + 1] : groupCount;
        return GroupFiles(g0, g1, fileCount);
    }
    if (scope == 2) {
        const int g = GroupsForm->GroupList->itemIndex();
        if (g < 0) return {};
        return GroupFiles(static_cast<std::size_t>(g), static_cast<std::size_t>(g) + 1, fileCount);
    }
    return {0, fileCount};
}

}  // namespace

// ---- the model ----

int FindAllModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FindAllModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FindAllRow& r = row(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (r.kind) {
            case FindAllRow::Kind::Member:
                return DisplayText(r.text) +
                       QStringLiteral("   (%1)").arg(Plural(r.count, "match", "matches"));
            case FindAllRow::Kind::Match:
                return QStringLiteral("%1: ").arg(r.line + 1, 8) + DisplayText(r.text);
            case FindAllRow::Kind::Unreadable:
                return DisplayText(r.text);
        }
    }
    if (role == kMarkRole && r.kind == FindAllRow::Kind::Match && r.markStart >= 0) {
        // The match in characters of the shown text, when its bytes decode as the line's do.
        const auto start = static_cast<std::size_t>(r.markStart);
        const auto length = static_cast<std::size_t>(r.markLength);
        const std::string_view bytes(r.text);
        const QString whole = DisplayText(bytes);
        const QString before = DisplayText(bytes.substr(0, start));
        const QString mark = DisplayText(bytes.substr(start, length));
        if (!whole.startsWith(before) || whole.mid(before.size(), mark.size()) != mark) return {};
        const int prefix = static_cast<int>(QStringLiteral("%1: ").arg(r.line + 1, 8).size());
        return QPoint(prefix + static_cast<int>(before.size()), static_cast<int>(mark.size()));
    }
    if (role == Qt::FontRole) {
        QFont font = LineListView::fixedPitchFont();
        if (r.kind == FindAllRow::Kind::Member) font.setBold(true);
        return font;
    }
    return {};
}

void FindAllModel::clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    endResetModel();
}

void FindAllModel::append(std::vector<FindAllRow> rows) {
    if (rows.empty()) return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    if (rows_.empty())
        rows_ = std::move(rows);
    else
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
    endInsertRows();
}

void FindAllDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QVariant mark = index.data(FindAllModel::kMarkRole);
    QStyledItemDelegate::paint(painter, option, index);
    if (!mark.isValid()) return;
    // The match gets a marker behind it, drawn over the row the style painted.
    const QPoint span = mark.toPoint();
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    const QFontMetrics metrics(o.font);
    const int margin =
        o.widget
            ? o.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1
            : 3;
    const int x = o.rect.left() + margin + metrics.horizontalAdvance(text.left(span.x()));
    const int width = metrics.horizontalAdvance(text.mid(span.x(), span.y()));
    painter->save();
    QColor marker = o.palette.color(QPalette::Highlight);
    marker.setAlpha(90);
    painter->fillRect(QRect(x, o.rect.top() + 1, std::max(width, 2), o.rect.height() - 2), marker);
    painter->restore();
}

// ---- the window ----

TFindAllForm::TFindAllForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FindAllForm"));
    setWindowTitle(QStringLiteral("Find all"));

    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMaxLength(FindDialog::kMaxFindTextLength);
    auto* label = new QLabel(QStringLiteral("&Text to find:"), this);
    label->setBuddy(FindText);
    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWord = new QCheckBox(QStringLiteral("&Whole word"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    Scope = new QComboBox(this);
    Scope->setObjectName(QStringLiteral("Scope"));
    Scope->addItems({QStringLiteral("Whole index"), QStringLiteral("Selected section"),
                     QStringLiteral("Selected group")});
    auto* scopeLabel = new QLabel(QStringLiteral("&In:"), this);
    scopeLabel->setBuddy(Scope);
    FindButton = new QPushButton(QStringLiteral("&Find"), this);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    FindButton->setDefault(true);
    StopButton = new QPushButton(QStringLiteral("&Stop"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setEnabled(false);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    ResultModel = new FindAllModel;
    ResultModel->setParent(this);
    Results = new QListView(this);
    Results->setObjectName(QStringLiteral("Results"));
    Results->setModel(ResultModel);
    Results->setItemDelegate(new FindAllDelegate(Results));
    Results->setUniformItemSizes(true);
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Results->setAccessibleName(QStringLiteral("Matches"));

    auto* top = new QGridLayout;
    top->addWidget(label, 0, 0);
    top->addWidget(FindText, 0, 1, 1, 3);
    top->addWidget(FindButton, 0, 4);
    top->addWidget(MatchCase, 1, 1);
    top->addWidget(WholeWord, 1, 2);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(scopeLabel);
    scopeRow->addWidget(Scope);
    top->addLayout(scopeRow, 1, 3);
    top->addWidget(StopButton, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Results, 1);
    layout->addWidget(Summary);
    resize(720, 480);

    showTimer_ = new QTimer(this);
    showTimer_->setInterval(kShowEvery);
    connect(showTimer_, &QTimer::timeout, this, &TFindAllForm::ShowArrived);
    connect(FindButton, &QPushButton::clicked, this, &TFindAllForm::Find);
    connect(FindText, &QLineEdit::returnPressed, this, &TFindAllForm::Find);
    connect(StopButton, &QPushButton::clicked, this, &TFindAllForm::Stop);
    connect(Results, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenResult(index.row()); });
}

TFindAllForm::~TFindAllForm() {
    Stop();
}

void TFindAllForm::Find() {
    Stop();
    ResultModel->clear();
    unreadable_.clear();
    stopped_ = false;

    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    const FilesRange range = ScopeRange(Scope->currentIndex(), files.size());
    total_ = static_cast<std::int64_t>(range.end - range.first);
    const QByteArray utf8 = FindText->text().toUtf8();
    pattern_ = tarnwick::SearchPattern::FromTypedText(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
        {MatchCase->isChecked(), WholeWord->isChecked()});
    index_ = ProgramIndex;

    tarnwick::PassOptions options;
    options.from = range.first;
    options.to = range.end;
    pass_ = std::make_unique<tarnwick::OrderedPass>(files, index_, pattern_, options);
    pending_ = std::make_unique<Pending>();
    started_ = std::chrono::steady_clock::now();
    took_ = {};
    StopButton->setEnabled(true);
    Summary->setText(SummaryText(false));

    // The pass's thread writes only into `pending`; the window takes what arrived on its timer.
    Pending* pending = pending_.get();
    tarnwick::OrderedPass* pass = pass_.get();
    const tarnwick::SearchPattern* pattern = &pattern_;
    thread_ = std::thread([pending, pass, pattern, &files] {
        std::vector<FindAllRow> rows;
        pass->Run([&](const tarnwick::MemberReport& member) {
            if (member.outcome == tarnwick::MemberOutcome::ReadFailed) {
                FindAllRow row;
                row.kind = FindAllRow::Kind::Unreadable;
                row.file = static_cast<std::int64_t>(member.file);
                row.text = std::string(member.error);
                std::lock_guard lock(pending->mutex);
                pending->unreadable.push_back(std::move(row));
            } else if (member.outcome == tarnwick::MemberOutcome::Searched &&
                       !member.matches->empty()) {
                const auto count = static_cast<std::int64_t>(member.matches->size());
                rows.clear();
                FindAllRow head;
                head.kind = FindAllRow::Kind::Member;
                head.file = static_cast<std::int64_t>(member.file);
                head.count = count;
                head.text = std::string(files[member.file]);
                rows.push_back(std::move(head));
                for (const tarnwick::LineMatch& match : *member.matches) {
                    if (pending->kept >= kMostMatchesKept) break;
                    FindAllRow row;
                    row.kind = FindAllRow::Kind::Match;
                    row.file = static_cast<std::int64_t>(member.file);
                    row.line = match.line;
                    row.text = std::string(match.text);
                    const std::vector<tarnwick::SearchPattern::Occurrence> marks =
                        pattern->OccurrencesIn(match.text, 0, match.text.size(), 1);
                    if (!marks.empty() && marks.front().start < (1u << 30)) {
                        row.markStart = static_cast<int>(marks.front().start);
                        row.markLength = static_cast<int>(marks.front().length);
                    }
                    rows.push_back(std::move(row));
                    ++pending->kept;
                }
                std::lock_guard lock(pending->mutex);
                pending->rows.insert(pending->rows.end(), std::make_move_iterator(rows.begin()),
                                     std::make_move_iterator(rows.end()));
                pending->matches += count;
                ++pending->members;
            }
            ++pending->searched;
            return true;
        });
        pending->done = true;
    });
    showTimer_->start();
}

void TFindAllForm::ShowArrived() {
    if (!pending_) return;
    std::vector<FindAllRow> rows;
    {
        std::lock_guard lock(pending_->mutex);
        rows.swap(pending_->rows);
        for (FindAllRow& row : pending_->unreadable) unreadable_.push_back(std::move(row));
        pending_->unreadable.clear();
    }
    ResultModel->append(std::move(rows));
    if (pending_->done) {
        Finish();
        return;
    }
    took_ = std::chrono::steady_clock::now() - started_;
    Summary->setText(SummaryText(false));
}

void TFindAllForm::Stop() {
    if (!pass_) return;
    stopped_ = !pending_->done;
    pass_->Stop();
    stopping_ = true;
    Finish();
}

void TFindAllForm::Finish() {
    if (!pass_) return;
    if (thread_.joinable()) thread_.join();
    showTimer_->stop();
    took_ = std::chrono::steady_clock::now() - started_;
    {
        std::lock_guard lock(pending_->mutex);
        ResultModel->append(std::move(pending_->rows));
        pending_->rows.clear();
        for (FindAllRow& row : pending_->unreadable) unreadable_.push_back(std::move(row));
        pending_->unreadable.clear();
    }
    // Unreadable members come last, listed, never as boxes.
    ResultModel->append(unreadable_);
    Summary->setText(SummaryText(true));
    pass_.reset();
    stopping_ = false;
    StopButton->setEnabled(false);
    emit finished();
}

QString TFindAllForm::SummaryText(bool done) const {
    const std::int64_t searched = pending_ ? pending_->searched.load() : 0;
    const std::int64_t matches = pending_ ? pending_->matches.load() : 0;
    const std::int64_t members = pending_ ? pending_->members.load() : 0;
    const double seconds = std::chrono::duration<double>(took_).count();
    QString text =
        done ? (stopped_ ? QStringLiteral("Stopped: searched ") : QStringLiteral("Searched "))
             : QStringLiteral("Searching: ");
    text += QStringLiteral("%1 of %2, %3 in %4, %5 s")
                .arg(Number(searched), Plural(total_, "member", "members"),
                     Plural(matches, "match", "matches"), Plural(members, "member", "members"),
                     QString::number(seconds, 'f', 1));
    if (!unreadable_.empty())
        text += QStringLiteral(", %1 unreadable%2")
                    .arg(Number(static_cast<std::int64_t>(unreadable_.size())),
                         done ? QStringLiteral(" (listed at the end)") : QString());
    if (matches > kMostMatchesKept)
        text += QStringLiteral("; the first %1 matches are listed").arg(Number(kMostMatchesKept));
    return text;
}

void TFindAllForm::OpenResult(int n) {
    if (n < 0 || n >= ResultModel->rowCount()) return;
    const FindAllRow* row = &ResultModel->row(n);
    if (row->kind == FindAllRow::Kind::Unreadable) return;
    // A member's line opens at its first match.
    if (row->kind == FindAllRow::Kind::Member && n + 1 < ResultModel->rowCount() &&
        ResultModel->row(n + 1).kind == FindAllRow::Kind::Match)
        row = &ResultModel->row(n + 1);
    const tarnwick::TextLines& files = FilesForm->FileList->lines();
    if (row->file < 0 || static_cast<std::size_t>(row->file) >= files.size()) return;
    const std::int64_t line = row->kind == FindAllRow::Kind::Match ? row->line : -1;
    TViewFileForm* before = ViewFileForm;
    OpenFilesLine(files[static_cast<std::size_t>(row->file)]);
    TViewFileForm* view = ViewFileForm;
    if (view == before || !view || !view->isVisible()) return;
    if (line >= 0 && line < view->FileLines->count())
        view->FileLines->selectAndBringToTop(static_cast<int>(line));
}

void TFindAllForm::closeEvent(QCloseEvent* event) {
    Stop();
    QWidget::closeEvent(event);
}

void TFindAllForm::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Results->hasFocus()) {
        OpenResult(Results->currentIndex().row());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OpenFindAll() {
    if (!FindAllForm) FindAllForm = new TFindAllForm(MainForm);
    FindAllForm->show();
    FindAllForm->raise();
    FindAllForm->activateWindow();
    FindAllForm->FindText->setFocus();
    FindAllForm->FindText->selectAll();
}

void StopFindAll() {
    if (FindAllForm) FindAllForm->Stop();
}

void FindAllIndexChanged() {
    if (!FindAllForm) return;
    FindAllForm->Stop();
    FindAllForm->ResultModel->clear();
    FindAllForm->Summary->clear();
}
