#pragma once
// The pinyin printed above each copybook row. The table is built into the program: about
// 20,900 GBK characters (all of GB 2312 among them), each with one toned reading, derived
// and modified from Unicode's Unihan data by tools/make_pinyin_table.py (notice in
// LICENSES/Unicode-DFS.txt).

#include <string>
#include <string_view>

namespace hemo {

// The embedded table: GBK text of entries, each a double-byte character immediately followed
// by its reading and a ",". Tone marks are GBK pinyin letters; the neutral tone is unmarked.
std::string_view pinyin_table();

// The text after the first occurrence of `character` in `table` (found only at a character
// boundary, wherever it stands) up to the next `separator`; empty when it does not occur.
// For a Chinese character in pinyin_table() with "," this is its reading.
std::string pinyin_of_char(std::string_view table, std::string_view character, std::string_view separator);

// The pinyin line of a GBK word: each character found in the table gives its reading and one
// space (the last one too); other double-byte characters and single bytes are copied as they
// are. An empty word gives an empty line.
std::string pinyin_of_word(std::string_view word);

// The table's reading of one double-byte GBK character; empty when the table lacks it.
std::string_view table_reading(std::string_view character);

// The reading a character has when nothing around it says otherwise: Unihan's first reading.
// It differs from table_reading() only for the few characters whose table reading is fixed
// to another one of theirs (行 xíng here, háng in the table; the list is in
// data/pinyin_everyday.txt, made with the table).
std::string_view everyday_reading(std::string_view character);

}  // namespace hemo
