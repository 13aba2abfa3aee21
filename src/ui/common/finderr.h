#pragma once

#include "ui/common/message_box_form.h"

// Shown when Find text finds no further match in the member files.
class TFindErrorBox : public MessageBoxForm {
    Q_OBJECT
public:
    explicit TFindErrorBox(QWidget* parent = nullptr);
};

extern TFindErrorBox* FindErrorBox;
