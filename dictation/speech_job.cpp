#include "dictation/speech_job.h"

#include <QCoreApplication>
#include <QPointer>

namespace hemo {

SpeechJob::~SpeechJob()
{
    cancel();
    join();
}

void SpeechJob::start(std::shared_ptr<const SpeechEngine> engine, std::string text, std::optional<int> speed_choice,
                      QObject *receiver, std::function<void(SpeechResult)> done)
{
    cancel();
    join();
    running_ = true;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = std::thread([this, engine = std::move(engine), text = std::move(text), speed_choice,
                           cancel = cancel_, receiver = QPointer<QObject>(receiver), done = std::move(done)]() mutable {
        SpeechResult result = engine->speak(text, speed_choice, cancel.get());
        // The application object outlives every window; `receiver` and the flag are tested on
        // its thread. The receiver owns this job, so while it exists the job does too.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, cancel, receiver, done = std::move(done), result = std::move(result)]() mutable {
                if (!receiver || cancel->load())
                    return;
                join();
                running_ = false;
                done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void SpeechJob::cancel()
{
    if (cancel_)
        cancel_->store(true);
    running_ = false;
}

void SpeechJob::join()
{
    if (worker_.joinable())
        worker_.join();
}

}  // namespace hemo
