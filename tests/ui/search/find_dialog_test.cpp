// The two find dialogs as the user reaches and works them: keys, toolbar buttons and the
// Tools menu, Enter and Escape in the dialog.
#include <QAction>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "tests/ui/search/search_test_support.h"
#include "ui/common/line_list_view.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/search/find_all.h"
#include "ui/viewer/viewfile.h"

namespace {

// Drives the two find dialogs, FindDialog2 for locating files and FindDialog1 for finding text,
// through the running main form. SetUp starts the program on the test collection, so MainForm and
// its dialogs are there before a test body runs. A test opens a dialog by key, button, menu entry
// or direct command call, then sends keys to its text field. Results are read back from the search
// state in MainForm->LocateFile and MainForm->FindText, from the lists and the view window, and
// from the boxes that were answered.
class FindDialogs : public tarnwick_test::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        StartOnCollection();
    }

    // Waits until `dialog` is the active window with the keyboard focus in its text field.
    static bool ReadyToType(FindDialog* dialog) {
        // Visibility alone is not enough: the window system may activate the dialog and move the
        // focus later, so all three conditions are polled together.
        return tarnwick_test::WaitFor([dialog] {
            return dialog->isVisible() && dialog->isActiveWindow() &&
                   QApplication::focusWidget() == dialog->FindText;
        });
    }
    // Ctrl+key pressed in the main window opens `dialog`, ready to type.
    void OpenByKey(Qt::Key key, FindDialog* dialog) {
        ActivateMainForm();
        QTest::keySequence(MainForm, QKeySequence(Qt::CTRL | key));
        // A fatal assertion returns only from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(ReadyToType(dialog));
    }
    static void Type(FindDialog* dialog, const QString& text) {
        QTest::keyClicks(dialog->FindText, text);
    }
    static void Key(FindDialog* dialog, Qt::Key key) {
        // The key goes straight to the field whether or not it has the focus, which is why tests
        // check ReadyToType separately.
        QTest::keyClick(dialog->FindText, key);
        QApplication::processEvents();
    }
};

TEST_F(FindDialogs, ctrlLAndCtrlFOpenTheirDialogsCaptionedAndReadyToType) {
    ASSERT_NO_FATAL_FAILURE(OpenByKey(Qt::Key_L, MainForm->FindDialog2));
    EXPECT_EQ(MainForm->FindDialog2->windowTitle(), "Locate file description");
    // The first dialog has not been closed here, so OpenByKey has to bring the main form forward
    // again before it presses the key.
    ASSERT_NO_FATAL_FAILURE(OpenByKey(Qt::Key_F, MainForm->FindDialog1));
    EXPECT_EQ(MainForm->FindDialog1->windowTitle(), "Find text");
}

TEST_F(FindDialogs, toolbarButtonsAndToolsMenuEntriesOpenTheDialogsAndStartOver) {
    // Both positions are set away from their starting values, so that the checks after the loop
    // can see them reset.
    MainForm->LocateFile.LocateIndex = 3;
    MainForm->FindText.FindFileIndex = 2;
    const struct {
        std::function<void()> command;
        FindDialog* dialog;
        const char* caption;
    } cases[] = {
        {[] { MainForm->LocateButton->click(); }, MainForm->FindDialog2, "Locate file description"},
        {[] { MainForm->FindButton->click(); }, MainForm->FindDialog1, "Find text"},
        {[] { MainForm->Locate1->trigger(); }, MainForm->FindDialog2, "Locate file description"},
        {[] { MainForm->Find1->trigger(); }, MainForm->FindDialog1, "Find text"},
    };
    for (const auto& c : cases) {
        // Each dialog comes up twice in the table. Hiding it and blanking its caption makes every
        // command show and caption it anew, instead of passing on what an earlier one left.
        c.dialog->hide();
        c.dialog->setWindowTitle(QString());
        c.command();
        EXPECT_TRUE(c.dialog->isVisible()) << c.caption;
        EXPECT_EQ(c.dialog->windowTitle(), c.caption);
    }
    // The starting values differ: 0 for Locate file, but -1 for Find text, which stands before the
    // first file.
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
}

TEST_F(FindDialogs, enterPressesLocateFilesFindNextAndEscapeClosesTheDialog) {
    FindDialog* locate = MainForm->FindDialog2;
    ASSERT_NO_FATAL_FAILURE(OpenByKey(Qt::Key_L, locate));
    Type(locate, "linked");
    Key(locate, Qt::Key_Return);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), tarnwick_test::kList);
    EXPECT_EQ(GroupsForm->GroupList->itemIndex(), 2);
    // The dialog has the keyboard again, so Enter goes on searching.
    ASSERT_TRUE(ReadyToType(locate));
    Key(locate, Qt::Key_Escape);
    EXPECT_FALSE(locate->isVisible());
    EXPECT_TRUE(boxes->answered().isEmpty());
}

TEST_F(FindDialogs, enterPressesFindTextsFindNextAndEscapeClosesTheDialog) {
    FindDialog* find = MainForm->FindDialog1;
    ASSERT_NO_FATAL_FAILURE(OpenByKey(Qt::Key_F, find));
    Type(find, "needle");
    // Key_Enter is the keypad's key and Key_Return the main one; the test uses one for each press,
    // so both must work.
    Key(find, Qt::Key_Enter);
    ASSERT_NE(MainForm->FindText.FindView, nullptr);
    EXPECT_EQ(MainForm->FindText.FindView->windowTitle(), "QSORT.C");
    EXPECT_EQ(MainForm->FindText.FindView->FileLines->itemIndex(), 1);
    ASSERT_TRUE(ReadyToType(find));
    Key(find, Qt::Key_Return);
    EXPECT_EQ(MainForm->FindText.FindView->FileLines->itemIndex(), 3);
    Key(find, Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    // Closing by hand keeps the place and the window.
    EXPECT_EQ(MainForm->FindText.FindLineIndex, 4);
    EXPECT_TRUE(MainForm->FindText.FindView->isVisible());
}

TEST_F(FindDialogs, enterInAnEmptyFieldSearchesNothing) {
    FindDialog* locate = MainForm->FindDialog2;
    MainForm->Locate1Click();
    ASSERT_TRUE(ReadyToType(locate));
    EXPECT_FALSE(locate->FindNext->isEnabled());
    Key(locate, Qt::Key_Return);
    EXPECT_TRUE(locate->isVisible());
    // An index still at its start and no box answered are the signs that no search ran.
    EXPECT_EQ(MainForm->LocateFile.LocateIndex, 0);
    EXPECT_TRUE(boxes->answered().isEmpty());
}

TEST_F(FindDialogs, textAndOptionsStayBetweenOpeningsAndTheTextIsSelected) {
    FindDialog* find = MainForm->FindDialog1;
    MainForm->Find1Click();
    ASSERT_TRUE(ReadyToType(find));
    Type(find, "needle");
    // The options are set after the text and before Escape, so the second opening must bring back
    // all three from the closed dialog.
    find->MatchCase->setChecked(true);
    find->WholeWord->setChecked(true);
    Key(find, Qt::Key_Escape);
    ASSERT_FALSE(find->isVisible());

    MainForm->Find1Click();
    ASSERT_TRUE(ReadyToType(find));
    EXPECT_EQ(find->findText(), "needle");
    EXPECT_TRUE(find->matchCase());
    EXPECT_TRUE(find->wholeWord());
    EXPECT_EQ(find->FindText->selectedText(), "needle");
    // Typing replaces the selected text.
    Type(find, "swap");
    // Had the old text not been selected, the typed letters would have joined it and the field
    // would not read just "swap".
    EXPECT_EQ(find->findText(), "swap");
    // The other dialog keeps its own text.
    EXPECT_EQ(MainForm->FindDialog2->findText(), QString());
}

TEST_F(FindDialogs, theFieldTakesAtMost255Characters) {
    FindDialog* locate = MainForm->FindDialog2;
    MainForm->Locate1Click();
    ASSERT_TRUE(ReadyToType(locate));
    // 300 letters go in one by one; the field keeps the first 255 and drops the other 45.
    Type(locate, QString(300, QLatin1Char('a')));
    EXPECT_EQ(locate->findText().size(), 255);
}

// A pasted NUL (from a binary file) is refused, not cut off at: the text stays as it was and a
// tip says why, in Find text's, Locate file's and Find all's fields alike.
TEST_F(FindDialogs, aPastedNulIsRefusedWithATipNotCutSilently) {
    // The third field belongs to FindAllForm, so its command runs first and the pointer is checked
    // before the loop's list uses it.
    MainForm->FindAll1->trigger();
    ASSERT_NE(FindAllForm, nullptr);
    for (QLineEdit* field : {MainForm->FindDialog1->FindText, MainForm->FindDialog2->FindText,
                             FindAllForm->FindText}) {
        field->setText(QStringLiteral("nul"));
        field->setCursorPosition(3);
        QToolTip::hideText();
        // The length is given because fromUtf8 would otherwise stop at the NUL: 6 characters
        // before it, the NUL itself and 5 after it make 12.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(" after\0 tail", 12));
        QTest::keySequence(field, QKeySequence::Paste);
        // A paste cut off at the NUL would read "nul after" here.
        EXPECT_EQ(field->text(), QStringLiteral("nul")) << qPrintable(field->objectName());
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("NUL character")))
            << qPrintable(QToolTip::text());
        // Text without one pastes as usual.
        QGuiApplication::clipboard()->setText(QStringLiteral(" after"));
        QTest::keySequence(field, QKeySequence::Paste);
        EXPECT_EQ(field->text(), QStringLiteral("nul after"));
    }
}

TEST_F(FindDialogs, offersNoChoiceOfDirection) {
    for (FindDialog* dialog : {MainForm->FindDialog1, MainForm->FindDialog2}) {
        QStringList captions;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            captions << button->text();
        // The exact count keeps the loop below from passing on an empty list. Checkable buttons
        // count too, since the search takes in every QAbstractButton in the dialog.
        EXPECT_EQ(captions.size(), 4) << qPrintable(captions.join(", "));
        for (const QString& caption : captions) {
            // This matches inside words as well, so a caption such as "Group" would also fail.
            EXPECT_FALSE(caption.contains("Up", Qt::CaseInsensitive));
            EXPECT_FALSE(caption.contains("Down", Qt::CaseInsensitive));
        }
    }
}

}  // namespace
