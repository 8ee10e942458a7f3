#pragma once
// What a school dictionary tells of a character besides its reading: its stroke count, its
// radical (部首, as school dictionaries name it: 江 is under 氵) and its structure (左右结构 …).
// From data/character_facts.txt (made by tools/make_character_facts.py), compiled in.

#include <QString>

#include <optional>

namespace hemo {

struct CharacterFacts {
    int total_strokes = 0;
    QString radical;    // one character, e.g. "氵"
    QString structure;  // e.g. "左右结构"; empty where the data does not say
};

// The facts of one character; nothing for characters outside GBK or that the data lacks.
// The table is read on first use; any thread may ask.
std::optional<CharacterFacts> character_facts(char32_t character);

}  // namespace hemo
