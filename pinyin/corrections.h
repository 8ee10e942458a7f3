#pragma once
// The user's own pinyin: 拼音修正.txt, "word|pinyin" a line, GBK or UTF-8, in the folder of the
// settings file. What it names wins over every other reading, so a teacher can fix a word the
// program reads wrongly without waiting for a new version.

#include "pinyin/phrases.h"

#include <QString>
#include <QTextStream>

namespace hemo {

// The correction file in the first of the settings folders that holds one: beside the program,
// the user's configuration folder ($XDG_CONFIG_HOME/hemo), /etc/hemo. Empty when none does.
QString pinyin_corrections_path();

// The corrections of the file at `path` (GBK, or UTF-8 with or without a byte-order mark). A
// line that is not "word|pinyin" is skipped and told on `errors` in one line; a missing file or
// an empty path gives no corrections and no message.
PhraseTable read_pinyin_corrections(const QString &path, QTextStream &errors);

}  // namespace hemo
