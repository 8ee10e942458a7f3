#!/usr/bin/env python3
"""Builds data/word_frequencies.txt: the words and their frequencies the word finder segments
pasted text with, and the picture reader weighs its alternatives with.

- Source: jieba's dictionary (dict.txt, Debian package python3-jieba, MIT licence, notice in
  LICENSES/jieba-MIT.txt), the same dictionary that ranks 组词 (tools/make_common_words.py).
- Kept: words of 1 to MAX_LENGTH Han characters (U+4E00 to U+9FFF) that GBK holds, counted at
  least MIN_FREQUENCY times (rarer entries are mostly names and fragments, and cost size).

Format: UTF-8, one word a line, "word TAB frequency", ordered by code point so every run gives
the same file.

Usage: tools/make_word_frequencies.py [--jieba PATH] [--output PATH]
"""

import argparse
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_JIEBA = "/usr/lib/python3/dist-packages/jieba/dict.txt"
DEFAULT_OUTPUT = ROOT / "data" / "word_frequencies.txt"
MIN_FREQUENCY = 5
MAX_LENGTH = 8


def is_kept(word):
    if not 1 <= len(word) <= MAX_LENGTH:
        return False
    if not all("\u4e00" <= c <= "\u9fff" for c in word):
        return False
    try:
        word.encode("gbk")
    except UnicodeEncodeError:
        return False
    return True


def read_jieba(path):
    frequencies = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            parts = line.split()
            if len(parts) >= 2 and parts[1].isdigit():
                word, frequency = parts[0], int(parts[1])
                if frequency >= MIN_FREQUENCY and is_kept(word):
                    frequencies[word] = max(frequency, frequencies.get(word, 0))
    return frequencies


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jieba", default=DEFAULT_JIEBA)
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT))
    args = parser.parse_args()
    frequencies = read_jieba(args.jieba)
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        for word in sorted(frequencies):
            out.write(f"{word}\t{frequencies[word]}\n")


if __name__ == "__main__":
    main()
