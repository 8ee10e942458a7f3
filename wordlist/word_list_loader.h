#pragma once
// Fills the word list from its file without holding up the window: a worker thread reads and
// splits the file and hands finished rows to the window's thread, which shows them in slices
// short enough to keep the window responsive even for a list of 100,000 lines.

#include "wordlist/word_list_model.h"

#include <QObject>
#include <QString>

#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace hemo {

class WordListLoader : public QObject {
    Q_OBJECT
public:
    explicit WordListLoader(WordListModel *model, QObject *parent = nullptr);
    ~WordListLoader() override;  // stops the worker and waits for it

    // What a load leaves when the file holds a bad line: the rows before it, as the program's
    // own list always did, or the rows shown before the load, for a file the user picked.
    enum class Keep { rows_before_bad_line, earlier_rows };

    // With earlier_rows, the rows shown are replaced only once the whole file has proved good.
    void start(const QString &path, Keep keep = Keep::rows_before_bad_line);
    // Asks the worker to stop, waits for it and drops the rows it had not handed over yet.
    // No signal follows.
    void stop();
    // From start() until finished() has been emitted or stop() was called.
    bool is_running() const { return running_; }

signals:
    // A line without exactly six fields stopped the load, `fault` says which and why
    // ("第 3 行：应有 6 个字段，实有 2 个"); a file that cannot be read or is no text ends the
    // same way. What stays shown depends on the Keep the load started with.
    void bad_line_found(const QString &fault);
    // Every row the file gave is shown (also after bad_line_found()).
    void finished();

private:
    enum class End { none, complete, bad_line };

    void read_file(std::stop_token stop, const QString &path, Keep keep);  // on the worker thread
    void hand_over(std::vector<WordListRow> rows, End end);                 // on the worker thread
    void hand_over_all(std::vector<std::vector<WordListRow>> batches);      // on the worker thread
    void fail(QString fault, std::vector<WordListRow> rows = {});           // on the worker thread
    void schedule_show();
    void show_pending();                                         // on the window's thread
    void finish(End end);

    WordListModel *model_;
    bool running_ = false;
    bool clear_before_rows_ = false;  // the earlier rows go when the first new ones come

    std::mutex mutex_;  // guards the members up to the thread
    std::deque<std::vector<WordListRow>> pending_;
    End end_ = End::none;
    QString fault_;
    bool show_scheduled_ = false;

    std::jthread thread_;
};

}  // namespace hemo
