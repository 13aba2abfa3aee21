/*
 * Runs the program and checks its four fixed message boxes and its About box: texts, window flags,
 * position, and how they close. The message boxes are described once in a table that three tests
 * loop over, while the About box has two tests of its own. Because exec() and the About command
 * block until their box closes, a ModalAnswerer is created first, and whatever holds only while a
 * box is open is recorded in its callback and asserted afterwards.
 */
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "core/version.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/common/about.h"
#include "ui/common/finderr.h"
#include "ui/common/loaderr.h"
#include "ui/common/locerr.h"
#include "ui/common/ndxerror.h"

namespace {

using tarnwick_test::ModalAnswerer;

class MessageBoxes : public tarnwick_test::ProgramTest {
protected:
    // GoogleTest calls only this override, so the base set-up has to be called from here.
    void SetUp() override {
        ProgramTest::SetUp();
        StartIn(collection_.path());
    }
};

struct BoxCase {
    // A function rather than a pointer, so the global is read when a test asks for the box and not
    // when the table is initialised.
    MessageBoxForm* (*box)();
    const char* name;
    const char* caption;
    const char* heading;
    const char* firstLine;
    const char* secondLine;
    QPoint position;
};

// Texts are compared exactly, so letter case and spacing count: "Load Error" and "Load error" are
// different captions.
const BoxCase kBoxes[] = {
    {[]() -> MessageBoxForm* { return BadIndexBox; },
     "BadIndexBox",
     "Load Error",
     "Invalid index file",
     "Please  verify that the index file you tried",
     "to load is intact and in the right format.",
     {232, 164}},
    {[]() -> MessageBoxForm* { return LoadErrorBox; },
     "LoadErrorBox",
     "Load error",
     "Error loading file",
     "Please verify that the file you wish to load is located",
     "in the same directory as the index file and try again.",
     {466, 182}},
    {[]() -> MessageBoxForm* { return LocateErrorBox; },
     "LocateErrorBox",
     "Not found",
     "File cannot be located",
     "Tarnwick was unable to locate another matching",
     "file desciption for the string which you specified.",
     {229, 164}},
    {[]() -> MessageBoxForm* { return FindErrorBox; },
     "FindErrorBox",
     "Not found",
     "No more matches found",
     "Tarnwick was unable to locate another match for",
     "the search string and options which you specified.",
     {229, 164}},
};

TEST_F(MessageBoxes, eachHasItsCaptionTextsAndDefaultOkButton) {
    for (const BoxCase& c : kBoxes) {
        MessageBoxForm* box = c.box();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->objectName(), c.name);
        EXPECT_EQ(box->windowTitle(), c.caption);
        EXPECT_EQ(box->Label1->text(), c.heading);
        EXPECT_EQ(box->Label2->text(), c.firstLine);
        EXPECT_EQ(box->Label3->text(), c.secondLine);
        // Holds only for fonts sized in points: Qt gives -1 as the point size of a font set in
        // pixels.
        EXPECT_GT(box->Label1->font().pointSizeF(), box->Label2->font().pointSizeF());
        EXPECT_EQ(box->Button1->text(), "OK");
        EXPECT_TRUE(box->Button1->isDefault());
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(MessageBoxes, haveNoTitleBarButtonsAndOpenAtTheirPlace) {
    for (const BoxCase& c : kBoxes) {
        MessageBoxForm* box = c.box();
        const Qt::WindowFlags flags = box->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << c.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint)) << c.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint)) << c.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint)) << c.name;
        QPoint shownAt;
        QRect frame;
        ModalAnswerer answerer;
        // Position and frame are taken while the box is on screen, with its window frame in place;
        // the callback then has to close it, or exec() would not return.
        answerer.answerNextWith([&shownAt, &frame](QWidget* modal) {
            shownAt = modal->pos();
            frame = modal->frameGeometry();
            tarnwick_test::PressDefaultButton(modal);
        });
        box->exec();
        // At its place where the screen has room for it; else moved onto the screen (the
        // offscreen screen is 800 wide: the Load error box's place at 466 with its 340 leaves
        // its frame 10 px past the right edge).
        const QRect available = box->screen()->availableGeometry();
        // The frame as it would lie at the wanted position. Had the Load error box been moved from
        // 466 to 456, the shift would be (10, 0), putting the frame back over the right edge, so
        // the second branch applies.
        const QRect atPlace = frame.translated(c.position - shownAt);
        if (available.contains(atPlace)) {
            EXPECT_EQ(shownAt, c.position) << c.name;
        } else {
            EXPECT_TRUE(available.contains(frame)) << c.name;
            // Only a sideways move is accepted; the height on screen must still be the table's.
            EXPECT_EQ(shownAt.y(), c.position.y()) << c.name;
        }
    }
}

TEST_F(MessageBoxes, closeOnlyWithOkOrEnterAndAreHiddenAndReusedAfterwards) {
    for (const BoxCase& c : kBoxes) {
        MessageBoxForm* box = c.box();
        // A new answerer for each box, so its list of answered boxes starts empty.
        ModalAnswerer answerer;
        bool openAfterEscape = false, openAfterClose = false;
        // Escape and close() would each end an ordinary QDialog. Visibility is noted after each
        // one, since by the time exec() returns the box is hidden whichever key closed it. Return
        // then presses the default button, which gives Accepted.
        answerer.answerNextWith([&](QWidget* modal) {
            QTest::keyClick(modal, Qt::Key_Escape);
            openAfterEscape = modal->isVisible();
            modal->close();
            openAfterClose = modal->isVisible();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        EXPECT_EQ(box->exec(), QDialog::Accepted);
        EXPECT_TRUE(openAfterEscape) << c.name;
        EXPECT_TRUE(openAfterClose) << c.name;
        EXPECT_FALSE(box->isVisible());

        // Shown again, the same box answers to its OK button.
        EXPECT_EQ(box->exec(), QDialog::Accepted);
        // One name per exec(): the first run was answered by the callback, the second by the
        // answerer alone.
        EXPECT_EQ(answerer.answered(), (QStringList{c.name, c.name}));
        EXPECT_EQ(c.box(), box);
    }
}

TEST_F(MessageBoxes, aboutCommandShowsTheAboutBoxModallyWithVersionAndDate) {
    ModalAnswerer answerer;
    bool okHadFocus = false;
    answerer.answerNextWith([&okHadFocus](QWidget* modal) {
        // Focus is sampled before the press, because it leaves the button once the box closes.
        okHadFocus = QApplication::focusWidget() == AboutBox->OKButton;
        tarnwick_test::PressDefaultButton(modal);
    });
    MainForm->About1->trigger();
    EXPECT_EQ(answerer.answered(), QStringList{"AboutBox"});
    EXPECT_EQ(answerer.captions(), QStringList{"About"});
    EXPECT_TRUE(okHadFocus);
    EXPECT_FALSE(AboutBox->isVisible());

    // The box outlives its closing, so its labels can still be read while it is hidden.
    EXPECT_EQ(AboutBox->ProductName->text(), "Tarnwick for Windows NT/95");
    EXPECT_TRUE(AboutBox->Version->text().contains(tarnwick::kVersion));
    EXPECT_TRUE(AboutBox->Version->text().contains(tarnwick::kReleaseDate));
    EXPECT_FALSE(AboutBox->Copyright->text().isEmpty());
    EXPECT_TRUE(AboutBox->Comments->wordWrap());
    EXPECT_TRUE(AboutBox->Label1->wordWrap());
    // A null pixmap would mean that no icon image had been loaded.
    EXPECT_FALSE(AboutBox->ProgramIcon->pixmap().isNull());
    EXPECT_EQ(AboutBox->OKButton->text(), "OK");
    EXPECT_TRUE(AboutBox->OKButton->isDefault());
}

TEST_F(MessageBoxes, aboutButtonOnTheToolbarOpensTheSameBox) {
    ModalAnswerer answerer;
    // With no callback queued, the answerer closes the box by itself and click() returns.
    MainForm->AboutButton->click();
    EXPECT_EQ(answerer.answered(), QStringList{"AboutBox"});
}

}  // namespace
