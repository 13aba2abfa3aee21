/*
 * Turns a query's text and its two options into a line matcher by one of two routes. Fixed text is
 * built on the caller's thread and returned at once. A regular expression is compiled inside a
 * background job, which posts the outcome back through its link.
 */
#include "ui/search/find_all_query.h"

#include <QByteArray>
#include <utility>

#include "core/search/regex_pattern.h"
#include "core/search/search_pattern.h"
#include "ui/search/test_hooks.h"

namespace {

std::function<void(const std::string&)> CompileHook;

std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void SetFindAllCompileHookForTesting(std::function<void(const std::string& pattern)> hook) {
    CompileHook = std::move(hook);
}

std::shared_ptr<const tarnwick::LineMatcher> FixedTextMatcher(const FindAllQuery& query) {
    return std::make_shared<const tarnwick::SearchPattern>(tarnwick::SearchPattern::FromTypedText(
        Utf8(query.text), {query.matchCase, query.wholeWord}));
}

FindAllCompile::FindAllCompile(const FindAllQuery& query, Done done) {
    tarnwick::RegexSource source;
    source.patterns = {Utf8(query.text)};
    source.options = {query.matchCase, query.wholeWord};
    // Text, options and hook are copied into the job, so the query need not outlive the
    // constructor and a hook set later does not reach a compile already started.
    job_.Start([source = std::move(source), done = std::move(done),
                hook = CompileHook](BackgroundJob::Link& link) {
        if (hook) hook(source.patterns.front());
        auto compiled = tarnwick::RegexPattern::Compile(source);
        // A dropped compile frees its program here, on its own thread.
        if (link.Cancelled()) return;
        // One of the two is filled: a failed compile leaves the matcher null and sets the error.
        std::shared_ptr<const tarnwick::LineMatcher> matcher;
        QString error;
        if (compiled.ok())
            matcher = std::move(compiled).value();
        else
            error = QString::fromStdString(compiled.error());
        link.Post([done, matcher = std::move(matcher), error = std::move(error)]() mutable {
            done(std::move(matcher), std::move(error));
        });
    });
}
