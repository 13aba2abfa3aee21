/*
 * Checks how the running program ends and that it outlives an exception thrown in a handler. Each
 * test queues its key press, click or command with a zero-delay timer and only then lets events
 * run, so the action arrives inside a live message loop. The ending tests read the loop's exit
 * code, while the exception test reads the boxes recorded by ModalAnswerer.
 */
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "tests/ui/support/ui_test_support.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/notes.h"

namespace {

using tarnwick_test::ModalAnswerer;

class Program : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection("ui/navigation.ndx");
    }

    // Runs the message loop as main.cpp does; gives up after a few seconds with exit code 99.
    int runMessageLoop() {
        // No ending under test returns 99, so a command that fails to end the loop shows up as a
        // wrong exit code instead of a hang.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        return QApplication::exec();
    }
};

TEST_F(Program, altXEndsTheProgramAtOnce) {
    QTimer::singleShot(0, [] { QTest::keyClick(MainForm, Qt::Key_X, Qt::AltModifier); });
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_FALSE(MainForm->isVisible());
}

TEST_F(Program, altXWorksFromTheNotesWindowToo) {
    MainForm->Notes1Click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(NotesForm));
    QTimer::singleShot(0, [] { QTest::keyClick(NotesForm->NoteList, Qt::Key_X, Qt::AltModifier); });
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_FALSE(MainForm->isVisible());
}

TEST_F(Program, exitButtonAndCloseButtonEndTheProgram) {
    QTimer::singleShot(0, [] { MainForm->ExitButton->click(); });
    EXPECT_EQ(runMessageLoop(), 0);

    // The first exit ended the loop but left MainForm in existence, so it is shown again to give
    // close() a visible window.
    MainForm->show();
    QTimer::singleShot(0, [] { MainForm->close(); });
    EXPECT_EQ(runMessageLoop(), 0);
}

TEST_F(Program, exceptionInAHandlerIsReportedAndTheProgramGoesOn) {
    ModalAnswerer answerer;
    QString reported;
    // The text is read before the button is pressed, because the press ends the box.
    answerer.answerNextWith([&reported](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) reported = box->text();
        tarnwick_test::PressDefaultButton(modal);
    });
    QObject::connect(MainForm->Tile1, &QAction::triggered,
                     [] { throw std::runtime_error("Cannot open file \"GONE.C\""); });
    QTimer::singleShot(0, [] { MainForm->Tile1->trigger(); });
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !answerer.answered().isEmpty(); }));
    EXPECT_EQ(answerer.answered(), QStringList{"ErrorReport"});
    EXPECT_EQ(reported, "Cannot open file \"GONE.C\"");
    EXPECT_TRUE(MainForm->isVisible());

    // The program still answers its commands.
    QTimer::singleShot(0, [] { MainForm->About1->trigger(); });
    // answered() keeps growing and still holds the ErrorReport entry, so the wait is for a second
    // one.
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return answerer.answered().size() >= 2; }))
        << testing::PrintToString(answerer.answered());
    EXPECT_EQ(answerer.answered(), (QStringList{"ErrorReport", "AboutBox"}));
}

}  // namespace
