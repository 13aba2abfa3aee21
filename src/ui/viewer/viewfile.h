#pragma once

#include <QWidget>

// A free-standing window that shows one member file's lines, read-only.
class TViewFileForm : public QWidget {
    Q_OBJECT
public:
    explicit TViewFileForm(QWidget* parent = nullptr) : QWidget(parent) {}
};
