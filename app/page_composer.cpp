#include "app/page_composer.h"

#include "copybook/stroke_order_page.h"

#include <QCoreApplication>
#include <QPointer>

namespace hemo {
namespace {

// The preview shows one page of a sheet; a 笔顺 sheet whose characters fill more rows than one
// page holds is shown, printed and exported with its first page, as the caption says.
ComposedPage first_stroke_order_page(const CopybookInput &input)
{
    return {compose_stroke_order_picture(input, 0), stroke_order_page_count(input) > 1, true};
}

}  // namespace

PageComposer::~PageComposer()
{
    stop_.store(true);
    if (worker_.joinable())
        worker_.join();
}

void PageComposer::start(CopybookInput input, QObject *receiver, std::function<void(ComposedPage)> done)
{
    running_ = true;
    worker_ = std::thread([this, input = std::move(input), receiver = QPointer<QObject>(receiver),
                           done = std::move(done)]() mutable {
        ComposedPage page = input.kind == SheetKind::strokes ? first_stroke_order_page(input)
                                                             : compose_copybook_page(input, &stop_);
        if (!page.complete)
            return;
        // The application object outlives every window; `receiver` is tested on its thread. The
        // receiver owns this composer, so while it exists the composer does too.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, receiver, done = std::move(done), page = std::move(page)]() mutable {
                if (!receiver)
                    return;
                finish();
                done(std::move(page));
            },
            Qt::QueuedConnection);
    });
}

void PageComposer::finish()
{
    worker_.join();  // it has handed over its page and is ending
    running_ = false;
}

}  // namespace hemo
