#include "wordlist/word_list_loader.h"

#include "wordlist/word_list_file.h"
#include "support/text/codec.h"

#include <QElapsedTimer>
#include <QPointer>

#include <utility>

namespace hemo {
namespace {

// Rows per hand-over: large enough that a batch costs little, small enough that one batch
// never takes a noticeable slice of the window's time.
constexpr size_t batch_rows = 500;
// How long the window's thread spends showing rows before it lets input and painting run.
constexpr qint64 show_slice_ms = 8;

WordListRow to_row(const WordListFields &fields)
{
    WordListRow row;
    for (size_t i = 0; i < fields.size(); ++i)
        row[i] = codec::gbk_to_qstring(fields[i]);
    return row;
}

}  // namespace

WordListLoader::WordListLoader(WordListModel *model, QObject *parent) : QObject(parent), model_(model) {}

WordListLoader::~WordListLoader()
{
    stop();
}

void WordListLoader::start(const QString &path, Keep keep)
{
    stop();
    running_ = true;
    end_ = End::none;
    fault_.clear();
    clear_before_rows_ = keep == Keep::earlier_rows;
    thread_ = std::jthread([this, path, keep](std::stop_token stop) { read_file(stop, path, keep); });
}

void WordListLoader::stop()
{
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    pending_.clear();
    end_ = End::none;
    show_scheduled_ = false;  // a call still queued is harmless: it finds nothing or shows early
    running_ = false;
    clear_before_rows_ = false;
}

void WordListLoader::read_file(std::stop_token stop, const QString &path, Keep keep)
{
    const WordListContent content = read_word_list_content(path);
    if (!content.fault.isEmpty())
        return fail(content.fault);
    // The rows wait here until the whole file has proved good when the earlier ones are kept.
    std::vector<std::vector<WordListRow>> held;
    std::vector<WordListRow> batch;
    size_t number = 0;
    for (const std::string_view line : split_word_list_lines(content.gbk)) {
        if (stop.stop_requested())
            return;
        ++number;
        const auto fields = split_word_list_fields(line);
        if (!fields) {
            if (keep == Keep::earlier_rows)
                batch.clear();
            return fail(word_list_line_fault(number, line, content.gbk), std::move(batch));
        }
        batch.push_back(to_row(*fields));
        if (batch.size() < batch_rows)
            continue;
        if (keep == Keep::earlier_rows)
            held.push_back(std::exchange(batch, {}));
        else
            hand_over(std::exchange(batch, {}), End::none);
    }
    held.push_back(std::move(batch));
    hand_over_all(std::move(held));
}

void WordListLoader::fail(QString fault, std::vector<WordListRow> rows)
{
    {
        std::lock_guard lock(mutex_);
        fault_ = std::move(fault);
    }
    hand_over(std::move(rows), End::bad_line);
}

void WordListLoader::hand_over_all(std::vector<std::vector<WordListRow>> batches)
{
    std::lock_guard lock(mutex_);
    for (auto &rows : batches)
        if (!rows.empty())
            pending_.push_back(std::move(rows));
    end_ = End::complete;
    if (!show_scheduled_)
        schedule_show();
}

void WordListLoader::hand_over(std::vector<WordListRow> rows, End end)
{
    std::lock_guard lock(mutex_);
    if (!rows.empty())
        pending_.push_back(std::move(rows));
    end_ = end;
    // One wake-up at a time: the window's thread takes everything that piled up meanwhile.
    if (!show_scheduled_)
        schedule_show();
}

void WordListLoader::schedule_show()
{
    show_scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [guard = QPointer<WordListLoader>(this)] {
            if (guard)
                guard->show_pending();
        },
        Qt::QueuedConnection);
}

void WordListLoader::show_pending()
{
    if (!running_)
        return;  // stopped after this call was queued
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::vector<WordListRow> rows;
        End end;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty() || slice.elapsed() >= show_slice_ms) {
                show_scheduled_ = !pending_.empty();
                if (show_scheduled_)
                    schedule_show();  // the rest after the window has had its turn
                end = pending_.empty() ? end_ : End::none;
            } else {
                rows = std::move(pending_.front());
                pending_.pop_front();
                end = End::none;
            }
        }
        if (rows.empty()) {
            if (end != End::none)
                finish(end);
            return;
        }
        if (std::exchange(clear_before_rows_, false))
            model_->clear();
        model_->append_rows(std::move(rows));
    }
}

void WordListLoader::finish(End end)
{
    if (thread_.joinable())
        thread_.join();  // the worker has handed over its last rows and is returning
    running_ = false;
    // A good file without rows cannot be (an empty one is a bad line), but it would empty the list.
    if (std::exchange(clear_before_rows_, false) && end == End::complete)
        model_->clear();
    if (end == End::bad_line)
        Q_EMIT bad_line_found(fault_);
    Q_EMIT finished();
}

}  // namespace hemo
