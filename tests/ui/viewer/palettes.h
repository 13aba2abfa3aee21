#pragma once

// Desktop palettes the view's colours are tested against.

#include <QColor>
#include <QFile>
#include <QPalette>
#include <QString>

#include <gtest/gtest.h>

#include <utility>

#include "tests/ui/support/ui_test_support.h"

namespace tarnwick_test {

// A qt6ct colour scheme: its active, inactive and disabled lists, one colour per role in the
// roles' order.
inline QPalette Qt6ctScheme(const QString& fixture) {
    QFile file(tarnwick_test::TestData(fixture));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fixture.toStdString();
    QPalette palette;
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active_colors=", QPalette::Active},
        {"inactive_colors=", QPalette::Inactive},
        {"disabled_colors=", QPalette::Disabled}};
    for (const QByteArray& line : file.readAll().split('\n')) {
        for (const auto& [key, group] : groups) {
            if (!line.startsWith(key)) continue;
            const QList<QByteArray> colours = line.mid(qstrlen(key)).split(',');
            for (qsizetype role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
                palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                                 QColor::fromString(colours[role].trimmed()));
        }
    }
    return palette;
}

// White on black with a bright cyan selection, as high-contrast desktop themes have it.
inline QPalette HighContrastBlack() {
    QPalette palette(Qt::white, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(0xff, 0xff, 0x00));
    palette.setColor(QPalette::LinkVisited, QColor(0x00, 0xff, 0x00));
    return palette;
}

}  // namespace tarnwick_test
