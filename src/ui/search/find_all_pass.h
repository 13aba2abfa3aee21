#pragma once

// One Find all pass as a background job: the ordered engine over a copy of the Files list,
// its rows gathered into batches that the window takes when it is told they are there.

#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/member_path.h"
#include "core/common/text_lines.h"
#include "core/search/engine/ordered_pass.h"
#include "core/search/files_scope.h"
#include "core/search/matcher.h"
#include "core/search/member_glob.h"
#include "ui/common/background_job.h"
#include "ui/search/find_all_model.h"

class FindAllPass {
public:
    // How often arrived results are handed to the window while the pass runs, at most.
    static constexpr std::chrono::milliseconds kShowEvery{40};

    // A listed member that was not searched, with the reason shown for it.
    struct Problem {
        std::int64_t file;
        bool missing;
        std::string text;
    };
    // How far into the member it waits for the pass is, while that member is large.
    struct Progress {
        std::string member;
        std::size_t searched = 0;
        std::size_t size = 0;  // 0: no member under way
    };
    // What the pass has found since the last Take.
    struct Arrived {
        FindAllBatch batch;
        std::vector<Problem> problems;
        std::int64_t searched = 0;  // members done so far: their rows are all in `batch`
        std::int64_t total = -1;    // members the pass covers; -1 while not yet known
        Progress progress;
    };
    struct Shared;

    // Starts the pass over the members of `scope` that `glob` chooses (chosen on the pass's
    // thread). `arrived` and `finished` run on the UI thread, never after Stop or the pass's
    // destruction; `finished` after the last `arrived`.
    FindAllPass(std::shared_ptr<const tarnwick::TextLines> files, tarnwick::FilesRange scope,
                tarnwick::MemberGlob glob, tarnwick::IndexLocation index,
                std::shared_ptr<const tarnwick::LineMatcher> matcher, tarnwick::PassOptions options,
                std::int64_t mostKept, int context, std::function<void()> arrived,
                std::function<void()> finished);
    // Stops the pass; never waits for its threads.
    ~FindAllPass();
    FindAllPass(const FindAllPass&) = delete;
    FindAllPass& operator=(const FindAllPass&) = delete;

    // The pass ends soon; nothing arrives any more. Its threads end by themselves.
    void Stop();
    // What has arrived and not been taken.
    Arrived Take();

private:
    void Notified();

    std::shared_ptr<Shared> shared_;
    BackgroundJob job_;
    std::function<void()> arrived_;
    QTimer later_;  // holds a notice back until kShowEvery has passed since the last one
    std::chrono::steady_clock::time_point lastShown_{};
};
