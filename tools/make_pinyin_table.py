#!/usr/bin/env python3
"""Builds data/pinyin_table.txt, the pinyin table compiled into the program.

The table is derived from the kMandarin field of Unicode's Unihan database
(Unihan_Readings.txt, Debian package unicode-data) and MODIFIED: readings of the
override lists below replace Unihan's, characters GBK cannot reach are dropped, and
the whole is re-encoded as GBK and re-ordered. Unihan is under the Unicode licence;
its notice is in LICENSES/Unicode-DFS.txt.

Format: GBK bytes; one entry per character, each entry a double-byte character
immediately followed by its toned reading and an ASCII comma (the last one too).
Entries are ordered by syllable, then tone (neutral, 1-4), then GBK code, so the
output is the same on every run.

It also writes data/pinyin_everyday.txt in the same format: the everyday reading of each
character whose table reading is one of the program's fixed readings below (行xíng where
the table has 行háng). Words of two or more characters read their characters that way.

Usage: tools/make_pinyin_table.py [--unihan PATH] [--output PATH] [--everyday PATH]
"""

import argparse
import bz2
import pathlib
import sys
import unicodedata
import zipfile

DEFAULT_SOURCES = [
    "/usr/share/unicode/Unihan_Readings.txt.bz2",
    "/usr/share/unicode/Unihan_Readings.txt",
    "/usr/share/unicode/Unihan.zip",
]
REPO = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = REPO / "data" / "pinyin_table.txt"
DEFAULT_EVERYDAY_OUTPUT = REPO / "data" / "pinyin_everyday.txt"

# The readings this program has always printed for these characters, which differ from
# Unihan's first kMandarin value (厑ae, 乲cal and 硛ceok are non-standard but kept as printed;
# 隽 is read jùn like the other jun4 characters).
PROGRAM_READINGS = (
    "行háng 不bú 觉jiào 地dì 为wéi 分fèn 只zhī 吖ā 傱shuǎn 厑ae 乲cal 硛ceok 隽jùn"
)

# Unihan gives these common characters a dated, bound-form or neutral reading that a
# primary-school teacher would mark wrong for the character on its own.
EVERYDAY_READINGS = (
    "子zǐ 迹jì 绩jì 脊jǐ 框kuàng 肋lèi 罗luó 茸róng 啥shá 甚shèn 萎wěi 驯xùn 帧zhēn "
    "著zhù 卓zhuó 卜bǔ 佛fó 嚼jiáo 茄qié 似sì 拓tuò 剥bāo 匙chí 颇pō 杠gàng 甸diàn "
    "掺chān 哮xiào 辗zhǎn 怔zhèng 拽zhuài 椎zhuī 幢zhuàng 拗ào 嗦suō 潦liáo 谩màn "
    "沤òu 澎péng 傀kuǐ"
)

# Unihan writes these with letters outside the table's alphabet: ḿ has no GBK code, and
# ń, though GBK has it, is not a letter of school pinyin.
PLAIN_LETTER_READINGS = "呣m 嗯en"

ALPHABET = set("abcdefghijklmnopqrstuvwxyz" "āáǎà" "ēéěè" "īíǐì" "ōóǒò" "ūúǔù" "ǖǘǚǜü")
TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
GB2312_HANZI_ROWS = range(0xB0, 0xF8)


def parse_overrides(text):
    return {entry[0]: entry[1:] for entry in text.split()}


def open_unihan(path):
    path = pathlib.Path(path)
    if path.suffix == ".bz2":
        return bz2.open(path, "rt", encoding="utf-8")
    if path.suffix == ".zip":
        archive = zipfile.ZipFile(path)
        return (line.decode("utf-8") for line in archive.open("Unihan_Readings.txt"))
    return open(path, encoding="utf-8")


def read_mandarin(path):
    """Character -> first kMandarin value (the mainland reading comes first)."""
    readings = {}
    for line in open_unihan(path):
        if line.startswith("#") or not line.strip():
            continue
        code, field, value = line.rstrip("\n").split("\t")
        if field == "kMandarin":
            readings[chr(int(code[2:], 16))] = value.split()[0]
    return readings


def is_cjk_ideograph(character):
    code = ord(character)
    return 0x4E00 <= code <= 0x9FFF or 0xF900 <= code <= 0xFAFF


def gbk_ideographs():
    """Every double-byte GBK code that decodes to a CJK ideograph: character -> bytes."""
    found = {}
    trails = [*range(0x40, 0x7F), *range(0x80, 0xFF)]
    for lead in range(0x81, 0xFF):
        for trail in trails:
            code = bytes((lead, trail))
            try:
                character = code.decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(character) == 1 and is_cjk_ideograph(character):
                found.setdefault(character, code)
    return found


def reading_of(character, mandarin):
    # A compatibility ideograph without a reading of its own is read like its canonical twin.
    if character in mandarin:
        return mandarin[character]
    return mandarin.get(unicodedata.normalize("NFC", character))


def sort_key(reading, code):
    decomposed = unicodedata.normalize("NFD", reading)
    tone = next((TONE_MARKS[mark] for mark in decomposed if mark in TONE_MARKS), 0)
    letters = "".join(c for c in decomposed if c not in TONE_MARKS)
    syllable = unicodedata.normalize("NFC", letters).replace("ü", "v")
    return (syllable, tone, code)


def build_entries(mandarin, fixed=PROGRAM_READINGS):
    overrides = {}
    for text in (fixed, EVERYDAY_READINGS, PLAIN_LETTER_READINGS):
        overrides.update(parse_overrides(text))
    ideographs = gbk_ideographs()
    unknown = set(overrides) - set(ideographs)
    if unknown:
        sys.exit(f"override for characters outside GBK: {''.join(sorted(unknown))}")
    entries = []
    for character, code in ideographs.items():
        reading = overrides.get(character) or reading_of(character, mandarin)
        if reading:
            entries.append((code, reading))
    entries.sort(key=lambda entry: sort_key(entry[1], entry[0]))
    return entries


def check(entries):
    problems = []
    for code, reading in entries:
        if not set(reading) <= ALPHABET:
            problems.append(f"{code.decode('gbk')} {reading}: letter outside the alphabet")
    heads = {code for code, _ in entries}
    for lead in GB2312_HANZI_ROWS:
        for trail in range(0xA1, 0xFF):
            code = bytes((lead, trail))
            try:
                code.decode("gb2312")
            except UnicodeDecodeError:
                continue
            if code not in heads:
                problems.append(f"GB 2312 character {code.decode('gbk')} has no reading")
    if problems:
        sys.exit("\n".join(problems))


def everyday_entries(mandarin, table_entries):
    """Entries of the characters whose everyday reading differs from their fixed one."""
    table = dict(table_entries)
    fixed = {character.encode("gbk") for character in parse_overrides(PROGRAM_READINGS)}
    return [(code, reading) for code, reading in build_entries(mandarin, fixed="")
            if code in fixed and table[code] != reading]


def encode(entries):
    return b"".join(code + reading.encode("gbk") + b"," for code, reading in entries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", help="Unihan_Readings.txt(.bz2) or Unihan.zip")
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT))
    parser.add_argument("--everyday", default=str(DEFAULT_EVERYDAY_OUTPUT))
    args = parser.parse_args()
    source = args.unihan or next((p for p in DEFAULT_SOURCES if pathlib.Path(p).exists()), None)
    if not source:
        sys.exit("Unihan_Readings.txt not found; install unicode-data or pass --unihan")
    mandarin = read_mandarin(source)
    entries = build_entries(mandarin)
    check(entries)
    table = encode(entries)
    output = pathlib.Path(args.output)
    output.write_bytes(table)
    print(f"{output}: {len(entries)} entries, {len(table)} bytes")
    everyday = everyday_entries(mandarin, entries)
    pathlib.Path(args.everyday).write_bytes(encode(everyday))
    print(f"{args.everyday}: {len(everyday)} entries")


if __name__ == "__main__":
    main()
