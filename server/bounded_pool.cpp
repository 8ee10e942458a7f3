#include "server/bounded_pool.h"

namespace hemo {

BoundedPool::BoundedPool(size_t threads, size_t queue_limit) : queue_limit_(std::max<size_t>(queue_limit, 1))
{
    for (size_t i = 0; i < std::max<size_t>(threads, 1); ++i)
        threads_.emplace_back([this] { work(); });
}

BoundedPool::~BoundedPool()
{
    shutdown();
}

void BoundedPool::enqueue(std::function<void()> job)
{
    std::unique_lock lock(mutex_);
    room_ready_.wait(lock, [&] { return shutting_down_ || jobs_.size() < queue_limit_; });
    // A job that comes after the shutdown still runs: it owns a connection that must be closed.
    jobs_.push_back(std::move(job));
    job_ready_.notify_one();
}

void BoundedPool::shutdown()
{
    {
        const std::lock_guard lock(mutex_);
        shutting_down_ = true;
    }
    job_ready_.notify_all();
    room_ready_.notify_all();
    for (std::thread &thread : threads_)
        if (thread.joinable())
            thread.join();
    // Jobs queued after the threads ended run here.
    for (std::function<void()> &job : jobs_)
        job();
    jobs_.clear();
}

void BoundedPool::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            job_ready_.wait(lock, [&] { return shutting_down_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        room_ready_.notify_one();
        job();
    }
}

}  // namespace hemo
