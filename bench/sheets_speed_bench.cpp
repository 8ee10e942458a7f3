// hemo-sheets as a whole process against a reportlab worksheet generator, in the same run and
// interleaved round by round, so both see the same machine load. Prints, per case, the median
// wall time, CPU time (user + system), peak resident memory and file size.
//
// The words: the first 1,000 distinct characters of the shipped word list, one per row (50
// sheets); 5,000 words repeat them five times. Pass a number to change the rounds (default 5).
// With HEMO_SHEETS_BEFORE set to another build's hemo-sheets, that one runs in the same rounds
// too (as it is, with its own default output), for before/after figures.
//
// `sheets_speed_bench ROUNDS kinds` measures the sheet kinds instead: 1,000 words of each kind,
// vector and raster, each against 描红 in the same round.
//
// `sheets_speed_bench ROUNDS table` gives the figures of the vector pages' table in the README:
// 1,000 one-character rows against the reportlab generator, 10,000 two-character words with
// pinyin against the same with --no-pinyin, and 1,000 characters of 笔顺 sheets; `table-large`
// adds 100,000 words. With HEMO_SHEETS_BEFORE set, the other build runs each case too.

#include "support/text/codec.h"

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct RunFigures {
    double wall_s = 0, cpu_s = 0, peak_mb = 0, file_kb = 0;
};

struct Case {
    std::string name;
    std::vector<std::string> command;
    QString output;
    int pages = 0;
};

// Runs a program to its end; its own CPU time and peak memory come from wait4.
RunFigures run_process(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &part : command)
        argv.push_back(const_cast<char *>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    RunFigures figures;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    figures.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpu_s = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figures.peak_mb = double(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s failed\n", argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    return figures;
}

// The first 1,000 distinct characters of the word list, in its order.
QStringList thousand_characters()
{
    QFile file(QStringLiteral(HEMO_BIN_DIR "/data/字词表.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList characters;
    QSet<QString> seen;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('|');
        if (fields.size() < 6)
            continue;
        for (const QChar character : hemo::codec::gbk_to_qstring(fields[5].toStdString()))
            if (characters.size() < 1000 && !seen.contains(character)) {
                seen.insert(character);
                characters << QString(character);
            }
    }
    return characters;
}

// The distinct two-character words of the word list, in its order.
QStringList two_character_words()
{
    QFile file(QStringLiteral(HEMO_BIN_DIR "/data/字词表.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    QSet<QString> seen;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('|');
        const QString word = fields.size() < 6 ? QString() : hemo::codec::gbk_to_qstring(fields[5].toStdString()).trimmed();
        if (word.size() == 2 && !seen.contains(word)) {
            seen.insert(word);
            words << word;
        }
    }
    return words;
}

// `count` words taken from `words` in turn.
QStringList repeated(const QStringList &words, int count)
{
    QStringList result;
    for (int i = 0; i < count && !words.isEmpty(); ++i)
        result << words[i % words.size()];
    return result;
}

// The pages of a PDF file, from its page objects.
int pdf_pages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

QString write_words(const QTemporaryDir &dir, const QString &name, const QStringList &words)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write((words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.fileName();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<Case> make_cases(const QTemporaryDir &dir)
{
    const QStringList thousand = thousand_characters();
    QStringList five_thousand;
    for (int i = 0; i < 5; ++i)
        five_thousand << thousand;
    const std::string w1000 = write_words(dir, QStringLiteral("w1000.txt"), thousand).toStdString();
    const std::string w5000 = write_words(dir, QStringLiteral("w5000.txt"), five_thousand).toStdString();
    const std::string sheets = HEMO_BIN_DIR "/hemo-sheets";
    auto out = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    std::vector<Case> cases = {
        {"hemo-sheets vector 1000", {sheets, "--words-file", w1000, "--pdf", out("v1000.pdf").toStdString()}, out("v1000.pdf"), 50},
        {"reportlab 1000", {"/usr/bin/python3", HEMO_BENCH_DIR "/reportlab_sheets.py", w1000, out("rl1000.pdf").toStdString()}, out("rl1000.pdf"), 50},
        {"hemo-sheets vector 5000", {sheets, "--words-file", w5000, "--pdf", out("v5000.pdf").toStdString()}, out("v5000.pdf"), 250},
        {"hemo-sheets raster 1000", {sheets, "--raster", "--words-file", w1000, "--pdf", out("r1000.pdf").toStdString()}, out("r1000.pdf"), 50},
        {"hemo-sheets raster 5000", {sheets, "--raster", "--words-file", w5000, "--pdf", out("r5000.pdf").toStdString()}, out("r5000.pdf"), 250},
        {"hemo-sheets vector 1 word", {sheets, "--words", "春", "--pdf", out("one.pdf").toStdString()}, out("one.pdf"), 1},
    };
    if (const char *before = std::getenv("HEMO_SHEETS_BEFORE")) {
        cases.push_back({"before 1000", {before, "--words-file", w1000, "--pdf", out("b1000.pdf").toStdString()}, out("b1000.pdf"), 50});
        cases.push_back({"before 5000", {before, "--words-file", w5000, "--pdf", out("b5000.pdf").toStdString()}, out("b5000.pdf"), 250});
        cases.push_back({"before 1 word", {before, "--words", "春", "--pdf", out("b1.pdf").toStdString()}, out("b1.pdf"), 1});
    }
    return cases;
}

// The vector pages' table: each case of this build, the peer, and the other build when given.
std::vector<Case> make_table_cases(const QTemporaryDir &dir, bool large)
{
    const std::string w1000 = write_words(dir, QStringLiteral("w1000.txt"), thousand_characters()).toStdString();
    const QStringList pairs = two_character_words();
    const std::string w10k = write_words(dir, QStringLiteral("w10k.txt"), repeated(pairs, 10000)).toStdString();
    const std::string w100k = write_words(dir, QStringLiteral("w100k.txt"), repeated(pairs, 100000)).toStdString();
    auto out = [&](const std::string &name) {
        return dir.filePath(QString::fromStdString(name).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".pdf"));
    };
    std::vector<Case> cases;
    const auto add = [&](const std::string &name, const std::string &program, std::vector<std::string> arguments) {
        const QString output = out(name);
        std::vector<std::string> command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("--pdf");
        command.push_back(output.toStdString());
        cases.push_back({name, command, output, 0});
    };
    std::vector<std::pair<std::string, std::string>> builds{{"now", HEMO_BIN_DIR "/hemo-sheets"}};
    if (const char *before = std::getenv("HEMO_SHEETS_BEFORE"))
        builds.emplace_back("before", before);
    for (const auto &[build, program] : builds) {
        add(build + " 1000-rows", program, {"--words-file", w1000});
        add(build + " 10000-words", program, {"--words-file", w10k});
        add(build + " 10000-no-pinyin", program, {"--words-file", w10k, "--no-pinyin"});
        add(build + " strokes-1000", program, {"--words-file", w1000, "--kind", "strokes"});
        if (large)
            add(build + " 100000-words", program, {"--words-file", w100k});
    }
    const QString peer = dir.filePath(QStringLiteral("reportlab.pdf"));
    cases.push_back({"reportlab 1000-rows", {"/usr/bin/python3", HEMO_BENCH_DIR "/reportlab_sheets.py", w1000, peer.toStdString()}, peer, 0});
    return cases;
}

// Paired per round: the median of `a`'s wall time over `b`'s.
double paired_ratio(std::map<std::string, std::vector<RunFigures>> &runs, const std::string &a, const std::string &b)
{
    std::vector<double> ratio;
    for (size_t round = 0; round < runs[a].size() && round < runs[b].size(); ++round)
        ratio.push_back(runs[a][round].wall_s / runs[b][round].wall_s);
    return ratio.empty() ? 0 : median(ratio);
}

void print_table_ratios(std::map<std::string, std::vector<RunFigures>> &runs)
{
    std::printf("\nwall time ratios, paired per round (median):\n");
    for (const std::string build : {"now", "before"}) {
        if (runs.count(build + " 1000-rows") == 0)
            continue;
        std::printf("  %-7s 1000 rows / reportlab          %.2f\n", build.c_str(),
                    paired_ratio(runs, build + " 1000-rows", "reportlab 1000-rows"));
        std::printf("  %-7s 10000 words / --no-pinyin      %.2f\n", build.c_str(),
                    paired_ratio(runs, build + " 10000-words", build + " 10000-no-pinyin"));
    }
}

// Each kind as vector and raster pages; the quiz and the dictation paper have an answer key page.
std::vector<Case> make_kind_cases(const QTemporaryDir &dir)
{
    const std::string w1000 = write_words(dir, QStringLiteral("w1000.txt"), thousand_characters()).toStdString();
    const std::string sheets = HEMO_BIN_DIR "/hemo-sheets";
    struct Kind {
        const char *name;
        std::vector<std::string> options;
        int pages;
    };
    const std::vector<Kind> kinds = {{"trace", {"--kind", "trace"}, 50},
                                     {"trace hollow 3", {"--kind", "trace", "--hollow", "--tracing-copies", "3"}, 50},
                                     {"pinyin-quiz", {"--kind", "pinyin-quiz"}, 100},
                                     {"dictation", {"--kind", "dictation", "--count-cells"}, 100}};
    std::vector<Case> cases;
    for (const bool raster : {false, true})
        for (const Kind &kind : kinds) {
            const std::string name = std::string(raster ? "raster " : "vector ") + kind.name;
            const QString output = dir.filePath(QString::fromStdString(name).replace(QLatin1Char(' '), QLatin1Char('-')) +
                                                QStringLiteral(".pdf"));
            std::vector<std::string> command = {sheets, "--words-file", w1000, "--pdf", output.toStdString()};
            command.insert(command.end(), kind.options.begin(), kind.options.end());
            if (raster)
                command.push_back("--raster");
            cases.push_back({name, command, output, kind.pages});
        }
    return cases;
}

// Each kind's wall time over 描红's of the same form, paired per round.
void print_kind_ratios(const std::vector<Case> &cases, std::map<std::string, std::vector<RunFigures>> &runs, int rounds)
{
    std::printf("\nwall time against 描红 of the same form, 1000 words, paired per round (median):\n");
    for (const Case &c : cases) {
        const std::string base = c.name.substr(0, c.name.find(' ')) + " trace";
        if (c.name == base)
            continue;
        std::vector<double> ratio;
        for (int round = 0; round < rounds; ++round)
            ratio.push_back(runs[c.name][size_t(round)].wall_s / runs[base][size_t(round)].wall_s);
        std::printf("  %-26s %.2fx\n", c.name.c_str(), median(ratio));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string mode = argc > 2 ? argv[2] : "";
    const bool kinds = mode == "kinds", table = mode == "table" || mode == "table-large";
    QTemporaryDir dir;
    std::vector<Case> cases = kinds ? make_kind_cases(dir) : table ? make_table_cases(dir, mode == "table-large") : make_cases(dir);
    std::map<std::string, std::vector<RunFigures>> runs;
    for (int round = 0; round < rounds; ++round)
        for (const Case &c : cases)
            runs[c.name].push_back(run_process(c.command));

    for (Case &c : cases)
        if (c.pages == 0)
            c.pages = std::max(1, pdf_pages(c.output));
    std::printf("%-28s %9s %9s %10s %9s %12s %9s\n", "case (median of rounds)", "wall s", "CPU s", "peak MB", "file KB", "CPU ms/page", "KB/page");
    for (const Case &c : cases) {
        std::vector<double> wall, cpu, peak;
        for (const RunFigures &f : runs[c.name]) {
            wall.push_back(f.wall_s);
            cpu.push_back(f.cpu_s);
            peak.push_back(f.peak_mb);
        }
        const double kb = double(QFileInfo(c.output).size()) / 1024;
        std::printf("%-28s %9.3f %9.3f %10.1f %9.0f %12.1f %9.1f\n", c.name.c_str(), median(wall), median(cpu), median(peak),
                    kb, median(cpu) * 1000 / c.pages, kb / c.pages);
    }
    if (table) {
        print_table_ratios(runs);
        return 0;
    }
    if (kinds) {
        print_kind_ratios(cases, runs, rounds);
        return 0;
    }
    std::vector<double> ratio;
    for (int round = 0; round < rounds; ++round)
        ratio.push_back(runs["reportlab 1000"][size_t(round)].wall_s / runs["hemo-sheets vector 1000"][size_t(round)].wall_s);
    std::printf("\nreportlab / hemo-sheets vector, 1000 words, wall, paired per round: median %.2fx\n", median(ratio));
    std::printf("vector file per page over 50 pages: %.1f KB\n",
                double(QFileInfo(cases[0].output).size()) / 1024 / cases[0].pages);
    return 0;
}
