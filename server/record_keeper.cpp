/*
 * Runs all work on one StudyRecord on a single keeper thread: run queues a job and blocks its
 * caller until the job has run there. The destructor lets the thread finish every queued job
 * before joining it. The record is opened on the first job, and opened again whenever it reports
 * not ready.
 */
#include "server/record_keeper.h"

#include <future>

namespace hemo {

RecordKeeper::RecordKeeper(QString path) : path_(std::move(path)), thread_([this] { keep(); }) {}

RecordKeeper::~RecordKeeper()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    work_ready_.notify_all();
    thread_.join();
}

void RecordKeeper::run(const std::function<void(StudyRecord &)> &work)
{
    // The promise travels with the job, so it outlives the moment the waiting thread wakes; an
    // exception of the work comes back to the request's thread.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    {
        const std::lock_guard lock(mutex_);
        // Capturing `work` by reference holds because run waits on `finished` below, so the
        // caller's function outlives the job.
        jobs_.push_back([&work, done](StudyRecord &record) {
            try {
                work(record);
                done->set_value();
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        });
    }
    work_ready_.notify_one();
    finished.get();
}

void RecordKeeper::keep()
{
    std::unique_ptr<StudyRecord> record;
    for (;;) {
        std::function<void(StudyRecord &)> job;
        {
            std::unique_lock lock(mutex_);
            work_ready_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (!record || !record->ready())
            record = std::make_unique<StudyRecord>(path_);
        job(*record);
    }
}

}  // namespace hemo
