#!/usr/bin/env python3
"""Counts how many characters of 通用规范汉字表 the two Kai faces the package depends on hold.

Levels (positions in Unihan's kTGH, Unihan_OtherMappings.txt, Debian package unicode-data):
level 1 is 1 to 3500, level 2 3501 to 6500, level 3 6501 to 8105. The faces' character sets
come from fontconfig (`fc-query`): AR PL KaitiM GB (fonts-arphic-gkai00mp) and AR PL UKai CN
(fonts-arphic-ukai). Prints, per level, the characters each face holds, both together, and the
characters neither holds.

Usage: tools/kai_coverage.py [--missing-levels 1,2]
"""

import argparse
import bz2
import subprocess

UNIHAN_MAPPINGS = "/usr/share/unicode/Unihan_OtherMappings.txt.bz2"
FACES = {
    "AR PL KaitiM GB": ("/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf", 0),
    "AR PL UKai CN": ("/usr/share/fonts/truetype/arphic/ukai.ttc", 0),
}
LEVELS = ((1, 1, 3500), (2, 3501, 6500), (3, 6501, 8105))


def levels():
    """level -> characters of that level, in the table's order."""
    positions = {}
    with bz2.open(UNIHAN_MAPPINGS, "rt", encoding="utf-8") as source:
        for line in source:
            if "\tkTGH\t" in line:
                code, _field, value = line.rstrip("\n").split("\t")
                for entry in value.split():
                    positions[int(entry.split(":")[1])] = chr(int(code[2:], 16))
    return {level: [positions[p] for p in range(first, last + 1) if p in positions]
            for level, first, last in LEVELS}


def charset(path, index):
    """The code points a face maps, from fontconfig's charset ranges ("4e00-4e05 4e07 …")."""
    text = subprocess.run(["fc-query", "--index", str(index), "--format", "%{charset}", path],
                          check=True, capture_output=True, text=True).stdout
    points = set()
    for item in text.split():
        first, _, last = item.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--missing-levels", default="1,2", help="levels whose uncovered characters are listed")
    args = parser.parse_args()
    faces = {name: charset(*where) for name, where in FACES.items()}
    listed = {int(level) for level in args.missing_levels.split(",")}
    for level, characters in levels().items():
        counts = ", ".join(f"{name} {sum(ord(c) in points for c in characters)}" for name, points in faces.items())
        neither = [c for c in characters if not any(ord(c) in points for points in faces.values())]
        print(f"level {level}: {len(characters)} characters; {counts}; "
              f"either {len(characters) - len(neither)}; neither {len(neither)}")
        if level in listed and neither:
            print("  neither: " + " ".join(f"{c} U+{ord(c):04X}" for c in neither))


if __name__ == "__main__":
    main()
