#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// A modeless find dialog: the text to find, match-case and whole-word options, and a Find Next
// button whose every press raises Find. It searches downwards only, so it offers no choice of
// direction. Closing it keeps its text and options for the next opening.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString findText() const;
    bool matchCase() const;
    bool wholeWord() const;

    QLineEdit* FindText;
    QCheckBox* WholeWord;
    QCheckBox* MatchCase;
    QPushButton* FindNext;
    QPushButton* Cancel;

signals:
    void Find();
};
