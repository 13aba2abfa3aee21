#pragma once

// The line under Find all's results: what a pass found and how far it is, in words.

#include <QString>
#include <cstddef>
#include <cstdint>

struct FindAllFigures {
    std::int64_t occurrences = 0;
    std::int64_t lines = 0;
    std::int64_t members = 0;     // members with matches
    std::int64_t missing = 0;     // listed, not on disk
    std::int64_t unreadable = 0;  // there, not readable
    std::int64_t mostKept = 0;    // lines kept as rows at most
    std::int64_t searched = 0;    // members searched (the missing and unreadable apart)
    std::int64_t total = -1;      // members the pass covers; -1 while not known
    double seconds = 0;
    // The large member under way and how far into it the pass is (size 0: none).
    QString member;
    std::size_t memberSearched = 0;
    std::size_t memberSize = 0;
};

enum class FindAllPhase { Running, Stopped, Done };

//   Running: "Searching 4 of 6 members (BIG.TXT: 40%): 3 matches on 3 lines in 2 members"
//   Stopped: "Stopped after 4 of 6 members: …"
//   Done:    "7 matches on 6 lines in 3 members; 1 cannot be read (searched 5 of 6 members in
//             0.1 s)"
QString FindAllSummary(FindAllPhase phase, const FindAllFigures& figures);

// The listed results are for `then`; the fields say `now` (the same text: other options).
QString FindAllStaleSummary(const QString& then, const QString& now);
