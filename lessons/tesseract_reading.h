#pragma once
// The part of picture reading that calls Tesseract, built as a module of its own
// (hemo-tesseract-reader) and loaded when a picture is first read. Linked into the programs,
// Tesseract and the two dozen libraries it brings were loaded and bound at the start of every
// run, most of which read no picture.

#include "lessons/picture_reader.h"
#include "lessons/picture_text.h"

#include <QImage>
#include <QString>

#include <vector>

namespace hemo {

struct TesseractReading {
    std::vector<ReadSymbol> symbols;  // each character read, with the recognizer's alternatives
    QString fault;                    // the recognizer could not start or failed
    bool cancelled = false;
};

// Reads a grey picture prepared_for_reading made; progress and cancelling go through `progress`.
using ReadWithTesseract = void (*)(const QImage &grey, const ReadProgress &progress, TesseractReading &reading);

// The name the module gives its ReadWithTesseract.
inline constexpr char read_with_tesseract_name[] = "hemo_read_with_tesseract";

}  // namespace hemo
