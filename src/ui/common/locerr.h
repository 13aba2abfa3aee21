#pragma once

#include "ui/common/message_box_form.h"

// Shown when Locate file finds no further Files line.
class TLocateErrorBox : public MessageBoxForm {
    Q_OBJECT
public:
    explicit TLocateErrorBox(QWidget* parent = nullptr);
};

extern TLocateErrorBox* LocateErrorBox;
