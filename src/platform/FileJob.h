#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// File work that may wait (a file, a lock, a folder of many entries) runs on a worker thread,
// so that no window's thread ever waits for it. A job takes copies of what it needs and
// touches no widget; its result comes back to the window's thread by a signal.

namespace file_job_detail {

// A job's result, or what it threw, carried back to the window's thread.
template <class Result> struct Outcome {
    std::optional<Result> result;
    std::exception_ptr error;
};

template <class Job> auto Caught(Job job) {
    using Result = std::invoke_result_t<Job&>;
    return [job = std::move(job)]() mutable {
        Outcome<Result> outcome;
        try {
            outcome.result.emplace(job());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    };
}

template <class Result> Result Unwrap(Outcome<Result>&& outcome) {
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.result);
}

} // namespace file_job_detail

// Runs `job` on a worker thread; once it is done, calls `then` with its result on the thread
// of `context`, unless `context` is gone by then. What the job threw is thrown by the result's
// getter, the argument of `then`, when it is called.
template <class Job, class Then> void StartFileJob(QObject* context, Job job, Then then) {
    using Result = std::invoke_result_t<Job&>;
    using Outcome = file_job_detail::Outcome<Result>;
    auto* watcher = new QFutureWatcher<Outcome>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, then = std::move(then)]() mutable {
                         watcher->deleteLater();
                         // Taken out, not copied: the watcher goes only later, and a large
                         // result would be held twice until then.
                         Outcome outcome = watcher->future().takeResult();
                         then([outcome = std::move(outcome)]() mutable {
                             return file_job_detail::Unwrap(std::move(outcome));
                         });
                     });
    watcher->setFuture(QtConcurrent::run(file_job_detail::Caught(std::move(job))));
}

// A line of file jobs of which only the latest counts, as a window's load or save does: starting
// a job, or Forget, makes the results of those before it stale, and a stale result is dropped
// unseen. It belongs to `context` and lives as long as it.
class LatestFileJob {
public:
    explicit LatestFileJob(QObject* context)
        : m_context(context) {}

    // StartFileJob for the line: `then` gets the result unless it has gone stale meanwhile.
    template <class Job, class Then> void Start(Job job, Then then) {
        const int number = ++m_number;
        m_busy = true;
        StartFileJob(m_context, std::move(job),
                     [this, number, then = std::move(then)](auto result) mutable {
                         if (number != m_number)
                             return;
                         m_busy = false;
                         then(std::move(result));
                     });
    }

    void Forget() {
        ++m_number;
        m_busy = false;
    }

    // The latest job has neither come back nor been forgotten.
    bool Busy() const { return m_busy; }

private:
    QObject* m_context;
    int m_number = 0;
    bool m_busy = false;
};
