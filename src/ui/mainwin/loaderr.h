#pragma once

#include "ui/mainwin/message_box_form.h"

// Shown when the member file of a Files line cannot be read.
class TLoadErrorBox : public MessageBoxForm {
    Q_OBJECT
public:
    explicit TLoadErrorBox(QWidget* parent = nullptr);
};

extern TLoadErrorBox* LoadErrorBox;
