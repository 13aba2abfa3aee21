// The figures of the view's marks as drawn, over a light, a dark and a high-contrast palette:
// each is computed here from the painted pixels by the web guidelines' formula and held to the
// guidelines' own figure.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/search/search_pattern.h"
#include "core/viewer/member_lines.h"
#include "tests/ui/support/ui_test_support.h"
#include "tests/ui/viewer/palettes.h"
#include "ui/viewer/line_number_gutter.h"
#include "ui/viewer/row_formats.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::Wcag;

std::vector<std::pair<std::string, QPalette>> Palettes() {
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return {{"light (Fusion)", fusion->standardPalette()},
            {"qt6ct darker",
             tarnwick_test::Qt6ctScheme(QStringLiteral("viewer/palettes/qt6ct_darker.conf"))},
            {"high-contrast black", tarnwick_test::HighContrastBlack()}};
}

class MarkContrast : public testing::Test {
protected:
    void SetUp() override {
        tarnwick_test::EnsureApplication();
        window = CreateViewWindow();
        window->resize(480, 240);
        view = window->FileLines;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        view->setFocus();
        view->setLines(tarnwick::SplitMemberLines("one needle two needle\nplain line\n\n"));
    }
    void TearDown() override { DestroyViewWindow(window); }

    // The pixel just inside the top edge of the cell at `column` of `row` (no glyph reaches it),
    // or on the edge itself.
    QColor Pixel(int row, int column, bool edge = false) const {
        const QImage image = view->viewport()->grab().toImage();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        const double advance = QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char('M'));
        const int x = static_cast<int>(2 + (column + 0.5) * advance);
        return image.pixelColor(x, edge ? rect.top() : rect.top() + 1);
    }

    TViewFileForm* window = nullptr;
    FileLinesView* view = nullptr;
};

TEST_F(MarkContrast, theMatchOtherOccurrencesCurrentLineAndNumbersReadOnEveryPalette) {
    for (const auto& [name, palette] : Palettes()) {
        SCOPED_TRACE(name);
        view->setPalette(palette);
        view->showMatch(tarnwick::SearchPattern::FromTypedText("needle", {}), 0);
        // The current line is line 1, unselected: its frame is drawn on the page.
        view->selectionModel()->setCurrentIndex(view->model()->index(1, 0),
                                                QItemSelectionModel::Clear);
        QApplication::processEvents();
        const RowColours colours = RowColours::From(view->palette(), QPalette::Active);
        const QColor page = Pixel(2, 30);
        ASSERT_EQ(page, palette.color(QPalette::Active, QPalette::Base));

        const QColor match = Pixel(0, 4);
        const QColor other = Pixel(0, 15);
        EXPECT_GE(Wcag(match, page), 3.0) << match.name().toStdString();
        EXPECT_GE(Wcag(FormatOf(kMatchKind, colours, false).foreground().color(), match), 4.5);
        EXPECT_GE(Wcag(other, page), 1.6) << other.name().toStdString();
        EXPECT_GE(Wcag(FormatOf(kOtherMarkKind, colours, false).foreground().color(), other), 4.5);
        // Lighter than the match: nearer the page, and still told apart from it.
        EXPECT_LT(Wcag(other, page), Wcag(match, page));
        EXPECT_GE(Wcag(other, match), 1.3)
            << other.name().toStdString() << " beside " << match.name().toStdString();

        const QColor frame = Pixel(1, 30, true);
        EXPECT_GE(Wcag(frame, page), 3.0) << frame.name().toStdString();
        // On a selected current line the frame stands out from the selection.
        view->setItemIndex(1);
        QApplication::processEvents();
        const QColor selection = Pixel(1, 30);
        EXPECT_GE(Wcag(Pixel(1, 30, true), selection), 3.0);
        EXPECT_GE(Wcag(colours.highlightedText, selection), 4.5);

        EXPECT_GE(
            Wcag(LineNumberGutter::NumberColour(palette), LineNumberGutter::StripColour(palette)),
            4.5);
        // The strip is drawn in that colour (to the rounding of a channel).
        const QImage whole = view->grab().toImage();
        const QColor strip = whole.pixelColor(view->viewport()->geometry().left() - 2,
                                              view->viewport()->geometry().top() + 1);
        const QColor wanted = LineNumberGutter::StripColour(palette);
        EXPECT_LE(std::abs(strip.red() - wanted.red()) + std::abs(strip.green() - wanted.green()) +
                      std::abs(strip.blue() - wanted.blue()),
                  3)
            << strip.name().toStdString();
        view->setItemIndex(-1);
    }
}

}  // namespace
