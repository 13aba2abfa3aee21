#pragma once

#include <QList>
#include <QRect>

// The geometry of a horizontal tile: count bands one above another, each as wide as area,
// the first at the top. The height is shared out evenly; the bands that come first take one
// pixel more when it does not divide.
//   area (0,0 600x301), 3 bands -> (0,0 600x101), (0,101 600x100), (0,201 600x100)
QList<QRect> HorizontalBands(const QRect& area, int count);
