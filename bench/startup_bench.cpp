// Start-up of the desktop program `hemo`: the time from starting the process to the main window's
// first paint, as whole processes, on the offscreen platform and on an X server (Xvfb, when
// installed). "Cold" is a first start with empty user folders (no font cache, no state, nothing
// remembered); "warm" starts again with the folders the earlier starts left. The system's own
// file cache is not emptied (that needs root and slows every other program on the machine).
//
// Usage: startup_bench [ROUNDS]; with HEMO_BEFORE set to another build's `hemo`, that one runs in
// the same rounds too, paired with this build's, for before/after figures.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The environment of one start: this one with its own user folders and the platform set.
std::vector<std::string> environment_for(const QString &home, const std::string &platform, const std::string &display)
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name.rfind("XDG_", 0) != 0 && name != "HOME" && name != "QT_QPA_PLATFORM" && name != "DISPLAY")
            result.push_back(text);
    }
    const std::string h = home.toStdString();
    for (const char *sub : {"config", "data", "cache", "state"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    result.push_back("HOME=" + h);
    result.push_back("XDG_CONFIG_HOME=" + h + "/config");
    result.push_back("XDG_DATA_HOME=" + h + "/data");
    result.push_back("XDG_CACHE_HOME=" + h + "/cache");
    result.push_back("XDG_STATE_HOME=" + h + "/state");
    result.push_back("QT_QPA_PLATFORM=" + platform);
    result.push_back("HEMO_EXIT_AFTER_FIRST_PAINT=1");
    if (!display.empty())
        result.push_back("DISPLAY=" + display);
    return result;
}

struct Start {
    double wall_ms = -1;  // to the "shown" line; -1 when it never came
    double cpu_ms = 0;    // the whole process's, which ends right after the line
};

Start time_to_shown(const std::string &program, const std::vector<std::string> &environment)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv{const_cast<char *>(program.c_str()), nullptr};
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Start figures;
    std::string seen;
    char buffer[256];
    ssize_t got = 0;
    while (started && (got = read(out[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, size_t(got));
        if (seen.find("shown\n") != std::string::npos) {
            figures.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    close(out[0]);
    rusage usage{};
    if (started)
        wait4(pid, nullptr, 0, &usage);
    figures.cpu_ms = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    return figures;
}

// An X server of its own for the run, on a display number nobody uses; stopped at the end.
class XServer {
public:
    XServer()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/Xvfb")))
            return;
        for (int number = 90; number < 130 && display_.empty(); ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const std::string name = QStringLiteral(":%1").arg(number).toStdString();
            std::vector<const char *> argv{"/usr/bin/Xvfb", name.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp", nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char **>(argv.data()), environ);
            posix_spawn_file_actions_destroy(&actions);
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            for (int wait = 0; wait < 100 && !QFileInfo::exists(socket); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (QFileInfo::exists(socket))
                display_ = name;
        }
    }
    ~XServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string &display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

struct Program {
    std::string name, path;
};

// Cold and warm figures of each program on one platform, the programs taking turns in each round.
void measure(const std::vector<Program> &programs, const std::string &platform, const std::string &display, int rounds)
{
    std::map<std::string, std::vector<double>> cold, warm, cold_cpu, warm_cpu;
    std::map<std::string, std::unique_ptr<QTemporaryDir>> kept;
    for (const Program &p : programs) {
        kept[p.name] = std::make_unique<QTemporaryDir>();
        time_to_shown(p.path, environment_for(kept[p.name]->path(), platform, display));  // fills the folders
    }
    for (int round = 0; round < rounds; ++round)
        for (const Program &p : programs) {
            QTemporaryDir fresh;
            const Start c = time_to_shown(p.path, environment_for(fresh.path(), platform, display));
            const Start w = time_to_shown(p.path, environment_for(kept[p.name]->path(), platform, display));
            cold[p.name].push_back(c.wall_ms);
            cold_cpu[p.name].push_back(c.cpu_ms);
            warm[p.name].push_back(w.wall_ms);
            warm_cpu[p.name].push_back(w.cpu_ms);
        }
    for (const Program &p : programs)
        std::printf("  %-9s %-7s cold %5.0f ms (CPU %4.0f)   warm %5.0f ms (CPU %4.0f)\n", platform.c_str(), p.name.c_str(),
                    median(cold[p.name]), median(cold_cpu[p.name]), median(warm[p.name]), median(warm_cpu[p.name]));
}

}  // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<Program> programs{{"hemo", HEMO_BIN_DIR "/hemo"}};
    if (const char *before = std::getenv("HEMO_BEFORE"))
        programs.push_back({"before", before});
    std::printf("hemo start-up to the main window's first paint, median of %d rounds (wall; CPU of the process):\n", rounds);
    measure(programs, "offscreen", "", rounds);
    XServer x;
    if (x.display().empty())
        std::printf("  xcb      (no Xvfb: not measured)\n");
    else
        measure(programs, "xcb", x.display(), rounds);
    return 0;
}
