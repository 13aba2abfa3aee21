/*
 * Refuses a whole edit that would put a NUL in the field; validate() only notes the reason, and
 * the rejection signal then shows the tip.
 */
#include "ui/search/find_text_validator.h"

#include <QLineEdit>
#include <QToolTip>

FindTextValidator::FindTextValidator(QLineEdit* field) : QValidator(field), field_(field) {}

void FindTextValidator::Guard(QLineEdit* field) {
    auto* validator = new FindTextValidator(field);
    field->setValidator(validator);
    QObject::connect(field, &QLineEdit::inputRejected, validator, [validator] {
        // The signal also comes for a text past the maximum length, which gets no tip.
        if (!validator->refusedNul_) return;
        validator->refusedNul_ = false;
        QLineEdit* edit = validator->field_;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                           QString::fromLatin1(kRefusal), edit);
    });
}

QValidator::State FindTextValidator::validate(QString& input, int&) const {
    if (!input.contains(QChar(u'\0'))) return Acceptable;
    refusedNul_ = true;
    return Invalid;
}
