#include "viewer/viewfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "common/display_text.h"
#include "common/error_report.h"
#include "common/text_lines_model.h"
#include "viewer/member_lines.h"
#include "viewer/plain_line_delegate.h"
#include "viewer/view_slots.h"

TViewFileForm* ViewFileForm = nullptr;

namespace {

QFont MemberFileFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

}  // namespace

TViewFileForm::TViewFileForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FileLines(new QTableView(this)),
      model_(new TextLinesModel(this)) {
    setWindowTitle(QStringLiteral("File View"));

    FileLines->setObjectName(QStringLiteral("FileLines"));
    FileLines->setModel(model_);
    FileLines->setItemDelegate(new PlainLineDelegate(FileLines));
    FileLines->setFont(MemberFileFont());
    QPalette palette = FileLines->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    FileLines->setPalette(palette);
    FileLines->setSelectionMode(QAbstractItemView::SingleSelection);
    FileLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileLines->setTabKeyNavigation(false);
    FileLines->setWordWrap(false);
    FileLines->setTextElideMode(Qt::ElideNone);
    FileLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FileLines->setShowGrid(false);
    FileLines->setCornerButtonEnabled(false);

    // A table of one column, shown as a plain list: a list view lays out every row before it
    // first paints (a tenth of a second for two million lines); a table's fixed row height
    // needs no layout at all. The one column always spans the list's width.
    QHeaderView* columns = FileLines->horizontalHeader();
    columns->hide();
    columns->setStretchLastSection(true);
    QHeaderView* rows = FileLines->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(FileLines->font()).height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FileLines);
}

void TViewFileForm::FormClose() {
    ReleaseViewSlot(this);
}

void TViewFileForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();  // hidden, not destroyed: WA_DeleteOnClose stays off
}

bool TViewFileForm::LoadMemberFile(const std::string& path) {
    tarnwick::MemberLines member = tarnwick::ReadMemberLines(path);
    if (!member.ok) {
        SetLines({});
        ReportHandlerError(DisplayText(member.error));
        return false;
    }
    SetLines(std::move(member.lines));
    return true;
}

void TViewFileForm::SetLines(tarnwick::TextLines lines) {
    FileLines->setUpdatesEnabled(false);
    model_->setLines(std::move(lines));
    FileLines->setUpdatesEnabled(true);
}

const tarnwick::TextLines& TViewFileForm::Lines() const {
    return model_->lines();
}

int TViewFileForm::SelectedLine() const {
    const QModelIndexList rows = FileLines->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TViewFileForm::SelectAndBringToTop(int line) {
    const QModelIndex index = model_->index(line);
    if (!index.isValid()) return;
    FileLines->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FileLines->scrollTo(index, QAbstractItemView::PositionAtTop);
}

QSize TViewFileForm::sizeHint() const {
    // About 80 columns by 25 lines of the file's font: room for a source file's usual width.
    const QFontMetrics metrics(FileLines->font());
    return {metrics.horizontalAdvance(QLatin1Char('M')) * 80 + 24, metrics.height() * 25 + 4};
}

TViewFileForm* CreateViewWindow() {
    auto* window = new TViewFileForm;
    // Owned by the application: freed when it quits, with the other windows still open.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    ViewFileForm = window;
    window->show();
    return window;
}
