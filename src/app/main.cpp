#include <QGuiApplication>
#include <cstdio>
#include <vector>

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
