#pragma once
// The server's workers: a fixed number of threads and a bounded queue of connections waiting
// for one. When the queue is full the accepting thread waits, and further clients wait in the
// system's listen queue, so a crowd of clients cannot make the server grow without end.

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hemo {

class BoundedPool : public httplib::TaskQueue {
public:
    BoundedPool(size_t threads, size_t queue_limit);
    ~BoundedPool() override;

    void enqueue(std::function<void()> job) override;
    // Runs the jobs already queued, then ends the threads.
    void shutdown() override;

private:
    void work();

    size_t queue_limit_;
    std::mutex mutex_;
    std::condition_variable job_ready_;
    std::condition_variable room_ready_;
    std::deque<std::function<void()>> jobs_;
    bool shutting_down_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace hemo
