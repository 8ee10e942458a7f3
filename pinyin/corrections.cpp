/*
 * Finds the user's correction file in the settings folders and reads it into a PhraseTable,
 * converting its bytes to GBK first and reporting each malformed line on the errors stream.
 */
#include "pinyin/corrections.h"

#include "config/folders.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace hemo {
namespace {

const QString file_name = QStringLiteral("拼音修正.txt");

// The file's text as GBK: UTF-8 when it is well-formed UTF-8 (plain ASCII reads the same
// either way), else GBK as it stands.
std::string gbk_text_of(std::string bytes)
{
    // With a byte-order mark, the rest is converted as UTF-8 without checking it.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return codec::utf8_to_gbk(std::string_view(bytes).substr(3));
    return codec::is_valid_utf8(bytes) ? codec::utf8_to_gbk(bytes) : bytes;
}

}  // namespace

QString pinyin_corrections_path()
{
    for (const QString &folder : settings_folders()) {
        const QString path = QDir(folder).filePath(file_name);
        // isFile passes over a folder that has this name.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

PhraseTable read_pinyin_corrections(const QString &path, QTextStream &errors)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::string text = gbk_text_of(bytes.toStdString());
    // The callback gets the line number counted from 1 over all lines, blank and comment lines
    // included.
    return PhraseTable(text, [&](int number, std::string_view line) {
        errors << QStringLiteral("%1 第%2行不是“字词|拼音”，已跳过：%3\n")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(number)
                      .arg(codec::gbk_to_qstring(line))
               << Qt::flush;
    });
}

}  // namespace hemo
