// The Load index dialog's name is a plain edit field, without Qt's file-name completion: typing
// a name and pressing Enter loads the index and leaves no completion popup behind, so the next
// click reaches the window it is meant for.

#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "tests/ui/support/ui_test_support.h"
#include "ui/navigation/catalogue_list.h"

namespace {

using tarnwick_test::ModalAnswerer;

// The popups on screen: completion lists, menus, tips.
QStringList VisiblePopups() {
    QStringList popups;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (widget->windowFlags() & Qt::Popup) == Qt::Popup)
            popups << tarnwick_test::WindowName(widget);
    return popups;
}

// Enter as the window system delivers it: to an open popup first, else to the focus widget of
// the active window. A dialog that Enter did not close is closed, so the test goes on.
void PressEnter(QWidget* dialog) {
    // A box that the dialog opens instead of accepting is reported and closed.
    QTimer::singleShot(2000, dialog, [dialog] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == dialog) return;
        auto* message = qobject_cast<QMessageBox*>(box);
        ADD_FAILURE() << "Enter opened " << qPrintable(box->windowTitle()) << ": "
                      << qPrintable(message ? message->text() : QString());
        box->close();
    });
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    if (dialog->isVisible()) {
        ADD_FAILURE() << "Enter did not confirm the dialog";
        static_cast<QDialog*>(dialog)->reject();
    }
}

// Types into the dialog's name field once the dialog is the active window, as for a user.
QLineEdit* StartTyping(QWidget* dialog, const char* typed) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!edit) return nullptr;
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, typed);
    return edit;
}

class CompletionPopup : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        collection_.add("ui/navigation.ndx", "Pellicor.ndx");
        collection_.add("ui/other.ndx", "other.ndx");
        collection_.add("ui/other.ndx", "otherwise.ndx");
        StartIn(collection_.path());
        ActivateMainForm();
    }
};

TEST_F(CompletionPopup, noPopupIsLeftAfterATypedNameIsConfirmedByEnter) {
    struct Case {
        const char* typed;
        const char* rest;  // typed after the first look at the field
    };
    // A start that several names share, one that only one name has, and the whole name: where
    // Qt's completion would show its popup, the field has none to show.
    const Case cases[] = {{"oth", "er.ndx"}, {"otherw", "ise.ndx"}, {"other.ndx", ""}};
    for (const Case& c : cases) {
        ModalAnswerer answerer;
        QStringList popupsWhileOpen;
        answerer.answerNextWith([&](QWidget* modal) {
            QLineEdit* edit = StartTyping(modal, c.typed);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->completer(), nullptr) << c.typed;
            popupsWhileOpen = VisiblePopups();
            QTest::keyClicks(edit, c.rest);
            PressEnter(modal);
        });
        MainForm->OpenItem->trigger();
        ASSERT_EQ(answerer.answered(), QStringList{"OpenDialog"}) << c.typed;
        EXPECT_EQ(popupsWhileOpen, QStringList()) << c.typed;
        QApplication::processEvents();
        EXPECT_EQ(VisiblePopups(), QStringList()) << c.typed;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.typed;
        // The index named was loaded.
        ASSERT_EQ(MainForm->FileCount, 2) << c.typed;
        MainForm->FileCount = 0;
    }
}

TEST_F(CompletionPopup, nextKeyAfterTheDialogReachesTheActiveWindow) {
    ModalAnswerer answerer;
    answerer.answerNextWith([](QWidget* modal) {
        QLineEdit* edit = StartTyping(modal, "oth");
        ASSERT_NE(edit, nullptr);
        // No completion, so no list of its own that could keep the next key.
        EXPECT_EQ(edit->completer(), nullptr);
        QTest::keyClicks(edit, "er.ndx");
        PressEnter(modal);
    });
    MainForm->OpenItem->trigger();
    ASSERT_EQ(MainForm->FileCount, 2);
    // Down in the Files list moves its selection there, not in a list left from the dialog.
    MainForm->Files1Click();
    QTest::keyClick(MainForm->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), 1);
    EXPECT_EQ(SectionsForm->SectionList->itemIndex(), 0);
}

}  // namespace
