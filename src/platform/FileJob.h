#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// File work that may wait (a file, a lock, a folder of many entries) and decoding run on a worker
// thread, so that no window's thread ever waits for them. A job takes copies of what it needs
// and touches no widget; what it tells comes back to the thread of its context by a queued
// call, and never once the context is gone.

namespace file_job_detail {

// A job's result, or what it threw, carried back to the context's thread.
template <class Result> struct Outcome {
    std::optional<Result> result;
    std::exception_ptr error;
};

template <class Result> Result Unwrap(Outcome<Result>&& outcome) {
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.result);
}

// Runs `job(args...)` and keeps its result or what it threw.
template <class Job, class... Args> auto Caught(Job& job, Args&... args) {
    using Result = std::invoke_result_t<Job&, Args&...>;
    Outcome<Result> outcome;
    try {
        outcome.result.emplace(job(args...));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// What a line shares with its jobs on the workers: which job is the latest, and where their
// words go while the line and its context live. Thread-safe.
class LineState {
public:
    int Next() { return ++m_latest; }
    void Forget() { ++m_latest; }
    int Latest() const { return m_latest.load(); }
    bool Current(int number) const { return m_latest.load() == number && !m_closed.load(); }
    void Open(QObject* postbox);
    // Queues `deliver` to the postbox's thread, unless the postbox is gone.
    void Post(std::function<void()> deliver);
    // The postbox is going: nothing more is posted, and every job is stale.
    void Close();

private:
    std::atomic<int> m_latest{0};
    std::atomic<bool> m_closed{false};
    std::mutex m_mutex; // guards m_postbox against its deletion on the context's thread
    QObject* m_postbox = nullptr;
};

// Receives a line's words on the context's thread. A child of the context, it goes with it,
// and what was posted to it and not yet delivered goes with it too.
class Postbox : public QObject {
public:
    Postbox(QObject* context, std::shared_ptr<LineState> state);
    ~Postbox() override;

private:
    std::shared_ptr<LineState> m_state;
};

void Run(QThreadPool* pool, std::function<void()> work);

// Runs `work` on a worker of `pool` (Qt's shared pool when null) unless `stale()` by then, and
// posts its outcome to `deliver` through `state`.
template <class Result>
void RunAndPost(QThreadPool* pool, std::shared_ptr<LineState> state,
                std::function<Outcome<Result>()> work,
                std::function<void(Outcome<Result>&&)> deliver, std::function<bool()> stale) {
    auto finish = std::make_shared<std::function<void(Outcome<Result> &&)>>(std::move(deliver));
    Run(pool, [state = std::move(state), work = std::move(work), finish = std::move(finish),
               stale = std::move(stale)]() mutable {
        if (stale())
            return; // never begun: its result was unwanted while it waited for a worker
        auto outcome = std::make_shared<Outcome<Result>>(work());
        // Handed over, so that what `deliver` holds goes on the postbox's thread.
        state->Post([finish = std::move(finish), outcome] { (*finish)(std::move(*outcome)); });
    });
}

// The getter that a job's `then` is given: the result, or what the job threw.
template <class Result> auto Getter(Outcome<Result>&& outcome) {
    return [outcome = std::move(outcome)]() mutable { return Unwrap(std::move(outcome)); };
}

} // namespace file_job_detail

// What a running job may tell its line: a step of its work, shown as it comes, and whether its
// result is still wanted.
template <class Progress> class JobProgress {
public:
    JobProgress(std::shared_ptr<file_job_detail::LineState> state, int number,
                std::shared_ptr<std::function<void(Progress)>> onProgress)
        : m_state(std::move(state))
        , m_number(number)
        , m_onProgress(std::move(onProgress)) {}

    // Hands `progress` to the line's context, where it is seen unless the job is stale by then.
    void Report(Progress progress) const {
        m_state->Post([state = m_state, number = m_number, onProgress = m_onProgress,
                       progress = std::move(progress)] {
            if (state->Current(number))
                (*onProgress)(progress);
        });
    }
    // A newer job, Forget, or the line's end made this job's result unwanted: it may stop early.
    bool Stale() const { return !m_state->Current(m_number); }

private:
    std::shared_ptr<file_job_detail::LineState> m_state;
    int m_number;
    std::shared_ptr<std::function<void(Progress)>> m_onProgress;
};

// A line of jobs of which only the latest counts, as a window's load, a deal or a slot's photo:
// starting a job, or Forget, makes the results of those before it stale, and a stale result is
// dropped unseen. So does the end of the line or of its context. A job already stale when a
// worker is free for it is not begun at all, and a running one may ask whether it is stale and
// stop early. The line is used on its context's thread.
//
// Jobs run on Qt's shared pool unless the line is given a pool of its own: a user that must not
// queue behind other file work (a list's slow save), or whose jobs must run one at a time in
// order, brings its own.
class LatestFileJob {
public:
    explicit LatestFileJob(QObject* context, QThreadPool* pool = nullptr);
    ~LatestFileJob();
    LatestFileJob(const LatestFileJob&) = delete;
    LatestFileJob& operator=(const LatestFileJob&) = delete;

    // Runs `job()` on a worker; `then` is called on the context's thread with a getter of the
    // result, unless the job has gone stale meanwhile. The getter throws what the job threw.
    template <class Job, class Then> void Start(Job job, Then then) {
        StartWith<std::monostate>(
            [job = std::move(job)](const JobProgress<std::monostate>&) mutable { return job(); },
            [](std::monostate) {}, std::move(then));
    }

    // As Start, for a job that tells its steps: `job(progress)` calls progress.Report(step),
    // and `onStep(step)` is called on the context's thread for each while the job is the latest,
    // all before `then`.
    template <class Progress, class Job, class OnStep, class Then>
    void StartWith(Job job, OnStep onStep, Then then) {
        using Result = std::invoke_result_t<Job&, const JobProgress<Progress>&>;
        const int number = m_state->Next();
        m_busy = true;
        JobProgress<Progress> progress(
            m_state, number, std::make_shared<std::function<void(Progress)>>(std::move(onStep)));
        file_job_detail::RunAndPost<Result>(
            m_pool, m_state,
            [job = std::make_shared<Job>(std::move(job)), progress] {
                return file_job_detail::Caught(*job, progress);
            },
            [this, number, then = std::move(then)](Outcome<Result>&& outcome) mutable {
                if (!m_state->Current(number))
                    return;
                m_busy = false;
                then(file_job_detail::Getter(std::move(outcome)));
            },
            [progress] { return progress.Stale(); });
    }

    void Forget() {
        m_state->Forget();
        m_busy = false;
    }

    // The latest job has neither come back nor been forgotten.
    bool Busy() const { return m_busy; }

    // `step`, to be called later on the context's thread, runs only if no job was started nor
    // Forget called meanwhile: for work that goes on after a result, a part at a time.
    std::function<void()> WhileLatest(std::function<void()> step) const {
        return [state = m_state, number = m_state->Latest(), step = std::move(step)] {
            if (state->Current(number))
                step();
        };
    }

private:
    template <class Result> using Outcome = file_job_detail::Outcome<Result>;

    QThreadPool* m_pool;
    QPointer<file_job_detail::Postbox> m_postbox;
    std::shared_ptr<file_job_detail::LineState> m_state;
    bool m_busy = false;
};

// A job of its own, with no line: `then` gets the result on the context's thread unless the
// context is gone by then. The getter, the argument of `then`, throws what the job threw.
template <class Job, class Then> void StartFileJob(QObject* context, Job job, Then then) {
    using Result = std::invoke_result_t<Job&>;
    auto state = std::make_shared<file_job_detail::LineState>();
    auto* postbox = new file_job_detail::Postbox(context, state);
    file_job_detail::RunAndPost<Result>(
        nullptr, std::move(state),
        [job = std::make_shared<Job>(std::move(job))] { return file_job_detail::Caught(*job); },
        [postbox, then = std::move(then)](file_job_detail::Outcome<Result>&& outcome) mutable {
            postbox->deleteLater();
            then(file_job_detail::Getter(std::move(outcome)));
        },
        [] { return false; });
}
