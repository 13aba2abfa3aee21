// Memory that gives out while a member is opened in a view window: the general error report
// names the file and says it is too large, and the window stays, empty, as for any file that
// cannot be read.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "core/common/large_buffer.h"
#include "core/common/test_hooks.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/common/line_list_view.h"
#include "ui/viewer/viewfile.h"

namespace {

TEST(MemberTooLarge, anAllocationFailureAnywhereInTheOpeningIsReportedNotACrash) {
    tarnwick_test::EnsureApplication();
    tarnwick_test::Collection collection;
    QByteArray text;
    for (int i = 0; i < 200000; ++i) text += "line " + QByteArray::number(i) + "\r\n";
    collection.write("BIG.TXT", text);
    const QString path = collection.file("BIG.TXT");

    for (std::size_t allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 10u);
        TViewFileForm* window = CreateViewWindow();
        tarnwick_test::ModalAnswerer answerer;
        QString report;
        answerer.answerNextWith([&report](QWidget* modal) {
            report = static_cast<QMessageBox*>(modal)->text();
            tarnwick_test::PressDefaultButton(modal);
        });
        tarnwick::FailAllocationsAfterForTesting(allowed);
        const bool loaded = window->LoadMemberFile(path.toStdString());
        tarnwick::FailAllocationsAfterForTesting(static_cast<std::size_t>(-1));
        if (loaded) {
            EXPECT_EQ(window->FileLines->count(), 200000);
            EXPECT_TRUE(answerer.answered().isEmpty());
            EXPECT_GE(allowed, 2u);  // the file's block and its line table at least
            break;
        }
        EXPECT_EQ(answerer.answered(), QStringList{"ErrorReport"});
        EXPECT_EQ(report, "Cannot read file \"" + path + "\": it is too large to hold in memory");
        EXPECT_EQ(window->FileLines->count(), 0);
        // No empty window behind the report; its opener then destroys it.
        EXPECT_FALSE(window->isVisible());
        DestroyViewWindow(window);
    }
}

}  // namespace
