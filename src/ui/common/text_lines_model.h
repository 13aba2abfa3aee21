#pragma once

#include <QAbstractListModel>

#include <memory>

#include "core/common/text_lines.h"

// A read-only list model that owns a list of byte lines and decodes a row only when a view
// asks for it, so a list of a million lines costs no per-line objects.
class TextLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TextLinesModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // A row decodes and draws at most this much of its line (still far wider than a screen):
    // the list cuts lines at its right edge anyway, and a whole megabyte line at every repaint
    // would freeze the window. The stored line stays whole.
    static constexpr std::size_t kMaxDisplayedBytes = 16 * 1024;

    // Replaces all lines at once (one model reset).
    void setLines(tarnwick::TextLines lines);
    void clear() { setLines({}); }
    const tarnwick::TextLines& lines() const { return *lines_; }
    // The lines, held for as long as the caller needs them (work off the UI thread reads
    // them while the model may have moved on to others).
    std::shared_ptr<const tarnwick::TextLines> sharedLines() const { return lines_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const tarnwick::TextLines> lines_ =
        std::make_shared<const tarnwick::TextLines>();
};
