#pragma once
// Reads the Chinese text of a screenshot or a photo with Tesseract (Debian's chi_sim model):
// the picture is checked, made grey and scaled to the size the recognizer reads best first;
// each character comes back with the recognizer's alternatives, and the likeliest real words
// among them make the text (picture_text.h). Runs on the caller's thread: the window starts it
// on a worker; progress and cancelling go through the callback.

#include "lessons/picture_text.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace hemo {

// A picture larger than this is refused before it is decoded.
constexpr qint64 largest_picture_pixels = 50'000'000;

struct PictureLoad {
    QImage image;
    QString fault;  // "不是图片", "图片是空的", "图片太大 …"; empty when loaded
};

// The picture in `bytes` (PNG, JPEG, BMP, …), decided by content, not by a file name.
PictureLoad load_picture(const QByteArray &bytes);
// The same for an image already decoded (from the clipboard).
PictureLoad check_picture(const QImage &image);

// Whether `bytes` look like a picture (and not a text) by their first bytes.
bool looks_like_picture(const QByteArray &bytes);

// Percent done (0 … 100); return false to cancel.
using ReadProgress = std::function<bool(int percent)>;

struct PictureReading {
    PictureText text;
    QString fault;           // the recognizer could not start; empty when it read
    bool cancelled = false;
};

// The grey picture at the scale the recognizer is given.
QImage prepared_for_reading(const QImage &image);

PictureReading read_picture(const QImage &image, const WordDictionary &dictionary, const ReadProgress &progress = {});

}  // namespace hemo
