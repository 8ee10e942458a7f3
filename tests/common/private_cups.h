#pragma once
// A CUPS scheduler of the test's own: cupsd with its configuration, spool, logs and printed
// output in a temporary folder, listening only on a Unix socket there, and CUPS_SERVER pointing
// this process and its children at it. Its queues are cups-pdf queues, printers that write each
// job as a PDF file into the folder: a real printer as far as a program can tell.
//
// cupsd and the cups-pdf backend must run as root (as in CI); elsewhere the fixture does not
// start and says why, for the test to skip with. A system cupsd, running or not, is left alone.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace hemo::test {

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();  // stops cupsd by its process id and removes what it wrote outside its folder
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Why the scheduler cannot run here (not root, a program missing); empty when it can.
    static QString unavailable();

    // Starts cupsd; an empty text when it runs, else what went wrong.
    QString start();

    // How the print system turns a job into the PostScript cups-pdf takes.
    enum class PostScriptBy {
        pdftocairo,   // keeps the fonts' text, so the printed PDF's words can be read back
        ghostscript,  // CUPS's default (ps2write): text becomes Type 3 glyphs without it
    };

    // Adds an enabled cups-pdf queue with a name unique to this run, A4 paper; returns its name.
    // `make_default` makes it the default queue.
    QString add_pdf_queue(bool make_default = false, PostScriptBy by = PostScriptBy::pdftocairo);

    // Waits (up to two minutes, a bound for a hung job, not a speed) until no job is pending
    // and `jobs` jobs have ended; false when they do not.
    bool wait_for_jobs(int jobs);

    // The PDFs the queue has printed, oldest first.
    QStringList printed_pdfs(const QString &queue) const;
    // The job's size as the scheduler received it, in bytes (a kilobyte's resolution).
    std::optional<qint64> job_size(int job) const;

    // The scheduler's log, for a failure message.
    QString log_tail() const;
    QString socket() const { return folder_.filePath(QStringLiteral("cups.sock")); }

private:
    QString path(const QString &name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    QProcess cupsd_;
    std::optional<QByteArray> saved_server_;
    QStringList queues_;
    int jobs_seen_ = 0;
};

// Runs a CUPS client program against the scheduler CUPS_SERVER names; its output, or nothing when it failed.
std::optional<QString> cups_tool(const QString &program, const QStringList &arguments, QString *errors = nullptr);

}  // namespace hemo::test
