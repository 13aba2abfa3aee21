// Go to member's matched letters as drawn, on an unselected and a selected row, over a light, a
// dark and a high-contrast palette: the strongest ink of the marked letters, computed from the
// painted pixels, reads on the row by the guidelines' own figure.
#include <gtest/gtest.h>

#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <string>

#include "tests/ui/support/ui_test_support.h"
#include "tests/ui/viewer/palettes.h"
#include "ui/common/line_list_view.h"
#include "ui/search/goto_member_rows.h"

namespace {

using tarnwick_test::Wcag;

TEST(GoToMemberContrast, theMatchedLettersReadOnTheirRowSelectedOrNot) {
    tarnwick_test::EnsureApplication();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::pair<const char*, QPalette> palettes[] = {
        {"light (Fusion)", fusion->standardPalette()},
        {"qt6ct darker",
         tarnwick_test::Qt6ctScheme(QStringLiteral("viewer/palettes/qt6ct_darker.conf"))},
        {"high-contrast black", tarnwick_test::HighContrastBlack()},
    };
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    // Every letter of the name marked: its stems give pixels of the mark's own colour.
    model.setData(index, QStringLiteral("HHHHHHHH"), GoToMemberModel::kNameRole);
    model.setData(index, QVariant::fromValue(QList<int>{0, 1, 2, 3, 4, 5, 6, 7}),
                  GoToMemberModel::kNameMarksRole);
    model.setData(index, QString(), GoToMemberModel::kDescriptionRole);
    model.setData(index, QVariant::fromValue(QList<int>{}), GoToMemberModel::kDescriptionMarksRole);
    model.setData(index, QString(), GoToMemberModel::kPlaceRole);
    // A list as the popup's: its delegate, font and palette, the row drawn by the style.
    QListView list;
    GoToMemberDelegate delegate;
    list.setItemDelegate(&delegate);
    list.setModel(&model);
    QFont font = LineListView::fixedPitchFont();
    font.setPointSize(14);
    list.setFont(font);
    list.resize(400, 80);
    list.doItemsLayout();
    for (const auto& [name, palette] : palettes) {
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(std::string(name) + (selected ? ", selected row" : ", unselected row"));
            list.setPalette(palette);
            list.selectionModel()->setCurrentIndex(
                index, selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
            const QImage whole = list.viewport()->grab().toImage();
            const QImage image = whole.copy(list.visualRect(index));
            const QColor row = image.pixelColor(image.width() - 3, image.height() / 2);
            double best = 1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 2; ++x)
                    best = std::max(best, Wcag(image.pixelColor(x, y), row));
            EXPECT_GE(best, 4.5) << "on " << row.name().toStdString();
        }
    }
}

}  // namespace
