/*
 * Puts a pass's figures into one line of English and keeps no state between calls. The part on
 * what was found is built first, with clauses for missing, unreadable and unlisted items added
 * only when they apply; the phase then chooses the sentence around it.
 */
#include "ui/search/find_all_summary.h"

#include <QLocale>

namespace {

// Digits are grouped the English way whatever the system's locale, to match the English words:
// 12000 becomes "12,000".
QString Number(std::int64_t n) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n));
}

QString Plural(std::int64_t n, const char* one, const char* many) {
    return Number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

}  // namespace

QString FindAllSummary(FindAllPhase phase, const FindAllFigures& f) {
    QString found =
        QStringLiteral("%1 on %2 in %3")
            .arg(Plural(f.occurrences, "match", "matches"), Plural(f.lines, "line", "lines"),
                 Plural(f.members, "member", "members"));
    if (f.missing > 0)
        found += QStringLiteral("; %1 missing")
                     .arg(Plural(f.missing, "listed member", "listed members"));
    if (f.unreadable > 0) found += QStringLiteral("; %1 cannot be read").arg(Number(f.unreadable));
    // The line count can exceed the rows kept: 12,000 lines with 10,000 kept adds "the first
    // 10,000 lines are listed", while exactly 10,000 adds nothing.
    if (f.lines > f.mostKept)
        found += QStringLiteral("; the first %1 lines are listed").arg(Number(f.mostKept));
    const QString of = f.total >= 0
                           ? QStringLiteral("%1 of %2")
                                 .arg(Number(f.searched), Plural(f.total, "member", "members"))
                           : Plural(f.searched, "member", "members");
    switch (phase) {
        case FindAllPhase::Running:
            // The test also guards the division by memberSize. The percentage is rounded down: 409
            // of 1,024 gives 39.
            if (f.memberSize > 0)
                return QStringLiteral("Searching %1 (%2: %3%): %4")
                    .arg(of, f.member, QString::number(f.memberSearched * 100 / f.memberSize),
                         found);
            return QStringLiteral("Searching %1: %2").arg(of, found);
        case FindAllPhase::Stopped:
            return QStringLiteral("Stopped after %1: %2").arg(of, found);
        case FindAllPhase::Done:
            break;
    }
    return QStringLiteral("%1 (searched %2 in %3 s)")
        .arg(found, of, QString::number(f.seconds, 'f', 1));
}

QString FindAllStaleSummary(const QString& then, const QString& now) {
    if (now == then)
        return QStringLiteral(
                   "Results for \"%1\" — press Enter to search with the fields as they are now")
            .arg(then.left(64));
    // Both texts go into one arg() call, so a "%2" typed by the user is not taken for a place
    // marker.
    return QStringLiteral("Results for \"%1\" — press Enter to search for \"%2\"")
        .arg(then.left(64), now.left(64));
}
