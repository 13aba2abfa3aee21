/*
 * Bounds the quoted search text and thins out repaints of the status line. SearchingFile either
 * shows a name at once or stores it as skipped, and Finish shows a name still stored, so it
 * belongs after the last file.
 */
#include "ui/search/search_status.h"

#include <utility>

#include "ui/common/display_text.h"

QString LeadingCharacters(const QString& text, int count) {
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken) {
        // A surrogate without its partner counts as one character; only a high one followed by a
        // low one takes two units.
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

MemberProgressStatus::MemberProgressStatus(const QString& findText, ShowText show, Clock clock)
    : quotedText_(QStringLiteral("Searching for \"%1\" in ").arg(LeadingCharacters(findText, 64))),
      show_(std::move(show)),
      clock_(std::move(clock)) {}

void MemberProgressStatus::SearchingFile(std::string_view memberName) {
    const auto now = clock_();
    if (shownAny_ && now - lastRepaint_ < kRepaintInterval) {
        skipped_.assign(memberName);
        hasSkipped_ = true;
        return;
    }
    Show(memberName);
    lastRepaint_ = now;
}

void MemberProgressStatus::Finish() {
    if (hasSkipped_) Show(skipped_);
}

void MemberProgressStatus::Show(std::string_view memberName) {
    show_(quotedText_ + DisplayText(memberName) + QStringLiteral("..."));
    shownAny_ = true;
    hasSkipped_ = false;
}
