#pragma once

#include "ui/common/message_box_form.h"

class QLabel;

// Shown when the member file of a Files line cannot be read. Below its texts it names the
// member's full path, so that the user sees which file was looked for, and where.
class TLoadErrorBox : public MessageBoxForm {
    Q_OBJECT
public:
    explicit TLoadErrorBox(QWidget* parent = nullptr);

    // Shows the box, modal, with `memberPath` on the line of its own below the texts.
    int ExecForMember(const QString& memberPath);

    QLabel* PathLabel;
};

extern TLoadErrorBox* LoadErrorBox;
