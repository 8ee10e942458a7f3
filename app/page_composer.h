#pragma once
// Composes page 1 on a worker thread of its own and hands the finished page to the window's
// thread. The worker touches nothing but its own image; the page travels by a queued call and
// is dropped if the receiver has gone meanwhile. Destroying the composer stops the worker
// before its next word and waits for it, so no thread outlives its window.

#include "copybook/copybook_page.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace hemo {

class PageComposer {
public:
    PageComposer() = default;
    PageComposer(const PageComposer &) = delete;
    PageComposer &operator=(const PageComposer &) = delete;
    ~PageComposer();

    // Starts composing (once per composer); `done` runs on the application's thread with the complete page, unless
    // `receiver`, which owns this composer, is destroyed or the composition stopped first.
    void start(CopybookInput input, QObject *receiver, std::function<void(ComposedPage)> done);
    bool running() const { return running_; }

private:
    void finish();

    bool running_ = false;
    std::atomic<bool> stop_ = false;
    std::thread worker_;
};

}  // namespace hemo
