#pragma once
// Whether a words file or word list is UTF-8 or GBK, decided from the whole text: one character
// that GBK cannot hold (an emoji, Hangul) must not turn a UTF-8 file into GBK garbage, and a file
// that is text in neither encoding is refused with the place of its first bad byte.

#include <QString>

#include <string>
#include <string_view>

namespace hemo {

struct WordTextReading {
    std::string gbk;   // the text as GBK; characters GBK cannot hold are "?"
    bool utf8 = false;  // read as UTF-8 (byte-order mark removed)
    QString fault;     // why the bytes are not text; empty when they are
};

// Bytes are UTF-8 when they start with a byte-order mark, or when they are well-formed UTF-8
// whose every non-ASCII character is Chinese-range text (U+2000 and above) or a pinyin letter,
// with some Chinese text among them. Otherwise well-formed GBK is GBK, and well-formed UTF-8
// is UTF-8. Bytes that are neither are refused: "第 2 行第 7 字节：既不是 UTF-8 也不是 GBK 文本",
// at the first bad byte of the reading that gets further. Text holds no NUL and no control
// characters but tab, CR and LF: "第 3 行第 5 字节：含有控制字符（NUL），不是文本文件". UTF-16 with a
// byte-order mark (Windows Notepad's "Unicode") is read as the same text in UTF-8.
WordTextReading read_word_text(std::string_view bytes);

}  // namespace hemo
