#pragma once

// A find field refuses a text with a NUL character in it (a paste from a binary file): no line
// can hold one, since a member's text ends at its first NUL, and cutting the text there would
// search for less than was typed. The field keeps its text and a tip under it says why.

#include <QValidator>

class QLineEdit;

class FindTextValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr const char* kRefusal =
        "A NUL character cannot be searched for: no line holds one. The text was not pasted.";

    // Guards `field` (and is owned by it).
    static void Guard(QLineEdit* field);

    State validate(QString& input, int& pos) const override;

private:
    explicit FindTextValidator(QLineEdit* field);
    QLineEdit* field_;
    mutable bool refusedNul_ = false;
};
