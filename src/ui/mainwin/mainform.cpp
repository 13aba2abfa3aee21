#include "ui/mainwin/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/catalogue/member_path.h"
#include "ui/common/about.h"
#include "ui/common/menu_entry_accessible.h"
#include "ui/mainwin/dialog_places.h"
#include "ui/mainwin/horizontal_bands.h"
#include "ui/mainwin/index_drop.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/shortcut_menu.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_all.h"
#include "ui/search/find_dialog.h"
#include "ui/search/goto_member.h"
#include "ui/search/search_status.h"

TMainForm* MainForm = nullptr;

// The resource lives in the static ui library; it has to be registered by hand, and outside
// any namespace.
static void InitIconResource() {
    Q_INIT_RESOURCE(icons);
}

namespace {

const char* const kDefaultIndex = "Pellicor.ndx";

QIcon ToolbarIcon(const QString& themeName) {
    // The desktop's own icon where its theme has one; ours, drawn to the same names, elsewhere.
    return QIcon::fromTheme(themeName,
                            QIcon(QStringLiteral(":/tarnwick/icons/%1.svg").arg(themeName)));
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    InitIconResource();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tarnwick for Windows"));
    setWindowIcon(QIcon(QStringLiteral(":/tarnwick/icons/tarnwick.svg")));

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    // Cascade in the order the windows stand, the frontmost last.
    MdiArea->setActivationOrder(QMdiArea::StackingOrder);
    setCentralWidget(MdiArea);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateDialogs();
    ViewSlots.setEntries(viewSlotEntries_);
    ViewSlots.setShownAgain(
        [this](const TViewFileForm* window) { return window == FindText.FindView; });

    setAcceptDrops(true);
    move(87, 58);
    resize(640, 480);
    FormCreate();
    show();
}

QMenu* TMainForm::createPopupMenu() {
    return nullptr;
}

void TMainForm::CreateActions() {
    auto entry = [this](const char* name, const QString& caption, const QString& hint,
                        const QKeySequence& key, void (TMainForm::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(hint);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // The keys work from every window of the program, the Notes and view windows too.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    OpenItem = entry("OpenItem", QStringLiteral("&Load index..."),
                     QStringLiteral("Load alternate index file"),
                     QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OpenItemClick);
    ExitItem = entry("ExitItem", QStringLiteral("E&xit"), QStringLiteral("Exit application"),
                     QKeySequence(Qt::ALT | Qt::Key_X), &TMainForm::ExitItemClick);
    // The key Linux programs quit with, beside Alt+X.
    ExitItem->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    Find1 = entry("Find1", QStringLiteral("&Find text"), QStringLiteral("Search for text in files"),
                  QKeySequence(Qt::CTRL | Qt::Key_F), &TMainForm::Find1Click);
    Locate1 = entry("Locate1", QStringLiteral("&Locate file"),
                    QStringLiteral("Search for a file description"),
                    QKeySequence(Qt::CTRL | Qt::Key_L), &TMainForm::Locate1Click);
    FindAll1 = entry("FindAll1", QStringLiteral("Find &all"),
                     QStringLiteral("List every match in the files"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &TMainForm::FindAll1Click);
    NextResult1 = entry("NextResult1", QStringLiteral("&Next result"),
                        QStringLiteral("Show the next match of Find all"),
                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), &TMainForm::NextResult1Click);
    PreviousResult1 =
        entry("PreviousResult1", QStringLiteral("&Previous result"),
              QStringLiteral("Show the previous match of Find all"),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), &TMainForm::PreviousResult1Click);
    GoToMember1 = entry("GoToMember1", QStringLiteral("Go to &member..."),
                        QStringLiteral("Open a member by a few letters of its name or description"),
                        QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::GoToMember1Click);
    Sections1 = entry("Sections1", QStringLiteral("&Sections"),
                      QStringLiteral("Switch to Sections window"), {}, &TMainForm::Sections1Click);
    Groups1 = entry("Groups1", QStringLiteral("&Groups"), QStringLiteral("Switch to Groups window"),
                    {}, &TMainForm::Groups1Click);
    Files1 = entry("Files1", QStringLiteral("&Files"), QStringLiteral("Switch to Files window"), {},
                   &TMainForm::Files1Click);
    Notes1 = entry("Notes1", QStringLiteral("&Notes"), QStringLiteral("Switch to Notes window"), {},
                   &TMainForm::Notes1Click);
    Tile1 = entry("Tile1", QStringLiteral("&Tile"), QStringLiteral("Tile windows"), {},
                  &TMainForm::Tile1Click);
    Cascade1 = entry("Cascade1", QStringLiteral("&Cascade"), QStringLiteral("Cascade windows"), {},
                     &TMainForm::Cascade1Click);
    About1 = entry("About1", QStringLiteral("&About..."),
                   QStringLiteral("About Tarnwick for Windows"), {}, &TMainForm::About1Click);

    struct SlotEntry {
        QAction** entry;
        void (TMainForm::*handler)();
    };
    const SlotEntry slotEntries[kViewSlotCount] = {
        {&File11, &TMainForm::File11Click},   {&File21, &TMainForm::File21Click},
        {&File31, &TMainForm::File31Click},   {&File41, &TMainForm::File41Click},
        {&File51, &TMainForm::File51Click},   {&File61, &TMainForm::File61Click},
        {&File71, &TMainForm::File71Click},   {&File81, &TMainForm::File81Click},
        {&File91, &TMainForm::File91Click},   {&File101, &TMainForm::File101Click},
        {&File111, &TMainForm::File111Click}, {&File121, &TMainForm::File121Click},
    };
    for (int n = 0; n < kViewSlotCount; ++n) {
        const QString caption = QStringLiteral("File%1").arg(n + 1);
        QAction* action =
            entry(qPrintable(caption + QLatin1Char('1')), caption, QString(),
                  QKeySequence(static_cast<int>(Qt::Key_F1) + n), slotEntries[n].handler);
        // An entry stays hidden, and so its key dead, until its slot holds a window.
        action->setVisible(false);
        *slotEntries[n].entry = action;
        viewSlotEntries_[static_cast<std::size_t>(n)] = action;
    }
}

void TMainForm::CreateMenus() {
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = new ShortcutMenu(caption, MainMenu);
        MainMenu->addMenu(m);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto separator = [](QMenu* m, const char* name) {
        QAction* s = m->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };

    FileMenu = menu("FileMenu", QStringLiteral("&File"));
    FileMenu->addAction(OpenItem);
    N1 = separator(FileMenu, "N1");
    FileMenu->addAction(ExitItem);

    Tools1 = menu("Tools1", QStringLiteral("&Tools"));
    Tools1->addAction(Find1);
    Tools1->addAction(Locate1);
    Tools1->addAction(GoToMember1);
    Tools1->addAction(FindAll1);
    Tools1->addAction(NextResult1);
    Tools1->addAction(PreviousResult1);

    View1 = menu("View1", QStringLiteral("&View"));
    // N4 closes the menu while no view slot is filled; Qt would drop it as a trailing separator.
    View1->setSeparatorsCollapsible(false);
    View1->addAction(Sections1);
    View1->addAction(Groups1);
    View1->addAction(Files1);
    N3 = separator(View1, "N3");
    View1->addAction(Notes1);
    N4 = separator(View1, "N4");
    for (QAction* slotEntry : viewSlotEntries_) View1->addAction(slotEntry);

    Window1 = menu("Window1", QStringLiteral("&Window"));
    Window1->addAction(Tile1);
    Window1->addAction(Cascade1);

    Help1 = menu("Help1", QStringLiteral("&Help"));
    Help1->addAction(About1);
}

void TMainForm::CreateToolBar() {
    SpeedPanel = new QToolBar(QStringLiteral("Toolbar"), this);
    SpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    SpeedPanel->setMovable(false);
    SpeedPanel->setFloatable(false);
    SpeedPanel->setContextMenuPolicy(Qt::PreventContextMenu);
    SpeedPanel->setIconSize(QSize(22, 22));
    addToolBar(Qt::TopToolBarArea, SpeedPanel);

    // A button's hint is only the short part: it shows as a tip, and the status line stays
    // empty while the pointer rests on the button.
    auto button = [this](const char* name, const QString& themeName, const QString& tip,
                         void (TMainForm::*handler)()) {
        auto* b = new QToolButton(SpeedPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(ToolbarIcon(themeName));
        b->setToolTip(tip);
        // A button shows only a picture: screen readers announce it by its hint.
        b->setAccessibleName(tip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, handler);
        SpeedPanel->addWidget(b);
        return b;
    };
    OpenBtn = button("OpenBtn", QStringLiteral("document-open"), QStringLiteral("Load index"),
                     &TMainForm::OpenItemClick);
    ExitButton = button("ExitButton", QStringLiteral("application-exit"),
                        QStringLiteral("Exit program"), &TMainForm::ExitItemClick);
    FindButton = button("FindButton", QStringLiteral("edit-find"), QStringLiteral("Find text"),
                        &TMainForm::Find1Click);
    LocateButton = button("LocateButton", QStringLiteral("system-search"),
                          QStringLiteral("Locate file"), &TMainForm::Locate1Click);
    AboutButton = button("AboutButton", QStringLiteral("help-about"), QStringLiteral("About"),
                         &TMainForm::About1Click);
    // Our own picture: no icon theme has one for a list of every match.
    FindAllButton = button("FindAllButton", QStringLiteral("tarnwick-find-all"),
                           QStringLiteral("Find all"), &TMainForm::FindAll1Click);
    GoToMemberButton = button("GoToMemberButton", QStringLiteral("tarnwick-go-to-member"),
                              QStringLiteral("Go to member"), &TMainForm::GoToMember1Click);
}

void TMainForm::CreateStatusBar() {
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // A screen reader reads the message as the line's name (and hears it change); with no
    // message the line is named as what it is.
    StatusBar->setAccessibleName(QStringLiteral("Status line"));
    connect(StatusBar, &QStatusBar::messageChanged, StatusBar, [this](const QString& message) {
        StatusBar->setAccessibleName(message.isEmpty() ? QStringLiteral("Status line") : message);
    });
}

void TMainForm::CreateDialogs() {
    OpenDialog = new QFileDialog(this, QStringLiteral("Load index..."));
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    // Read to a screen reader without the dots of its title, as the menu entry is.
    OpenDialog->setAccessibleName(SpokenMenuCaption(OpenDialog->windowTitle()));
    // Qt's own dialog on every desktop, so that the filters below behave the same everywhere.
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    // The program writes nothing: no renaming, deleting or new folders from the dialog.
    OpenDialog->setOption(QFileDialog::ReadOnly);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setDefaultSuffix(QStringLiteral("ndx"));
    // "*.*" would hide every name without a dot here, so the All Files entry filters by "*"
    // while it keeps the label the collections' users know.
    OpenDialog->setNameFilters(
        {QStringLiteral("Index Files (*.ndx)"), QStringLiteral("All Files (*)")});
    if (auto* types = OpenDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        types->setItemText(1, QStringLiteral("All Files (*.*)"));
    OpenDialog->selectNameFilter(QStringLiteral("Index Files (*.ndx)"));
    // The name is a plain edit field. Qt's file-name completion would add a popup that Enter
    // can leave on screen after the dialog has closed, holding the next click.
    if (auto* name = OpenDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setCompleter(nullptr);
    openDialogFile_ = QString::fromLatin1(kDefaultIndex);

    FindDialog1 = new FindDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog2 = new FindDialog(this);
    FindDialog2->setObjectName(QStringLiteral("FindDialog2"));
    // The first places follow the main window and its lists as they are when a dialog first
    // opens; a dialog stands where the user left it after that.
    FindDialog1->setFirstPlace(
        [this](const QSize& size) { return FindTextDialogPlace(ClientArea(), size, Frame()); });
    FindDialog2->setFirstPlace([this](const QSize& size) {
        return LocateFileDialogPlace(ClientArea(), FilesForm->mapToGlobal(QPoint(0, 0)).y(), size,
                                     Frame());
    });
    connect(FindDialog1, &FindDialog::Find, this, &TMainForm::FindDialog1Find);
    connect(FindDialog2, &FindDialog::Find, this, &TMainForm::FindDialog2Find);
}

QRect TMainForm::ClientArea() const {
    return QRect(MdiArea->mapToGlobal(QPoint(0, 0)), MdiArea->size());
}

QMargins TMainForm::Frame() const {
    // A dialog gets the frame the main window has; before the window system has framed the
    // main window, none.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

QAction* TMainForm::ViewSlotEntry(int slot) const {
    if (slot < 0 || slot >= kViewSlotCount) return nullptr;
    return viewSlotEntries_[static_cast<std::size_t>(slot)];
}

void TMainForm::InitViewer() {
    ResetViewer();
    if (tarnwick::PassesReadabilityTest(kDefaultIndex)) LoadIndex(kDefaultIndex);
}

void TMainForm::InitViewer(const std::string& indexPath) {
    ResetViewer();
    // The Load index dialog then starts beside the index that was named, as after a choice.
    if (LoadIndex(indexPath))
        openDialogFile_ =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(indexPath))).absoluteFilePath();
}

void TMainForm::ResetViewer() {
    TileChildren();
    Tiled = true;
    Cascaded = false;
    FindText.FindLines.clear();
    FindText.FindView = nullptr;
    FindText.FindTop = -1;
    FindText.FindLeft = -1;
    FindText.FindFileIndex = -1;
    FileCount = 0;
    SectionCount = 0;
    GroupCount = 0;
    LocateFile.LocateIndex = 0;
}

void TMainForm::FormCreate() {
    InstallHintHandler();
}

void TMainForm::ShowHint(const QString& hint) {
    if (hint.isEmpty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(hint);
}

void TMainForm::InstallHintHandler() {
    hintHandlerInstalled_ = true;
}

void TMainForm::RemoveHintHandler() {
    hintHandlerInstalled_ = false;
}

void TMainForm::SetStatusText(const QString& text) {
    StatusBar->showMessage(text);
    StatusBar->repaint();
}

void TMainForm::BeginSearchStatus(const QString& text) {
    RemoveHintHandler();
    SetStatusText(text);
}

void TMainForm::EndSearchStatus() {
    SetStatusText(QString());
    InstallHintHandler();
}

SearchStatusLine TMainForm::SearchStatus() {
    return {[this](const QString& text) { BeginSearchStatus(text); },
            [this](const QString& text) { SetStatusText(text); }, [this] { EndSearchStatus(); }};
}

bool TMainForm::event(QEvent* event) {
    // Every status tip of the program's menus and actions arrives here. Hints reach the status
    // line only through the hint handler; while it is removed they are dropped, so a search's
    // progress text stays.
    if (event->type() == QEvent::StatusTip) {
        if (hintHandlerInstalled_) ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The main window's close ends the program, whatever other windows are still open.
    event->accept();
    QCoreApplication::quit();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedIndex(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedIndex(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString index = DroppedIndex(event->mimeData());
    if (index.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // As a confirmed choice in the Load index dialog: the dialog starts beside it next time.
    openDialogFile_ = index;
    LoadIndex(QFile::encodeName(index).toStdString());
}

void TMainForm::FormResize() {
    if (Tiled)
        Tile1Click();
    else if (Cascaded)
        Cascade1Click();
}

void TMainForm::OpenItemClick() {
    // Until a choice is confirmed the dialog starts in the current directory.
    if (QDir::isRelativePath(openDialogFile_)) OpenDialog->setDirectory(QDir::currentPath());
    OpenDialog->selectFile(openDialogFile_);
    if (OpenDialog->exec() != QDialog::Accepted) return;
    const QStringList chosen = OpenDialog->selectedFiles();
    if (chosen.isEmpty()) return;
    openDialogFile_ = chosen.first();
    LoadIndex(QFile::encodeName(openDialogFile_).toStdString());
}

void TMainForm::ExitItemClick() {
    close();
}

void TMainForm::About1Click() {
    AboutBox->exec();
}

void TMainForm::Find1Click() {
    OpenFindText(FindText, FindDialog1);
}
void TMainForm::FindDialog1Find() {
    FindTextStep(FindText, FindDialog1, SearchStatus(), ViewSlots);
}
void TMainForm::Locate1Click() {
    OpenLocateFile(LocateFile, FindDialog2);
}
void TMainForm::FindAll1Click() {
    OpenFindAll(this);
}
void TMainForm::NextResult1Click() {
    NextFindAllResult();
}
void TMainForm::PreviousResult1Click() {
    PreviousFindAllResult();
}
void TMainForm::GoToMember1Click() {
    OpenGoToMember(this, ClientArea());
}
void TMainForm::FindDialog2Find() {
    LocateFileStep(LocateFile, FindDialog2, SearchStatus(), this);
}

namespace {

void ShowAndFocus(QMdiArea* frame, QMdiSubWindow* child) {
    child->show();
    child->raise();
    frame->setActiveSubWindow(child);
    if (child->widget()) child->widget()->setFocus();
}

}  // namespace

void TMainForm::Sections1Click() {
    ShowAndFocus(MdiArea, SectionsForm);
}
void TMainForm::Groups1Click() {
    ShowAndFocus(MdiArea, GroupsForm);
}
void TMainForm::Files1Click() {
    ShowAndFocus(MdiArea, FilesForm);
}

void TMainForm::Notes1Click() {
    NotesForm->show();
    NotesForm->raise();
    NotesForm->activateWindow();
    NotesForm->NoteList->setFocus();
}

void TMainForm::TileChildren() {
    QList<QMdiSubWindow*> frontToBack = MdiArea->subWindowList(QMdiArea::StackingOrder);
    std::reverse(frontToBack.begin(), frontToBack.end());
    frontToBack.removeIf([](QMdiSubWindow* child) { return !child->isVisible(); });
    const QList<QRect> bands =
        HorizontalBands(MdiArea->viewport()->rect(), static_cast<int>(frontToBack.size()));
    for (qsizetype i = 0; i < frontToBack.size(); ++i) frontToBack[i]->setGeometry(bands[i]);
}

void TMainForm::Tile1Click() {
    QMdiSubWindow* active = MdiArea->activeSubWindow();
    if (active) {
        // Raised in this order, Sections ends in front and so takes the top band.
        for (QMdiSubWindow* child :
             {static_cast<QMdiSubWindow*>(FilesForm), static_cast<QMdiSubWindow*>(GroupsForm),
              static_cast<QMdiSubWindow*>(SectionsForm)}) {
            child->show();
            child->raise();
            MdiArea->setActiveSubWindow(child);
        }
    }
    TileChildren();
    if (active) {
        active->show();
        MdiArea->setActiveSubWindow(active);
    }
    Tiled = true;
    Cascaded = false;
}

void TMainForm::Cascade1Click() {
    MdiArea->cascadeSubWindows();
    Tiled = false;
    Cascaded = true;
}

void TMainForm::File11Click() {
    ViewSlots.BringBack(0);
}
void TMainForm::File21Click() {
    ViewSlots.BringBack(1);
}
void TMainForm::File31Click() {
    ViewSlots.BringBack(2);
}
void TMainForm::File41Click() {
    ViewSlots.BringBack(3);
}
void TMainForm::File51Click() {
    ViewSlots.BringBack(4);
}
void TMainForm::File61Click() {
    ViewSlots.BringBack(5);
}
void TMainForm::File71Click() {
    ViewSlots.BringBack(6);
}
void TMainForm::File81Click() {
    ViewSlots.BringBack(7);
}
void TMainForm::File91Click() {
    ViewSlots.BringBack(8);
}
void TMainForm::File101Click() {
    ViewSlots.BringBack(9);
}
void TMainForm::File111Click() {
    ViewSlots.BringBack(10);
}
void TMainForm::File121Click() {
    ViewSlots.BringBack(11);
}
