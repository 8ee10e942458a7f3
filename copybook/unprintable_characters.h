#pragma once
// Characters that the pages cannot show. The text model holds GBK, so a character GBK cannot
// hold (an emoji, a rare character outside GBK) becomes "?" and prints as "?" in its cell; both
// front ends tell the user which ones before the pages are made.

#include <QString>

namespace hemo {

// The characters of `text` that GBK cannot hold, each once, in the order they first appear.
// A "?" typed as such is printable.
QString unprintable_characters(const QString &text);

// "以下字符无法打印：" and the characters; invisible ones are named by their code (U+200B).
QString unprintable_message(const QString &characters);

}  // namespace hemo
