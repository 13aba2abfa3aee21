// Find all at twice the scale: a row wider than the list ends in "…" where it is cut, and its
// tip holds the whole of it.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionViewItem>

#include "tests/ui/search/search_test_support.h"
#include "ui/mainwin/mainform.h"
#include "ui/search/find_all.h"
#include "ui/search/find_all_delegate.h"

namespace {

// Before the application is made, which reads it once.
const bool kTwiceTheScale = [] { return qputenv("QT_SCALE_FACTOR", "2"); }();

class FindAllAtTwice : public tarnwick_test::SearchTest {};

TEST_F(FindAllAtTwice, aRowTooWideForTheListEndsInAnEllipsisAndItsTipHasItWhole) {
    ASSERT_TRUE(kTwiceTheScale);
    const QString tail = QString(150, QLatin1Char('x')) + QStringLiteral(" END");
    collection_.write(QStringLiteral("HASH.C"), ("a needle " + tail).toUtf8());
    StartOnCollection();
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    MainForm->FindAll1->trigger();
    TFindAllForm* form = FindAllForm;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return form->isVisible(); }));
    form->FindText->setText(QStringLiteral("needle"));
    form->FindButton->click();
    ASSERT_TRUE(tarnwick_test::WaitFor([&] { return !form->running(); }));

    FindAllModel* model = form->ResultModel;
    int row = -1;
    for (int n = 0; n < model->rowCount(); ++n)
        if (model->grepLine(n).startsWith(QStringLiteral("HASH.C:1:"))) row = n;
    ASSERT_GE(row, 0);
    const QModelIndex index = model->index(row);
    QStyleOptionViewItem option;
    option.rect = form->Results->visualRect(index);
    ASSERT_GT(option.rect.width(), 0);
    const FindAllModel::Shown painted = FindAllDelegate::paintedText(option, index);
    const QFont font = index.data(Qt::FontRole).value<QFont>();
    const int room = option.rect.width() - 4 - FindAllDelegate::arrowWidth(font);
    EXPECT_TRUE(painted.text.endsWith(QChar(0x2026))) << qPrintable(painted.text);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(painted.text), room);
    // The match is still marked, within what is drawn.
    ASSERT_EQ(painted.marks.size(), 1);
    EXPECT_EQ(painted.text.mid(painted.marks[0].x(), painted.marks[0].y()),
              QStringLiteral("needle"));
    EXPECT_LT(painted.marks[0].x() + painted.marks[0].y(), painted.text.size());
    // What is cut off is in the tip.
    const QString tip = index.data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(QString(tip).remove(QLatin1Char('\n')).contains(tail)) << qPrintable(tip);
}

}  // namespace
