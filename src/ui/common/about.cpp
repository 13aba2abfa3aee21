/*
 * Builds a fixed-size modal dialog in the constructor and centres it on its screen each time it is
 * shown. Every widget is created with a parent, so Qt deletes them with the dialog, and the public
 * pointers must not be deleted separately or used after it. The version line is put together once,
 * from the constants in core/version.h.
 */
#include "ui/common/about.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/version.h"

// Starts null, and the constructor does not set it: it has to be assigned before it is used.
TAboutBox* AboutBox = nullptr;

namespace {

// The format is set because QLabel otherwise guesses it, and a text that looks like HTML would be
// rendered as markup.
QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Base);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Bevel1->setFixedSize(60, 60);
    ProgramIcon = new QLabel(Bevel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/tarnwick/icons/tarnwick.svg")).pixmap(44, 44));
    ProgramIcon->setAlignment(Qt::AlignCenter);
    auto* bevelLayout = new QHBoxLayout(Bevel1);
    bevelLayout->setContentsMargins(2, 2, 2, 2);
    bevelLayout->addWidget(ProgramIcon);

    ProductName = NamedLabel(QStringLiteral("ProductName"),
                             QStringLiteral("Tarnwick for Windows NT/95"), Panel1);
    QFont nameFont = ProductName->font();
    nameFont.setBold(true);
    // Scaled from the label's own font, so the name follows the user's font size: 10 points
    // becomes 12.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.2);
    ProductName->setFont(nameFont);
    Version = NamedLabel(
        QStringLiteral("Version"),
        QStringLiteral("Version %1, released %2")
            .arg(QString::fromUtf8(tarnwick::kVersion), QString::fromUtf8(tarnwick::kReleaseDate)),
        Panel1);
    Copyright = NamedLabel(QStringLiteral("Copyright"),
                           QStringLiteral("Copyright \u00A9 2026 the Tarnwick authors"), Panel1);
    Comments = NamedLabel(
        QStringLiteral("Comments"),
        QStringLiteral("You may use this program freely and pass it on to others,"), Panel1);
    Label1 = NamedLabel(QStringLiteral("Label1"),
                        QStringLiteral("free of charge, provided that it is passed on unchanged."),
                        Panel1);
    Comments->setWordWrap(true);
    Label1->setWordWrap(true);

    auto* panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->setHorizontalSpacing(16);
    panelLayout->setVerticalSpacing(4);
    // The icon's frame spans rows 0 to 2 beside three labels. Row 3 holds no widget: its minimum
    // height of 14 is the gap above the terms, which span both columns.
    panelLayout->addWidget(Bevel1, 0, 0, 3, 1, Qt::AlignTop);
    panelLayout->addWidget(ProductName, 0, 1);
    panelLayout->addWidget(Version, 1, 1);
    panelLayout->addWidget(Copyright, 2, 1);
    panelLayout->setRowMinimumHeight(3, 14);
    panelLayout->addWidget(Comments, 4, 0, 1, 2);
    panelLayout->addWidget(Label1, 5, 0, 1, 2);
    panelLayout->setColumnStretch(1, 1);
    Panel1->setMinimumWidth(420);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setMinimumWidth(88);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(Panel1);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Holds the dialog at its size hint, so the user cannot resize it; the panel's minimum width
    // keeps the wrapped labels from narrowing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    OKButton->setFocus();
    // Centred on the screen, not on the main window.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a screen the position is left alone. move() places the frame's corner, title bar
    // included, so the frame's rectangle is what gets centred: 460 by 300 in an available area of
    // 1920 by 1040 at the origin goes to (730, 370).
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
