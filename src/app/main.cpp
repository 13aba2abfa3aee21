#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/catalogue/member_path.h"
#include "ui/mainwin/command_line.h"
#include "ui/mainwin/mainform.h"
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
    // Help and version are answered before a GUI application object exists, so that they need
    // no display.
    switch (EarlyCommandLineAction(argc, argv)) {
        case ViewerCommandLine::Action::Help:
            return Print(stdout, ViewerHelpText(), 0);
        case ViewerCommandLine::Action::Version:
            return Print(stdout, ViewerVersionText(), 0);
        default:
            break;
    }

    // Qt takes its own options (-platform, -style, -display, ...) out of the arguments.
    ViewerApplication application(argc, argv);
    const ViewerCommandLine line = ParseViewerCommandLine(QCoreApplication::arguments());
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
    // A name that cannot be read is a mistake on the command line: it is said there, before
    // any window opens. An index that is read but refused gets the same box as Load index.
    if (line.index && !tarnwick::PassesReadabilityTest(*line.index)) {
        const int error = errno;
        return Print(stderr,
                     QStringLiteral("tarnwick: cannot read '%1': %2\n")
                         .arg(QFile::decodeName(QByteArray::fromStdString(*line.index)),
                              QString::fromLocal8Bit(std::strerror(error))),
                     kUsageErrorExit);
    }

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
