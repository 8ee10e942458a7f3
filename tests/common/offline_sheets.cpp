/*
 * Builds the sheet requests a meanings run of the program would make, then looks up each sheet's
 * meanings with the offline option and stores the texts inside that sheet's page-2 painter
 * callback.
 */
#include "common/offline_sheets.h"

#include "copybook/sheet_requests.h"
#include "meaning/meaning_lookups.h"
#include "meaning/meaning_page.h"
#include "meaning/meaning_source.h"
#include "support/text/codec.h"

namespace hemo::test {

std::vector<SheetRequest> sheets_with_offline_meanings(const QStringList &words)
{
    std::vector<std::string> gbk_words;
    for (const QString &word : words)
        gbk_words.push_back(codec::qstring_to_gbk(word));
    SheetRequest options;
    options.lookup_meanings = true;
    std::vector<SheetRequest> sheets = sheet_requests(gbk_words, options);
    MeaningOptions offline;
    offline.offline = true;
    for (SheetRequest &sheet : sheets)
        sheet.paint_meaning_texts = [texts = meaning_texts(look_up_meanings(sheet.words, offline))](QPainter &painter) {
            paint_meaning_texts(painter, texts.meanings_left, texts.meanings_right);
        };
    return sheets;
}

}  // namespace hemo::test
