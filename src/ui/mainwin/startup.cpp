#include "ui/mainwin/startup.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include "ui/common/about.h"
#include "ui/common/finderr.h"
#include "ui/common/loaderr.h"
#include "ui/common/locerr.h"
#include "ui/common/ndxerror.h"
#include "ui/mainwin/accessible_windows.h"
#include "ui/mainwin/keyboard_reach.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/screen_fit.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"
#include "ui/search/find_all.h"

void CreateForms(const std::function<void(QWidget*)>& windowCreated) {
    // Set as the application's name, not its display name, which Qt would append to every
    // window's caption.
    QApplication::setApplicationName(QStringLiteral("Tarnwick for Windows"));
    // The main window's close ends the run, even while the Notes or view windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program keeps no settings, but Qt's file dialog reads and writes its own (history,
    // last directory) in the user's QtProject.conf, and cannot be told not to. Its settings
    // are put under /dev/null, where no file can be made, so nothing is read or written.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));

    InstallAccessibleInterfaces();
    KeepWindowsOnScreen();

    const auto created = [&windowCreated](auto* window) {
        if (windowCreated) windowCreated(window);
        return window;
    };
    MainForm = created(new TMainForm);
    // Every window of the program, the Notes and view windows too, shows the program's icon.
    QApplication::setWindowIcon(MainForm->windowIcon());
    AboutBox = created(new TAboutBox(MainForm));
    BadIndexBox = created(new TBadIndexBox(MainForm));
    FilesForm = created(new TFilesForm(MainForm->MdiArea, MainForm->ViewSlots));
    GroupsForm = created(new TGroupsForm(MainForm->MdiArea));
    SectionsForm = created(new TSectionsForm(MainForm->MdiArea));
    NotesForm = created(new TNotesForm);
    LocateErrorBox = created(new TLocateErrorBox(MainForm));
    LoadErrorBox = created(new TLoadErrorBox(MainForm));
    FindErrorBox = created(new TFindErrorBox(MainForm));
    // After the frame's children: the frame takes Ctrl+Tab by a filter on the application as
    // they come, and the filter installed last hears a key first.
    InstallKeyboardReach();
}

void DestroyForms() {
    StopFindAll();  // its pass reads the Files list, which goes with the main window
    delete NotesForm;
    // The main window owns the navigation windows, the boxes and the dialogs.
    delete MainForm;
    MainForm = nullptr;
    AboutBox = nullptr;
    BadIndexBox = nullptr;
    FilesForm = nullptr;
    GroupsForm = nullptr;
    SectionsForm = nullptr;
    NotesForm = nullptr;
    LocateErrorBox = nullptr;
    LoadErrorBox = nullptr;
    FindErrorBox = nullptr;
}
