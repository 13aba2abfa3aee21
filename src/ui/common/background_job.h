#pragma once

// The one way the windows run work off the UI thread: a task on a thread of its own that can be
// cancelled, hands what it finds to the UI thread in order through queued calls, and is never
// waited for. A cancelled task ends by itself; its thread then frees what it held.
//
//   auto job = std::make_unique<BackgroundJob>();
//   job->Start([](BackgroundJob::Link& link) {
//       while (!link.Cancelled()) link.Post([rows = NextRows()] { Show(rows); });
//   }, [] { ShowDone(); });
//   job.reset();  // cancels: no Post and no `finished` runs after this

#include <functional>
#include <memory>

class BackgroundJob {
public:
    struct Shared;

    // What the task sees of its job, on the task's thread.
    class Link {
    public:
        explicit Link(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        bool Cancelled() const;
        // Runs `deliver` on the UI thread after every earlier Post of this task, unless the
        // job has been cancelled (or destroyed) by then.
        void Post(std::function<void()> deliver) const;
        // `stop` is called once when the job is cancelled (on the thread that cancels), or at
        // once when it already is: for work that does not look at Cancelled() itself. It is
        // never called after DropCancelHooks (or the task's return): call that before what
        // `stop` touches goes.
        void OnCancel(std::function<void()> stop) const;
        void DropCancelHooks() const;

    private:
        std::shared_ptr<Shared> shared_;
    };
    using Task = std::function<void(Link& link)>;

    BackgroundJob();
    // Cancels the task; never waits for it.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // On the UI thread, once: runs `task` on a new thread; `finished` runs on the UI thread after
    // the task's last Post, when the task has returned (or thrown), unless cancelled by then.
    void Start(Task task, std::function<void()> finished = {});
    // From the UI thread: the task is told to stop; nothing it posts runs any more.
    void Cancel();
    // Started, not cancelled, and `finished` not yet run.
    bool running() const;

    // Tasks of the whole process whose threads have not ended yet (cancelled ones too).
    static int LiveTasks();

private:
    std::shared_ptr<Shared> shared_;
};
