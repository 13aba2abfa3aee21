#pragma once

// What the GUI tests share: the application object, waiting for a condition, a collection
// directory made for one test, a fixture that starts the program there as main.cpp does, and an
// answerer for modal boxes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <string>

#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
inline void PrintTo(QMdiSubWindow* window, std::ostream* out) {
    *out << (window ? window->objectName().toStdString() : std::string("none"));
}

namespace tarnwick_test {

// One application object per test process (every test case runs as its own process).
inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tarnwick-test";
    static char* argv[] = {name, nullptr};
    static ViewerApplication* application = new ViewerApplication(argc, argv);
    (void)application;
}

// Runs the event loop until `condition` holds or `timeoutMs` have passed, and says whether it
// held. Qt's own test macros cannot fail a GoogleTest test (they log to QTest and return), so
// tests wait with this and assert on its result.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// The path of a fixture file under tests/data.
inline QString TestData(const QString& relative) {
    return QStringLiteral(TARNWICK_TEST_DATA "/") + relative;
}

// A temporary directory that plays a collection's directory for one test.
class Collection {
public:
    Collection() { EXPECT_TRUE(dir_.isValid()); }

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    // Copies a fixture (a path under tests/data) into the collection as `name`.
    void add(const QString& fixture, const QString& name) {
        QFile::remove(file(name));
        EXPECT_TRUE(QFile::copy(TestData(fixture), file(name))) << qPrintable(fixture);
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

// The name a test knows a window by: its objectName ("BadIndexBox", "OpenDialog",
// "ErrorReport"), or its class when it has none.
inline QString WindowName(const QWidget* window) {
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

// The Sections, Groups and Files windows ordered by their top edges, the highest first.
inline QList<QMdiSubWindow*> ChildrenTopDown() {
    QList<QMdiSubWindow*> children = {SectionsForm, GroupsForm, FilesForm};
    std::sort(children.begin(), children.end(),
              [](QMdiSubWindow* a, QMdiSubWindow* b) { return a->y() < b->y(); });
    return children;
}

// Closes a modal box the way the user does with Enter: its default button.
inline void PressDefaultButton(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->defaultButton()) {
        box->defaultButton()->click();
        return;
    }
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->accept();
}

// While it lives, answers every modal window that opens, from a timer, once it is the active
// window, and records which one it was. Answers queued with answerNextWith() are used first, one
// per window; after them every window is answered with its default button.
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget* modal)>;

    ModalAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }

    void answerNextWith(Answer answer) { queued_.push_back(std::move(answer)); }

    // The windows answered so far, in order.
    const QStringList& answered() const { return answered_; }
    // The caption of each window answered.
    const QStringList& captions() const { return captions_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A box is answered once it is the active window, as a user meets it: on a loaded
        // machine its activation can arrive after it is shown, and a box answered before that
        // would have no focus yet and be made the active window after it is hidden.
        if (!modal || !modal->isVisible() || QApplication::activeWindow() != modal) return;
        answered_ << WindowName(modal);
        captions_ << modal->windowTitle();
        Answer answer = PressDefaultButton;
        if (!queued_.empty()) {
            answer = std::move(queued_.front());
            queued_.pop_front();
        }
        answer(modal);
    }

    QTimer timer_;
    std::deque<Answer> queued_;
    QStringList answered_;
    QStringList captions_;
};

// Starts the program as main.cpp does, in a chosen directory; the test case ends with the
// windows destroyed and the working directory restored.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        startDirectory_ = QDir::currentPath();
    }
    void TearDown() override {
        if (MainForm) DestroyForms();
        QDir::setCurrent(startDirectory_);
    }

    // Creates the ten windows in `directory`, without InitViewer.
    void CreateFormsIn(const QString& directory) {
        ASSERT_TRUE(QDir::setCurrent(directory));
        CreateForms([this](QWidget* window) { createdInOrder_ << WindowName(window); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    }
    // Creates the ten windows in `directory` and runs InitViewer.
    void StartIn(const QString& directory) {
        CreateFormsIn(directory);
        MainForm->InitViewer();
        QApplication::processEvents();
    }
    // Makes the main window the active window, so that focus and shortcuts behave as for a user.
    // It waits for the application's active window, which shortcuts go by: qWaitForWindowActive
    // holds as soon as any window of the main window's family has the focus, and on a loaded
    // machine a box answered before its activation arrived is made active after it is hidden.
    void ActivateMainForm() {
        MainForm->activateWindow();
        ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == MainForm; }))
            << "active: "
            << (QApplication::activeWindow() ? qPrintable(WindowName(QApplication::activeWindow()))
                                             : "none");
    }
    // Starts the program in collection_, with `fixture` (a path under tests/data), if given, as
    // its default index, and makes the main window active: where most tests begin.
    void StartOnCollection(const QString& fixture = {}) {
        if (!fixture.isEmpty()) collection_.add(fixture, QStringLiteral("Pellicor.ndx"));
        StartIn(collection_.path());
        ActivateMainForm();
    }

    // The test's collection directory; the program starts in it unless a test says otherwise.
    Collection collection_;
    // The names of the windows that CreateForms made, in the order it made them.
    QStringList createdInOrder_;

private:
    QString startDirectory_;
};

}  // namespace tarnwick_test
