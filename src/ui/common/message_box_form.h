#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;

// What the four message boxes share: a caption, a heading, two lines of explanation and an
// OK button, at a fixed place on the screen. There are no title-bar buttons, so the box
// closes only with OK or Enter; it is hidden, never destroyed, and shown again when needed.
class MessageBoxForm : public QDialog {
    Q_OBJECT
public:
    struct Text {
        QString caption;
        QString heading;
        QString firstLine;
        QString secondLine;
    };

    MessageBoxForm(QWidget* parent, const Text& text, QPoint position);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Button1;

    // Escape and the window manager's close request leave the box open.
    void reject() override;
};
