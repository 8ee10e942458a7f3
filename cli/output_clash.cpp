/*
 * Finds an output of the run whose path names the same file as an input or as another output,
 * before anything is written. output_input_clash pairs each output with every input and with the
 * outputs after it, so each pair of outputs is compared once, and the first match gives the
 * message.
 */
#include "cli/output_clash.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace hemo {
namespace {

// An option's name, used in the message, paired with its path.
struct NamedPath {
    QString option;
    QString path;
};

}  // namespace

bool same_file(const QString &a, const QString &b)
{
    // An empty path means the option was not given, so it clashes with nothing.
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code error;
    // equivalent() compares device and inode, and fails (false) when either does not exist.
    const bool same = std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                                  QFile::encodeName(b).toStdString(), error);
    // Any error from the comparison counts as not the same file.
    return same && !error;
}

QString output_input_clash(const SheetsOptions &options, const QString &record_path)
{
    const std::vector<NamedPath> outputs = {{QStringLiteral("--pdf"), options.pdf_path},
                                            {QStringLiteral("--dictation-audio"), options.dictation_audio},
                                            {QStringLiteral("--export-results"), options.export_results}};
    const std::vector<NamedPath> inputs = {{QStringLiteral("--words-file"), options.words_file},
                                           {QStringLiteral("--record-results"), options.record_results},
                                           {QStringLiteral("学习记录"), record_path}};
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::vector<NamedPath> others = inputs;
        // Only the later outputs are added: --pdf is checked against --dictation-audio and
        // --export-results, and --dictation-audio only against --export-results.
        others.insert(others.end(), outputs.begin() + std::ptrdiff_t(i) + 1, outputs.end());
        for (const NamedPath &other : others)
            if (same_file(outputs[i].path, other.path))
                return QStringLiteral("%1 %2 与 %3 是同一个文件，写入会毁掉它；请换一个输出文件。")
                    .arg(outputs[i].option, QDir::toNativeSeparators(outputs[i].path), other.option);
    }
    return {};
}

}  // namespace hemo
