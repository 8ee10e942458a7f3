"""The levels of 通用规范汉字表 from Unihan's kTGH (Unihan_OtherMappings.txt, Debian package
unicode-data, Unicode licence): the table numbers its 8,105 characters in order, positions 1 to
3500 are level 1 (常用字), 3501 to 6500 level 2, 6501 to 8105 level 3.
"""

import bz2

UNIHAN_MAPPINGS = "/usr/share/unicode/Unihan_OtherMappings.txt.bz2"
LEVEL_ENDS = {1: 3500, 2: 6500, 3: 8105}


def characters_up_to_level(level, path=UNIHAN_MAPPINGS):
    """The characters of levels 1 to `level`, in the table's order."""
    last = LEVEL_ENDS[level]
    positions = {}
    with bz2.open(path, "rt", encoding="utf-8") as source:
        for line in source:
            if "\tkTGH\t" not in line:
                continue
            code, _field, value = line.rstrip("\n").split("\t")
            for entry in value.split():
                position = int(entry.split(":")[1])
                if position <= last:
                    positions[position] = chr(int(code[2:], 16))
    return [positions[position] for position in sorted(positions)]
