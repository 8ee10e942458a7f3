#!/usr/bin/env python3
"""Builds data/character_facts.txt: each character's stroke count, radical and structure.

- Stroke count: the first value of kTotalStrokes (the one for mainland China's forms) in
  Unicode's Unihan database (Unihan_IRGSources.txt, Debian package unicode-data; Unicode
  licence, notice in LICENSES/Unicode-DFS.txt).
- Radical (部首) and structure (左右结构 …): the npm package cnchar-radical 3.2.6 (MIT, notice in
  LICENSES/cnchar-MIT.txt), which names the radical as school dictionaries do (江: 氵, not
  Unihan's 水). Its data is read as text from the package's script; nothing of it runs.
  Characters it lacks take the radical of Unihan's kRSUnicode, written as the radical's own
  character from CJKRadicals.txt (120' is the simplified form 纟), and no structure.
Only characters GBK can hold are kept.

Format: UTF-8, one line a character, ordered by code point so every run gives the same file:
character TAB strokes TAB radical character TAB structure (empty where unknown)

Usage: tools/make_character_facts.py [--unihan PATH] [--radicals PATH] [--output PATH]
(needs npm and the npm registry)
"""

import argparse
import bz2
import json
import pathlib
import re
import sys

from make_pinyin_table import gbk_ideographs
from npm_package import npm_package

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_UNIHAN = "/usr/share/unicode/Unihan_IRGSources.txt.bz2"
DEFAULT_RADICALS = "/usr/share/unicode/CJKRadicals.txt"
DEFAULT_OUTPUT = ROOT / "data" / "character_facts.txt"


def read_fields(path, wanted):
    """Unihan's lines for the wanted fields: character -> {field: first value}."""
    opener = bz2.open if str(path).endswith(".bz2") else open
    fields = {}
    with opener(path, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in wanted:
                fields.setdefault(chr(int(code[2:], 16)), {})[field] = value.split()[0]
    return fields


def read_radicals(path):
    """CJKRadicals.txt: radical number (120 or 120') -> the radical as a unified ideograph."""
    radicals = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            number, _radical_form, ideograph = (part.strip() for part in line.split(";"))
            if ideograph:
                radicals[number] = chr(int(ideograph, 16))
    return radicals


LICENCE_NOTICE = """\
The radicals and structures in data/character_facts.txt (compiled into the programs) come from
the npm package cnchar-radical 3.2.6 by theajack, under the MIT licence below. They were
modified: re-arranged into one line a character, restricted to characters GBK can hold, and
joined with stroke counts from Unihan (see Unicode-DFS.txt).

The stroke names in data/stroke_order.bin are settled against those of the npm package
cnchar-order 3.2.6 by the same author, under the same licence (tools/make_stroke_data.py).

"""

STRUCTURES = {"a": "左右结构", "b": "上下结构", "c": "独体结构", "d": "半包围结构",
              "e": "全包围结构", "f": "品字结构", "g": "上中下结构", "h": "左中右结构"}


def read_school_radicals(script):
    """cnchar-radical's tables: character -> (radical, structure letter). Its second JSON block
    maps each radical to "strokes:" and its characters, each followed by a structure letter; the
    "*" entry lists the radicals themselves, each followed by its letter and its stroke count."""
    blocks = re.findall(r"JSON\.parse\('(.*?)'\)", script)
    table = json.loads(blocks[1])
    found = {}
    for radical, characters in table.items():
        if radical == "*":
            for match in re.finditer(r"(\D)([a-h])\d+", characters):
                found.setdefault(match.group(1), (match.group(1), match.group(2)))
            continue
        for match in re.finditer(r"(.)([a-h])", characters.split(":", 1)[1]):
            found[match.group(1)] = (radical, match.group(2))
    return found


def build_lines(fields, radicals, school, characters):
    lines = []
    for character in sorted(characters, key=ord):
        facts = fields.get(character, {})
        strokes, radical_stroke = facts.get("kTotalStrokes"), facts.get("kRSUnicode")
        if not strokes or not radical_stroke:
            continue
        number = radical_stroke.split(".")[0]
        radical, structure = school.get(character, (radicals.get(number), ""))
        if not radical:
            sys.exit(f"{character}: radical {number} is not in CJKRadicals.txt")
        lines.append(f"{character}\t{int(strokes)}\t{radical}\t{STRUCTURES.get(structure, '')}\n")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", default=DEFAULT_UNIHAN, help="Unihan_IRGSources.txt(.bz2)")
    parser.add_argument("--radicals", default=DEFAULT_RADICALS, help="CJKRadicals.txt")
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT))
    args = parser.parse_args()
    fields = read_fields(args.unihan, {"kTotalStrokes", "kRSUnicode"})
    with npm_package("cnchar-radical", "3.2.6") as package:
        script = (package / "cnchar.radical.min.js").read_text(encoding="utf-8")
        licence = (package / "LICENSE").read_text(encoding="utf-8")
    (ROOT / "LICENSES" / "cnchar-MIT.txt").write_text(LICENCE_NOTICE + licence, encoding="utf-8")
    school = read_school_radicals(script)
    lines = build_lines(fields, read_radicals(args.radicals), school, gbk_ideographs())
    output = pathlib.Path(args.output)
    output.write_text("".join(lines), encoding="utf-8")
    print(f"{output}: {len(lines)} characters, {output.stat().st_size} bytes")


if __name__ == "__main__":
    main()
