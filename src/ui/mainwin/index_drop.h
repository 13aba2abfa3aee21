#pragma once

#include <QString>

class QMimeData;

// The index a drag carries: exactly one local file whose name ends in ".ndx" (in any case), as
// an absolute path; empty for anything else (several files, a folder, a remote URL, text).
QString DroppedIndex(const QMimeData* data);
