#pragma once

// What a Find all search is asked for, as the window's fields say it, and the making of its
// matcher: a fixed text at once, a regular expression on a background job (a compile can take
// a second and hundreds of MB, and the window must not wait for it).

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/search/matcher.h"
#include "ui/common/background_job.h"

struct FindAllQuery {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
    int scope = 0;  // the scope box's entry
    QString files;  // the Files: field's globs
    int context = 0;
    bool operator==(const FindAllQuery&) const = default;
};

// The typed text's matcher when it is not a regular expression.
std::shared_ptr<const tarnwick::LineMatcher> FixedTextMatcher(const FindAllQuery& query);

// Compiles a query's regular expression on a background job; `done` runs on the UI thread
// with the matcher, or null and the error, unless the compile was dropped first (by its
// destruction, as a newer keystroke makes a new one). A dropped compile ends by itself.
class FindAllCompile {
public:
    using Done = std::function<void(std::shared_ptr<const tarnwick::LineMatcher>, QString)>;
    FindAllCompile(const FindAllQuery& query, Done done);

private:
    BackgroundJob job_;
};
