/*
 * Sets up and tears down a private cupsd. start() writes the scheduler's two configuration files
 * into the temporary folder, launches cupsd in the foreground, points CUPS_SERVER at its socket
 * and polls lpstat until cupsd answers. add_pdf_queue() needs a started scheduler: it writes a
 * cups-pdf settings file under /etc/cups and registers the queue through lpadmin. wait_for_jobs,
 * printed_pdfs and job_size then read results back from lpstat and from the folder. The destructor
 * stops cupsd, deletes the per-queue settings files and restores CUPS_SERVER.
 */
#include "common/private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace hemo::test {
namespace {

const QString cupsd_program = QStringLiteral("/usr/sbin/cupsd");
const QString pdf_backend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString pdf_printer_ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// cups-pdf reads its settings only from here, a file per queue named after the queue's device.
const QString pdf_backend_settings = QStringLiteral("/etc/cups");

// Filters run as user lp and must reach the spool and the queue's PPD. The test's own temporary
// folder sits in folders only their owner may enter, so then the shared one is used.
QString folder_lp_can_reach()
{
    // Walks from the temporary folder up to the root. Any folder on the way that others may not
    // enter (no execute bit for others), or that cannot be stat'ed, sends everything to /tmp;
    // reaching / with every step passable keeps QDir::tempPath().
    for (QString folder = QDir::tempPath(); ; folder = QFileInfo(folder).path()) {
        struct stat info {};
        if (stat(QFile::encodeName(folder).constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return QStringLiteral("/tmp");
        if (folder == QStringLiteral("/"))
            return QDir::tempPath();
    }
}

bool write_text(const QString &path, const QString &text)
{
    QFile file(path);
    // Succeeds only when every byte of the UTF-8 text was written; a short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A job is printed in its own time; the wait is a bound for a job that hangs, not a speed.
constexpr int job_bound_ms = 90000;

}  // namespace

// Standard error is handed back through `errors` even when the run fails, so a caller can report
// it. A crash counts as failure alongside a nonzero exit or a 30-second timeout.
std::optional<QString> cups_tool(const QString &program, const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(30000);
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// QTemporaryDir fills in the XXXXXX suffix to make the folder unique; its parent is chosen so that
// user lp can reach it.
PrivateCups::PrivateCups() : folder_(folder_lp_can_reach() + QStringLiteral("/hemo-cups-XXXXXX")) {}

PrivateCups::~PrivateCups()
{
    // processId() is 0 when cupsd never started, so nothing is signalled then. SIGTERM lets cupsd
    // shut down on its own; SIGKILL follows only after 20 seconds without an exit.
    if (const qint64 pid = cupsd_.processId(); pid > 0) {
        kill(pid_t(pid), SIGTERM);
        if (!cupsd_.waitForFinished(20000)) {
            kill(pid_t(pid), SIGKILL);
            cupsd_.waitForFinished(5000);
        }
    }
    // These settings files sit in the system folder, outside folder_, so removing the temporary
    // folder would not remove them.
    for (const QString &queue : queues_)
        QFile::remove(pdf_backend_settings + QStringLiteral("/cups-pdf-%1.conf").arg(queue));
    // Puts back the CUPS_SERVER value that start() saved, or removes the variable when no value
    // was saved.
    if (saved_server_)
        qputenv("CUPS_SERVER", *saved_server_);
    else
        qunsetenv("CUPS_SERVER");
}

QString PrivateCups::unavailable()
{
    // A static check, meant to run before a fixture is started, so a test can skip with the
    // returned reason; the first check that fails gives that reason.
    if (geteuid() != 0)
        return QStringLiteral("cupsd and the cups-pdf backend run as root only (CI runs this test as root)");
    for (const QString &needed : {cupsd_program, pdf_backend, pdf_printer_ppd, QStringLiteral("/usr/sbin/lpadmin"),
                                  QStringLiteral("/usr/bin/lpstat")})
        if (!QFileInfo::exists(needed))
            return needed + QStringLiteral(" is missing: tools/setup.sh installs cups and printer-driver-cups-pdf");
    return {};
}

QString PrivateCups::start()
{
    if (!folder_.isValid())
        return QStringLiteral("no temporary folder: ") + folder_.errorString();
    // Opens the folder to others, so filters running as lp can enter it.
    chmod(QFile::encodeName(folder_.path()).constData(), 0755);
    // The folders named in both configuration files and in the cups-pdf settings must exist before
    // cupsd or the backend uses them. mkpath makes "spool" along with "spool/tmp".
    for (const char *name : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "pdf-spool", "gs-tmp"})
        if (!QDir(folder_.path()).mkpath(QString::fromLatin1(name)))
            return QStringLiteral("cannot make ") + path(QString::fromLatin1(name));
    // Every path cupsd uses points inside folder_, so the system's own spool, cache and logs are
    // left untouched; filters run as user lp.
    const QString files = QStringLiteral(
                              "ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                              "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                              "PageLog %1/log/page_log\nSystemGroup root\nUser lp\nGroup lp\n")
                              .arg(folder_.path());
    // Only the socket: no network port, no printer sharing or discovery, so nothing meets a
    // system cupsd. Job files are kept, so a test can weigh what was sent.
    const QString settings = QStringLiteral(
                                 "LogLevel info\nListen %1\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                 "ErrorPolicy abort-job\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                 .arg(socket());
    if (!write_text(path(QStringLiteral("etc/cups-files.conf")), files) ||
        !write_text(path(QStringLiteral("etc/cupsd.conf")), settings))
        return QStringLiteral("cannot write the scheduler's settings");
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so QProcess holds the scheduler's own process id for the
    // destructor to signal.
    cupsd_.start(cupsd_program, {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("etc/cupsd.conf")),
                                 QStringLiteral("-s"), path(QStringLiteral("etc/cups-files.conf"))});
    // With merged channels, everything cupsd prints lands in one stream, which the failure message
    // below reads back with readAll().
    if (!cupsd_.waitForStarted(10000))
        return QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
    // The earlier CUPS_SERVER is saved before it is overwritten, for the destructor to restore.
    // From this point, lpstat, lpadmin and any child of this process talk to the private
    // scheduler.
    if (qEnvironmentVariableIsSet("CUPS_SERVER"))
        saved_server_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    const QDeadlineTimer deadline(30000);
    // `lpstat -r` exits with 0 either way; asking for the jobs fails until the scheduler answers.
    while (!cups_tool(QStringLiteral("lpstat"), {QStringLiteral("-o")})) {
        // Gives up after 30 seconds, or at once if cupsd has exited, and adds cupsd's output and
        // the end of its log to the reason.
        if (deadline.hasExpired() || cupsd_.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd does not answer: ") + QString::fromUtf8(cupsd_.readAll()) + log_tail();
        QThread::msleep(100);
    }
    return {};
}

QString PrivateCups::add_pdf_queue(bool make_default, PostScriptBy by)
{
    // The process id keeps queue names apart between test processes, and the count of queues added
    // so far keeps them apart within one fixture: the second queue of process 4242 is
    // hemo-test-4242-2.
    const QString name = QStringLiteral("hemo-test-%1-%2").arg(getpid()).arg(queues_.size() + 1);
    const QString out = path(QStringLiteral("out/") + name);
    QDir().mkpath(out);
    // The name is recorded before any step can fail, so the destructor removes the queue's
    // settings file even when setup stops part-way.
    queues_ << name;
    // Printed files and anonymous jobs go to this queue's own folder under out/, so printed_pdfs
    // sees one queue at a time. Spool, Ghostscript temporary files and log stay in folder_.
    const QString backend_settings = QStringLiteral(
                                         "Out %1\nAnonDirName %1\nSpool %2/pdf-spool\nGSTmp %2/gs-tmp\n"
                                         "Log %2/log\nLogType 3\nGrp lp\n")
                                         .arg(out, folder_.path());
    // cups-pdf finds this file by the name after "cups-pdf:/" in the device URI given to lpadmin
    // below, so the file name and the URI must carry the same queue name.
    if (!write_text(pdf_backend_settings + QStringLiteral("/cups-pdf-%1.conf").arg(name), backend_settings))
        return {};
    QStringList arguments = {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"), pdf_printer_ppd,
                             QStringLiteral("-o"), QStringLiteral("PageSize=A4")};
    // Only the pdftocairo choice adds an option; the ghostscript choice keeps CUPS's default
    // renderer.
    if (by == PostScriptBy::pdftocairo)
        arguments << QStringLiteral("-o") << QStringLiteral("pdftops-renderer-default=pdftocairo");
    // Any failing step returns an empty name.
    if (!cups_tool(QStringLiteral("lpadmin"), arguments))
        return {};
    if (make_default && !cups_tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}))
        return {};
    return name;
}

bool PrivateCups::wait_for_jobs(int jobs)
{
    const QDeadlineTimer deadline(job_bound_ms);
    for (;;) {
        const std::optional<QString> pending = cups_tool(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        const std::optional<QString> ended =
            cups_tool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")});
        // Both lpstat runs must succeed. The wait is over when nothing is pending and the
        // completed list, one line per job, has at least `jobs` lines. Job history is kept, so
        // jobs finished earlier count too: after two printed jobs and a third sent, the caller
        // waits for 3.
        if (pending && ended && pending->trimmed().isEmpty() &&
            ended->split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= jobs)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
}

QStringList PrivateCups::printed_pdfs(const QString &queue) const
{
    const QDir out(path(QStringLiteral("out/") + queue));
    std::map<int, QString> by_job;
    // Files are keyed by the job number in their name, so job_10 comes after job_9, which plain
    // name order would not give; files without the job_N.pdf ending are skipped.
    static const QRegularExpression job_number(QStringLiteral("job_(\\d+)\\.pdf$"));
    for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        if (const auto match = job_number.match(name); match.hasMatch())
            by_job[match.captured(1).toInt()] = out.filePath(name);
    QStringList pdfs;
    for (const auto &[job, pdf] : by_job)
        pdfs << pdf;
    return pdfs;
}

std::optional<qint64> PrivateCups::job_size(int job) const
{
    // The spool keeps a job's first document as "d", the job number padded to five digits, then
    // "-001": job 7 gives spool/d00007-001. The settings keep job files after printing, so the
    // file is still there.
    const QFileInfo document(path(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0'))));
    if (!document.exists())
        return std::nullopt;
    return document.size();
}

QString PrivateCups::log_tail() const
{
    QFile log(path(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = log.readAll();
    // Only the last 4000 bytes are kept, so a failure message stays short.
    return QStringLiteral("\n--- cupsd log ---\n") + QString::fromUtf8(all.right(4000));
}

}  // namespace hemo::test
