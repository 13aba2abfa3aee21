#include "ui/viewer/viewfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

#include "core/viewer/member_lines.h"
#include "ui/common/display_text.h"
#include "ui/common/error_report.h"
#include "ui/viewer/file_lines_view.h"

TViewFileForm* ViewFileForm = nullptr;

TViewFileForm::TViewFileForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FileLines(new FileLinesView(this)),
      FindInFile(new FindInFileBar(FileLines, this)) {
    setWindowTitle(QStringLiteral("File View"));

    FileLines->setObjectName(QStringLiteral("FileLines"));
    // The window is captioned with the member name; the list inside it is its lines.
    FileLines->setAccessibleName(QStringLiteral("File lines"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FileLines);
    layout->addWidget(FindInFile);
    connect(FileLines, &FileLinesView::findInFileRequested, FindInFile, &FindInFileBar::open);
}

TViewFileForm::~TViewFileForm() {
    if (ViewFileForm == this) ViewFileForm = nullptr;
}

void TViewFileForm::FormClose() {
    emit closed();
}

void TViewFileForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();  // hidden, not destroyed: WA_DeleteOnClose stays off
}

bool TViewFileForm::LoadMemberFile(const std::string& path) {
    tarnwick::MemberLines member = tarnwick::ReadMemberLines(path);
    if (!member.ok()) {
        FileLines->setLines({});
        // An empty window behind the report would look like the file's content.
        hide();
        ReportHandlerError(DisplayText(member.error()));
        return false;
    }
    FileLines->setLines(std::move(member).value());
    FileLines->setMemberPath(path);
    return true;
}

void TViewFileForm::GiveBackLines() {
    FileLines->setLines({});
}

QSize TViewFileForm::sizeHint() const {
    // About 80 columns by 25 lines of the file's font: room for a source file's usual width.
    const QFontMetrics metrics(FileLines->font());
    return {metrics.horizontalAdvance(QLatin1Char('M')) * 80 + 24, metrics.height() * 25 + 4};
}

TViewFileForm* CreateViewWindow(std::optional<QPoint> insideAt) {
    auto* window = new TViewFileForm;
    if (insideAt) {
        // Placed before it is shown, at the size showing would give it. move() would place the
        // frame, whose size is unknown until the window manager has framed the window.
        window->adjustSize();
        window->setGeometry(QRect(*insideAt, window->size()));
    }
    // Owned by the application: freed when it quits, with the other windows still open.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    ViewFileForm = window;
    window->show();
    return window;
}

void DestroyViewWindow(TViewFileForm* window) {
    if (ViewFileForm == window) ViewFileForm = nullptr;
    delete window;
}
