#include "platform/FileJob.h"

namespace file_job_detail {

void LineState::Open(QObject* postbox) {
    const std::lock_guard lock(m_mutex);
    m_postbox = postbox;
}

void LineState::Post(std::function<void()> deliver) {
    const std::lock_guard lock(m_mutex);
    // A call queued to an object that is then deleted is dropped with it.
    if (m_postbox)
        QMetaObject::invokeMethod(m_postbox, std::move(deliver), Qt::QueuedConnection);
}

void LineState::Close() {
    m_closed = true;
    const std::lock_guard lock(m_mutex);
    m_postbox = nullptr;
}

Postbox::Postbox(QObject* context, std::shared_ptr<LineState> state)
    : QObject(context)
    , m_state(std::move(state)) {
    m_state->Open(this);
}

Postbox::~Postbox() {
    m_state->Close();
}

void Run(QThreadPool* pool, std::function<void()> work) {
    (pool ? pool : QThreadPool::globalInstance())->start(std::move(work));
}

} // namespace file_job_detail

LatestFileJob::LatestFileJob(QObject* context, QThreadPool* pool)
    : m_pool(pool)
    , m_state(std::make_shared<file_job_detail::LineState>()) {
    m_postbox = new file_job_detail::Postbox(context, m_state);
}

LatestFileJob::~LatestFileJob() {
    // Gone with its context already, or goes now with what was posted to it.
    delete m_postbox.data();
    m_state->Close();
}
