/*
 * Builds the shared modal box from the caller's texts: three centred labels above a centred OK
 * button, in a window whose size follows its contents. OK ends the dialog through accept, while
 * reject is disabled.
 */
#include "ui/common/message_box_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MessageBoxForm::MessageBoxForm(QWidget* parent, const Text& text, QPoint position)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(text.caption);
    setModal(true);

    Label1 = new QLabel(text.heading, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont headingFont = Label1->font();
    // Scales the heading relative to the inherited font, so a 13 point base gives 17 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 17.0 / 13.0);
    headingFont.setBold(true);
    Label1->setFont(headingFont);
    Label2 = new QLabel(text.firstLine, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(text.secondLine, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* label : {Label1, Label2, Label3}) {
        label->setAlignment(Qt::AlignHCenter);
        // Plain text keeps Qt from guessing at rich text, so markup characters in a message appear
        // literally.
        label->setTextFormat(Qt::PlainText);
    }

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setMinimumWidth(88);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(Button1);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addSpacing(14);
    layout->addLayout(buttonRow);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // An explicit move also stops QDialog from placing itself over its parent when shown.
    move(position);
}

// QDialog sends both Escape and a close event here, so an empty body keeps the box open; accept
// does not pass through it.
void MessageBoxForm::reject() {}
