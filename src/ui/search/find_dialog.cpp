/*
 * Builds a modeless dialog whose widgets are the only store of the search text and options;
 * Pattern and the getters read them at the moment of the call. Closing merely hides the window, so
 * they last until the next Open. The dialog's place is kept alongside: hideEvent records it and
 * Open restores it, asking the function given to setFirstPlace only while none is recorded.
 */
#include "ui/search/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string_view>

#include "ui/search/find_text_validator.h"

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMaxLength(kMaxFindTextLength);
    FindTextValidator::Guard(FindText);
    // The mnemonic in the label, Alt+N, reaches the text field only through this buddy link.
    label->setBuddy(FindText);
    WholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    FindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    FindNext->setObjectName(QStringLiteral("FindNext"));
    FindNext->setDefault(true);
    // An empty field sends no textChanged at the start, so the button is disabled by hand; the
    // connection below takes over from the first edit.
    FindNext->setEnabled(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));

    connect(FindText, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindNext->setEnabled(!text.isEmpty()); });
    connect(FindNext, &QPushButton::clicked, this, &FindDialog::Find);
    // Escape reaches QDialog::reject as well: both only hide the dialog.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FindText, 0, 1);
    layout->addWidget(FindNext, 0, 2);
    layout->addWidget(WholeWord, 1, 0, 1, 2);
    layout->addWidget(MatchCase, 2, 0, 1, 2);
    layout->addWidget(Cancel, 1, 2);
    layout->setColumnMinimumWidth(1, 200);
    // Holds the dialog at its layout's size hint, so it cannot be resized and only its position
    // needs remembering.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString FindDialog::findText() const {
    return FindText->text();
}
bool FindDialog::matchCase() const {
    return MatchCase->isChecked();
}
bool FindDialog::wholeWord() const {
    return WholeWord->isChecked();
}

tarnwick::SearchPattern FindDialog::Pattern() const {
    // Named so that the bytes outlive the call: the string_view passed below only points into
    // them.
    const QByteArray utf8 = findText().toUtf8();
    return tarnwick::SearchPattern::FromTypedText(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
        {matchCase(), wholeWord()});
}

void FindDialog::setFirstPlace(std::function<QPoint(const QSize&)> place) {
    firstPlace_ = std::move(place);
}

void FindDialog::Open(const QString& caption) {
    setWindowTitle(caption);
    if (!isVisible()) {
        // The two places are measured differently. The recorded one is the client area's corner,
        // which setGeometry expects; the first one is the frame's corner, which move expects. An
        // open dialog is not moved at all.
        if (lastPlace_)
            setGeometry(QRect(*lastPlace_, size()));
        else if (firstPlace_)
            move(firstPlace_(sizeHint()));
    }
    show();
    // For a dialog already open, show() changes nothing, and this is what brings it forward.
    BringToTop();
    FindText->setFocus(Qt::OtherFocusReason);
    FindText->selectAll();
}

void FindDialog::BringToTop() {
    raise();
    activateWindow();
}

void FindDialog::hideEvent(QHideEvent* event) {
    // The place of the client area, not of the frame: a hidden window may have lost its frame,
    // and a frame place taken or restored without it would put the dialog one title bar
    // lower at every opening. Kept also when the window system hides the dialog with a
    // minimised main window.
    lastPlace_ = geometry().topLeft();
    QDialog::hideEvent(event);
}
