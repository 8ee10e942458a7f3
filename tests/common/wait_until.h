#pragma once
// Lets the event loop run until a condition holds, for tests of windows whose work finishes
// later on a worker thread or a timer.

#include <functional>

namespace hemo::test {

// Processes events until `done` is true or 20 seconds pass; returns `done()`.
bool wait_until(const std::function<bool()> &done);

}  // namespace hemo::test
