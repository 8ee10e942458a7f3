#pragma once
// Hands work from a worker thread to the application's thread, dropped if the receiver has gone
// meanwhile: the worker jobs of the windows report through it.

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace hemo {

// Runs `call` on the application's thread if `receiver` still exists then. The application
// object outlives every window, so it carries the call.
template <typename Call>
void post_to(const QPointer<QObject> &receiver, Call call)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver, call = std::move(call)]() mutable {
            if (receiver)
                call();
        },
        Qt::QueuedConnection);
}

}  // namespace hemo
