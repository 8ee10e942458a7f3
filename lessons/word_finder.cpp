/*
 * Scans the text for runs of Chinese characters and turns each run into words. Short runs are
 * taken whole, longer ones go through segment_run, and bracketed heading numbers are dropped. One
 * Collector, shared by all runs, drops repeats and stops at the limit. Its false return travels
 * back through add_run and ends the scan. A word is unsure if any of its characters is marked in
 * `unsure`, which is indexed like the text.
 */
#include "lessons/word_finder.h"

#include "lessons/segmenter.h"

#include <QSet>

namespace hemo {
namespace {

bool is_numeral(QChar c)
{
    return QStringView(u"一二三四五六七八九十〇零百").contains(c);
}

bool is_open_bracket(QChar c)
{
    return QStringView(u"（(【[〔").contains(c);
}

// "（一）", "(十二)", "【三】": a heading's number, not a word.
bool is_bracketed_number(const QString &text, qsizetype begin, qsizetype end)
{
    // begin == 0 is tested first so that text[begin - 1] is never read before the start; in "（十二）"
    // the run 十二 follows （ and is dropped.
    if (begin == 0 || !is_open_bracket(text[begin - 1]))
        return false;
    for (qsizetype i = begin; i < end; ++i)
        if (!is_numeral(text[i]))
            return false;
    return true;
}

class Collector {
public:
    Collector(FoundWords &found, qsizetype limit) : found_(found), limit_(limit) {}

    // False once the limit is passed: the caller stops.
    bool add(const QString &word, bool unsure)
    {
        // A repeat is accepted even at the limit, since it adds nothing.
        if (seen_.contains(word))
            return true;
        // Only a new word can pass the limit: with 2000, the 2001st distinct word sets `bounded`
        // and stops the scan.
        if (found_.words.size() >= limit_) {
            found_.bounded = true;
            return false;
        }
        seen_.insert(word);
        found_.words.append({word, unsure});
        return true;
    }

private:
    FoundWords &found_;
    qsizetype limit_;
    QSet<QString> seen_;
};

bool any_unsure(const QList<bool> &unsure, qsizetype begin, qsizetype end)
{
    // `unsure` may be empty or shorter than the text; characters past its end count as sure.
    for (qsizetype i = begin; i < end && i < unsure.size(); ++i)
        if (unsure[i])
            return true;
    return false;
}

// The words of the run text[begin, end): itself when short, else its segments.
bool add_run(Collector &collector, const QString &text, qsizetype begin, qsizetype end,
             const WordDictionary &dictionary, const QList<bool> &unsure)
{
    if (is_bracketed_number(text, begin, end))
        return true;
    const QStringView run = QStringView(text).mid(begin, end - begin);
    // For example, 闻啼鸟 (3 characters) is taken whole, while 春眠不觉晓处处 (7 characters) is segmented.
    if (run.size() <= unsegmented_run)
        return collector.add(run.toString(), any_unsure(unsure, begin, end));
    // `at` follows each segment's place in the text, so its own characters' marks are checked; the
    // segments cover the run in order.
    qsizetype at = begin;
    for (const QString &word : segment_run(run, dictionary)) {
        if (!collector.add(word, any_unsure(unsure, at, at + word.size())))
            return false;
        at += word.size();
    }
    return true;
}

}  // namespace

QStringList FoundWords::texts() const
{
    QStringList list;
    for (const FoundWord &found : words)
        list << found.word;
    return list;
}

bool is_chinese_character(QChar c)
{
    const char16_t u = c.unicode();
    // CJK Unified Ideographs, Extension A and Compatibility Ideographs. Surrogate halves fall
    // outside these ranges, so characters beyond the BMP part words.
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF);
}

FoundWords find_words(const QString &text, const WordDictionary &dictionary, const QList<bool> &unsure,
                      qsizetype limit)
{
    FoundWords found;
    Collector collector(found, limit);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!is_chinese_character(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && is_chinese_character(text[end]))
            ++end;
        // False means the limit was reached; the rest of the text is not scanned.
        if (!add_run(collector, text, i, end, dictionary, unsure))
            break;
        i = end;
    }
    return found;
}

QString bounded_words_message(qsizetype limit)
{
    return QStringLiteral("文字太长：只取了前 %1 个字词，其余的没有取。").arg(limit);
}

}  // namespace hemo
