#include "app/meaning_composer.h"

#include "meaning/meaning_page.h"

#include <QCoreApplication>
#include <QPointer>

#include <future>

namespace hemo {
namespace {

// Runs `call` on the application's thread if `receiver` still exists then.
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

}  // namespace

MeaningComposer::~MeaningComposer()
{
    stop_.store(true);  // also the cancel flag of every request under way
    if (worker_.joinable())
        worker_.join();
}

void MeaningComposer::start(std::vector<std::string> words, MeaningOptions options, QObject *receiver,
                            std::function<void(int, int)> progress, std::function<void(ComposedMeaningPage)> done)
{
    running_ = true;
    worker_ = std::thread([this, words = std::move(words), options = std::move(options),
                           receiver = QPointer<QObject>(receiver), progress = std::move(progress),
                           done = std::move(done)]() mutable {
        const auto report = [&](int finished, int total) {
            post_to(receiver, [progress, finished, total] { progress(finished, total); });
        };
        // The page's canvas is made while the lookups wait for the network.
        std::future<QImage> canvas = std::async(std::launch::async, meaning_page_canvas);
        const std::vector<MeaningAnswer> answers = look_up_meanings(words, options, &stop_, report);
        if (stop_.load())
            return;
        ComposedMeaningPage page;
        page.texts = meaning_texts(answers);
        page.picture = compose_meaning_page(canvas.get(), page.texts.meanings_left, page.texts.meanings_right);
        // The receiver owns this composer, so while it exists the composer does too.
        post_to(receiver, [this, done = std::move(done), page = std::move(page)]() mutable {
            worker_.join();  // it has handed over its page and is ending
            running_ = false;
            done(std::move(page));
        });
    });
}

}  // namespace hemo
