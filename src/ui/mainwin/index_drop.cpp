/*
 * Filters a drag step by step, returning an empty string at the first failed test; the file must
 * exist, since isFile is false for a missing path.
 */
#include "ui/mainwin/index_drop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QString DroppedIndex(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QFileInfo file(urls.first().toLocalFile());
    if (!file.isFile() || file.suffix().compare(QLatin1String("ndx"), Qt::CaseInsensitive) != 0)
        return {};
    return file.absoluteFilePath();
}
