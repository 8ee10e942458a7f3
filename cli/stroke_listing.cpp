/*
 * Lists each character of the run's words, read exactly as a sheets run reads them, with facts
 * from character_facts and names from the shipped stroke table, one tab-separated line each. A
 * damaged table fails the run. A missing table only prints a warning, and the listing still runs,
 * with every character marked 无笔顺数据.
 */
#include "cli/stroke_listing.h"

#include "cli/sheets_words.h"
#include "copybook/stroke_order_page.h"
#include "strokes/character_facts.h"
#include "strokes/stroke_table.h"

#include <optional>

namespace hemo {

SheetsExit print_strokes(const SheetsOptions &options, QTextStream &out, QTextStream &errors)
{
    const std::optional<SheetsWords> words = read_sheets_words_reporting(options.words, options.words_file, errors);
    if (!words)
        return sheets_failed;
    const StrokeTable *table = shipped_stroke_table();
    // A damaged table would make every character look as if it had no strokes.
    if (const QString damage = shipped_stroke_table_damage(); !damage.isEmpty()) {
        errors << damage << QLatin1Char('\n');
        return sheets_failed;
    }
    if (!table)
        errors << QStringLiteral("找不到笔顺数据（data/stroke_order.bin）\n");
    // stroke_sheet_characters yields each entry as one character string. Its first UCS-4 code
    // point, or 0 if the string is empty, is the key for both lookups.
    for (const QString &character : stroke_sheet_characters(words->words)) {
        const char32_t code = character.toUcs4().value(0);
        const std::optional<CharacterFacts> facts = character_facts(code);
        const std::optional<CharacterStrokes> strokes = table ? table->strokes(code) : std::nullopt;
        out << character << u'\t' << (facts ? QString::number(facts->total_strokes) : QString()) << u'\t'
            << (facts ? facts->radical : QString()) << u'\t'
            << (strokes ? strokes->names.join(u' ') : QStringLiteral("无笔顺数据")) << u'\n';
    }
    out.flush();
    return sheets_done;
}

}  // namespace hemo
