/*
 * Divides the height in whole pixels and spreads the remainder over the first bands, so they fill
 * the area without gaps; a negative height counts as zero.
 */
#include "ui/mainwin/horizontal_bands.h"

QList<QRect> HorizontalBands(const QRect& area, int count) {
    QList<QRect> bands;
    if (count <= 0) return bands;
    const int height = qMax(area.height(), 0);
    const int base = height / count;
    const int extra = height % count;
    int top = area.top();
    for (int i = 0; i < count; ++i) {
        const int h = base + (i < extra ? 1 : 0);
        bands.append(QRect(area.left(), top, area.width(), h));
        top += h;
    }
    return bands;
}
