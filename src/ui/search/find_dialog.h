#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>
#include <optional>

#include "core/search/search_pattern.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// A modeless find dialog: the text to find, match-case and whole-word options, and a Find Next
// button whose every press raises Find. It searches downwards only, so it offers no choice of
// direction. Closing it keeps its text and options for the next opening.
//
// Enter in the text field presses Find Next, the default button; Escape closes the dialog.
// Find Next is disabled while the field is empty, as in the common find dialogs.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    // The field takes at most this many characters.
    static constexpr int kMaxFindTextLength = 255;

    QString findText() const;
    bool matchCase() const;
    bool wholeWord() const;
    // The text and options as a pattern. The typed text goes to the core as UTF-8, which looks
    // for it in each line in the encoding that line is shown in.
    tarnwick::SearchPattern Pattern() const;

    // Shows the dialog with `caption`, or brings it to the top when it is open already; the
    // text field takes the focus with its text selected, ready to be typed over.
    void Open(const QString& caption);
    // Brings the open dialog back on top of the window a search step has just raised.
    void BringToTop();

    // Where the dialog opens the first time, given its size: the place of its frame's top-left
    // corner on the screen. Afterwards it opens exactly where it was when it last closed, for
    // the rest of the run (Qt's own dialogs centre themselves over their parent at every
    // showing).
    void setFirstPlace(std::function<QPoint(const QSize&)> place);

    QLineEdit* FindText;
    QCheckBox* WholeWord;
    QCheckBox* MatchCase;
    QPushButton* FindNext;
    QPushButton* Cancel;

signals:
    void Find();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::function<QPoint(const QSize&)> firstPlace_;
    std::optional<QPoint> lastPlace_;
};
