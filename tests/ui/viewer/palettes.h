#pragma once

// Desktop palettes the view's colours are tested against.

#include <QColor>
#include <QFile>
#include <QPalette>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The contrast ratio of WCAG 2, worked out here rather than taken from the code under test:
// relative luminance of the sRGB channels, (L1 + 0.05) / (L2 + 0.05).
inline double Wcag(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tarnwick_test
