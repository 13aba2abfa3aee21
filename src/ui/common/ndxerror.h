#pragma once

#include "ui/common/message_box_form.h"

// Shown when an index cannot be opened or ends before its structure is complete.
class TBadIndexBox : public MessageBoxForm {
    Q_OBJECT
public:
    explicit TBadIndexBox(QWidget* parent = nullptr);
};

extern TBadIndexBox* BadIndexBox;
