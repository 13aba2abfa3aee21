#pragma once

#include "ui/common/message_box_form.h"

class QLabel;

// Shown when the member file of a Files line cannot be read. Below its texts it names the
// member's full path, so that the user sees which file was looked for, and where, and why when
// the file is there but may not be read.
class TLoadErrorBox : public MessageBoxForm {
    Q_OBJECT
public:
    explicit TLoadErrorBox(QWidget* parent = nullptr);

    // Shows the box, modal, with `memberPath` on the line of its own below the texts, and
    // `reason` (when there is one) on a line below it.
    int ExecForMember(const QString& memberPath, const QString& reason = {});

    QLabel* PathLabel;
    QLabel* ReasonLabel;
};

extern TLoadErrorBox* LoadErrorBox;
