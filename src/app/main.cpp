#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "ui/mainwin/command_line.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/platform_choice.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"

namespace {

int Print(std::FILE* stream, const QString& text, int status) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
    return status;
}

// With no session bus named and no user bus running, libdbus starts one of its own at Qt's
// first D-Bus call (the menus, the screen-reader bridge): dbus-launch writes under the home and
// leaves a daemon behind. The viewer writes nothing, so D-Bus then stays off. A bus named in
// the environment, or the user bus that libdbus finds in XDG_RUNTIME_DIR, is used as before.
void KeepDBusFromStartingABus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        const std::string userBus = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(userBus.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
            info.st_uid == ::getuid())
            return;
    }
    // An address of a kind libdbus does not know: every connection fails, none is launched.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is decided before any application object exists: help, version and
    // every mistake on it need no display.
    std::vector<char*> qtArguments;
    const ViewerCommandLine line = DecideViewerCommandLine(argc, argv, qtArguments);
    switch (line.action) {
        case ViewerCommandLine::Action::Help:
            return Print(stdout, ViewerHelpText(), 0);
        case ViewerCommandLine::Action::Version:
            return Print(stdout, ViewerVersionText(), 0);
        case ViewerCommandLine::Action::UsageError:
            return Print(stderr, line.error, kUsageErrorExit);
        case ViewerCommandLine::Action::Run:
            break;
    }

    KeepDBusFromStartingABus();
    // The application object sees Qt's own options alone (-platform, -style, -display, ...).
    ChoosePlatform(qtArguments);
    int qtArgc = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    ViewerApplication application(qtArgc, qtArguments.data());

    // The installed desktop entry's id: compositors find the program's icon and menu entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNWICK_APP_ID));

    CreateForms();
    if (line.index)
        MainForm->InitViewer(*line.index);
    else
        MainForm->InitViewer();
    application.exec();
    DestroyForms();
    return 0;
}
