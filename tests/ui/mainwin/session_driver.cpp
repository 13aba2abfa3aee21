// A whole user session in one process, started in the collection directory given as the only
// argument: start-up on Pellicor.ndx, navigation, view windows, Notes, both arrangements, the
// Load index dialog cancelled and accepted, About, both searches, Exit. The writes-nothing
// test runs it with an empty home and then looks for anything it left behind.

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "tests/ui/support/ui_test_support.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/notes.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::ModalAnswerer;

void Keys(QWidget* target, std::initializer_list<Qt::Key> keys) {
    target->setFocus();
    for (Qt::Key key : keys) QTest::keyClick(target, key);
}

// Types the name into the file dialog once the dialog has listed its directory, as a user sees
// the listing first, and confirms with Enter.
ModalAnswerer::Answer TypeAndEnter(const QString& name) {
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (!edit) {
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        if (auto* model = dialog->findChild<QFileSystemModel*>()) {
            tarnwick_test::WaitFor(
                [model] { return model->rowCount(model->index(model->rootPath())) > 0; });
        }
        edit->clear();
        QTest::keyClicks(edit, name);
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
    };
}

// Runs one search from its command: a few presses of Find Next, every box answered by OK.
void Search(QAction* command, FindDialog* dialog, const QString& text) {
    command->trigger();
    QApplication::processEvents();
    if (!dialog->isVisible()) return;
    std::printf("session: %s\n", qPrintable(command->text().remove('&')));
    dialog->FindText->setText(text);
    for (int press = 0; press < 4; ++press) {
        dialog->FindNext->click();
        QApplication::processEvents();
    }
    dialog->close();
}

void RunSession() {
    ModalAnswerer answerer;

    Keys(SectionsForm->SectionList, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up});
    Keys(GroupsForm->GroupList, {Qt::Key_Down});
    Keys(FilesForm->FileList, {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
    QApplication::processEvents();
    MainForm->File11->trigger();
    if (ViewFileForm) ViewFileForm->close();

    MainForm->Notes1Click();
    // On screen and painted before it goes.
    if (!QTest::qWaitForWindowExposed(NotesForm)) std::printf("session: Notes not shown\n");
    QApplication::processEvents();
    NotesForm->close();
    MainForm->Cascade1->trigger();
    MainForm->Tile1->trigger();

    answerer.answerNextWith([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    MainForm->OpenItem->trigger();
    answerer.answerNextWith(TypeAndEnter(QStringLiteral("Pellicor.ndx")));
    MainForm->OpenItem->trigger();
    answerer.answerNextWith(TypeAndEnter(QStringLiteral("Pellicor")));
    MainForm->OpenItem->trigger();

    MainForm->About1->trigger();
    Search(MainForm->Find1, MainForm->FindDialog1, QStringLiteral("int"));
    Search(MainForm->Locate1, MainForm->FindDialog2, QStringLiteral("sort"));

    std::printf("session: answered %s\n", qPrintable(answerer.answered().join(' ')));
    MainForm->ExitItem->trigger();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COLLECTION-DIRECTORY\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ViewerApplication application(qtArgc, qtArgv);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;

    CreateForms();
    MainForm->InitViewer();
    QTimer::singleShot(0, RunSession);
    // A session that hangs ends with a failure rather than holding the test up.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });
    const int result = application.exec();
    DestroyForms();
    if (result == 0) std::printf("session: ended by Exit\n");
    return result;
}
