#include "meaning/offline_entry.h"

#include "meaning/common_words.h"
#include "pinyin/words.h"
#include "strokes/character_facts.h"
#include "support/text/codec.h"

#include <QList>
#include <QStringList>

namespace hemo {
namespace {

// Without quotes: page 2 drops every double quote before it lays the text out.
const QString offline_mark = QStringLiteral("<font size=4 color=#808080>（离线）</font>");

// The word with a word joiner (U+2060, as an HTML reference: the text is GBK) between its
// characters: a line may break between Chinese characters anywhere, but never at a joiner, so
// the page breaks between words, never inside one ("拳" / "脚").
QString unbreakable(const QString &word)
{
    QStringList characters;
    for (const char32_t character : word.toUcs4())
        characters << QString::fromUcs4(&character, 1);
    return characters.join(QStringLiteral("&#8288;"));
}

// Up to five words holding `character`, most common first, never the entry's own word, each
// kept whole on its line.
QString words_with(char32_t character, const QString &word)
{
    QStringList shown;
    for (const QString &candidate : common_words(character)) {
        if (candidate != word && shown.size() < offline_words_per_character)
            shown << unbreakable(candidate);
    }
    return shown.join(u' ');
}

// "【绿】部首 纟 · 11 画 · 左右结构 · 组词 绿化 常绿 …", or empty when nothing is known of it.
QString character_line(char32_t character, const QString &word)
{
    const std::optional<CharacterFacts> facts = character_facts(character);
    const QString words = words_with(character, word);
    if (!facts && words.isEmpty())
        return {};
    QStringList parts;
    if (facts) {
        if (!facts->radical.isEmpty())
            parts << QStringLiteral("部首 %1").arg(facts->radical);
        if (facts->total_strokes > 0)
            parts << QStringLiteral("%1 画").arg(facts->total_strokes);
        if (!facts->structure.isEmpty())
            parts << facts->structure;
    }
    if (!words.isEmpty())
        parts << QStringLiteral("组词 ") + words;
    const QString shown = QString::fromUcs4(&character, 1);
    return QStringLiteral("【%1】").arg(shown) + parts.join(QStringLiteral(" · ")) + QStringLiteral("<br>");
}

QString pinyin_line(const QString &word)
{
    const QString pinyin = codec::gbk_to_qstring(pinyin_line_of_word(codec::qstring_to_gbk(word))).trimmed();
    return QStringLiteral("【%1】【拼音】【%2】").arg(word, pinyin) + offline_mark + QStringLiteral("<br>");
}

}  // namespace

std::optional<std::string> offline_meaning(std::string_view word)
{
    const QString text = codec::gbk_to_qstring(word).trimmed();
    QString characters;
    QList<char32_t> seen;  // 娃娃 has one line for 娃
    for (const char32_t character : text.toUcs4()) {
        if (seen.contains(character))
            continue;
        seen << character;
        characters += character_line(character, text);
    }
    if (characters.isEmpty())
        return std::nullopt;
    return codec::qstring_to_gbk(pinyin_line(text) + characters);
}

}  // namespace hemo
