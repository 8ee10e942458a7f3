#!/usr/bin/python3
"""A comparison worksheet generator on reportlab, for sheets_speed_bench.

Draws the same kind of sheet as hemo-sheets' vector pages: A4 landscape, two halves of ten rows,
each row a four-line pinyin band and twelve writing cells with dashed centre lines, the word in a
Kai face, grey tracing copies, pinyin above in Liberation Sans (no pinyin lookup: the word's
one syllable a character stands in). Usage: reportlab_sheets.py WORDS_FILE OUT_PDF
"""
import subprocess
import sys

from reportlab.lib.pagesizes import A4, landscape
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

SCALE = 72 / 300  # page pixels at 300 dpi to points
GREY = (51 / 255,) * 3
TRACING = (178 / 255, 178 / 255, 166 / 255)
BLOCK_TOPS = [59, 292, 529, 766, 1003, 1240, 1477, 1714, 1951, 2188]
CELLS = [59, 197, 337, 476, 615, 754, 893, 1032, 1171, 1310, 1450, 1588, 1728]


def font_file(family):
    return subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True).stdout


def y(pixels):
    return landscape(A4)[1] - pixels * SCALE


def draw_grid(pdf):
    pdf.setStrokeColorRGB(*GREY)
    pdf.setLineWidth(4 * SCALE)
    for shift in (0, 1717):
        pdf.rect((59 + shift) * SCALE, y(2428), 1672 * SCALE, 2369 * SCALE)
        for top in BLOCK_TOPS:
            for offset in (0, 36, 73, 109, 233):
                pdf.line((59 + shift) * SCALE, y(top + offset), (1731 + shift) * SCALE, y(top + offset))
            for x in CELLS:
                pdf.line((x + shift) * SCALE, y(top + 109), (x + shift) * SCALE, y(top + 233))
            pdf.setDash(12 * SCALE, 7 * SCALE)
            pdf.line((63 + shift) * SCALE, y(top + 171), (1727 + shift) * SCALE, y(top + 171))
            for left, right in zip(CELLS, CELLS[1:]):
                centre = (left + right) / 2 + shift
                pdf.line(centre * SCALE, y(top + 113), centre * SCALE, y(top + 232))
            pdf.setDash()


def draw_row(pdf, row, word):
    left = 75 + (1717 if row >= 10 else 0)
    top = BLOCK_TOPS[row % 10] + 121
    pdf.setFont("Kai", 107 * SCALE)
    for cell in range(12):
        pdf.setFillColorRGB(*((0, 0, 0) if cell < len(word) else TRACING))
        pdf.drawString((left + cell * 139) * SCALE, y(top + 95), word[cell % len(word)])
    pdf.setFillColorRGB(0, 0, 0)
    pdf.setFont("Pinyin", 80 * SCALE)
    pdf.drawString((left - 10) * SCALE, y(top - 50), " ".join("pīn" for _ in word))


def main(words_file, out_pdf):
    pdfmetrics.registerFont(TTFont("Kai", font_file("AR PL UKai CN")))
    pdfmetrics.registerFont(TTFont("Pinyin", font_file("Liberation Sans")))
    with open(words_file, encoding="utf-8") as source:
        words = [line.strip() for line in source if line.strip()]
    pdf = canvas.Canvas(out_pdf, pagesize=landscape(A4))
    for first in range(0, len(words), 20):
        draw_grid(pdf)
        for row, word in enumerate(words[first:first + 20]):
            draw_row(pdf, row, word)
        pdf.showPage()
    pdf.save()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
