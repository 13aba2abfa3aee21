/*
 * Adds two labels to the layout the base class has made, then refills both on each call before
 * running the box, so one box can serve many failures.
 */
#include "ui/common/loaderr.h"

#include <QLabel>
#include <QVBoxLayout>

TLoadErrorBox* LoadErrorBox = nullptr;

TLoadErrorBox::TLoadErrorBox(QWidget* parent)
    : MessageBoxForm(parent,
                     {QStringLiteral("Load error"), QStringLiteral("Error loading file"),
                      QStringLiteral("Please verify that the file you wish to load is located"),
                      QStringLiteral("in the same directory as the index file and try again.")},
                     QPoint(466, 182)) {
    setObjectName(QStringLiteral("LoadErrorBox"));
    PathLabel = new QLabel(this);
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    PathLabel->setAlignment(Qt::AlignHCenter);
    // Keeps markup characters in a path literal; the default format would guess.
    PathLabel->setTextFormat(Qt::PlainText);
    // A path is for copying into a terminal or a file manager.
    PathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The gap is a layout item too: with Label3 at 3, it goes in at 4 and the path at 5.
    box->insertSpacing(box->indexOf(Label3) + 1, 8);
    box->insertWidget(box->indexOf(Label3) + 2, PathLabel);
    ReasonLabel = new QLabel(this);
    ReasonLabel->setObjectName(QStringLiteral("ReasonLabel"));
    ReasonLabel->setAlignment(Qt::AlignHCenter);
    ReasonLabel->setTextFormat(Qt::PlainText);
    ReasonLabel->hide();
    box->insertWidget(box->indexOf(PathLabel) + 1, ReasonLabel);
}

int TLoadErrorBox::ExecForMember(const QString& memberPath, const QString& reason) {
    PathLabel->setText(memberPath);
    ReasonLabel->setText(reason);
    // A hidden label takes no room, so an empty reason leaves no blank line.
    ReasonLabel->setVisible(!reason.isEmpty());
    adjustSize();
    return exec();
}
