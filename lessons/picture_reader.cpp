#include "lessons/picture_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <memory>

namespace hemo {
namespace {

// Characters this tall (in pixels) read best; smaller pictures are enlarged towards it.
// Debian's chi_sim model reads screenshot text (24 to 32 px) best at twice its size.
constexpr int reading_scale = 2;
constexpr int largest_side_scaled = 6000;

QString too_large_message(qint64 pixels)
{
    return QStringLiteral("图片太大（%1 百万像素），最多 %2 百万像素。")
        .arg(double(pixels) / 1e6, 0, 'f', 1)
        .arg(largest_picture_pixels / 1'000'000);
}

struct Cancelling {
    const ReadProgress *progress;
    bool cancelled = false;
};

bool cancel_check(void *data, int)
{
    auto *cancelling = static_cast<Cancelling *>(data);
    return cancelling->cancelled;
}

// A gap wider than this share of the character height parts two words.
constexpr double word_gap = 0.6;

std::vector<SymbolChoice> choices_of(const tesseract::ResultIterator &it)
{
    std::vector<SymbolChoice> choices;
    const std::unique_ptr<char[]> best(it.GetUTF8Text(tesseract::RIL_SYMBOL));
    if (best)
        choices.push_back({QString::fromUtf8(best.get()), it.Confidence(tesseract::RIL_SYMBOL) / 100.0});
    // The LSTM choices' confidences come as percentages with Debian's chi_sim model, whatever
    // the header says of 0 to 1.
    tesseract::ChoiceIterator choice(it);
    do {
        const char *text = choice.GetUTF8Text();
        if (!text)
            continue;
        const QString alternative = QString::fromUtf8(text);
        const double probability = std::clamp(double(choice.Confidence()) / 100.0, 0.0, 1.0);
        if (!choices.empty() && alternative == choices.front().text)
            continue;
        if (!alternative.trimmed().isEmpty())
            choices.push_back({alternative, probability});
    } while (choice.Next());
    return choices;
}

std::vector<ReadSymbol> symbols_of(tesseract::TessBaseAPI &api)
{
    std::vector<ReadSymbol> symbols;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return symbols;
    int last_right = -1, last_line_top = -1;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
            continue;
        ReadSymbol symbol;
        symbol.choices = choices_of(*it);
        if (symbol.choices.empty())
            continue;
        const int height = std::max(1, bottom - top);
        symbol.word_break_before =
            it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || last_right < 0 ||
            (it->IsAtBeginningOf(tesseract::RIL_WORD) && it->BlanksBeforeWord() > 1 &&
             left - last_right > word_gap * height) ||
            top > last_line_top + 2 * height;
        last_right = right;
        last_line_top = top;
        symbols.push_back(std::move(symbol));
    } while (it->Next(tesseract::RIL_SYMBOL));
    return symbols;
}

}  // namespace

bool looks_like_picture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

PictureLoad load_picture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {{}, QStringLiteral("图片是空的。")};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {{}, QStringLiteral("这不是图片（只能读 PNG、JPEG 等图片）。")};
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > largest_picture_pixels)
        return {{}, too_large_message(qint64(size.width()) * size.height())};
    reader.setAllocationLimit(0);  // the pixel limit above is the one that counts
    const QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("无法读取图片：%1").arg(reader.errorString())};
    return check_picture(image);
}

PictureLoad check_picture(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {{}, QStringLiteral("图片是空的。")};
    const qint64 pixels = qint64(image.width()) * image.height();
    if (pixels > largest_picture_pixels)
        return {{}, too_large_message(pixels)};
    return {image, {}};
}

QImage prepared_for_reading(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (std::max(grey.width(), grey.height()) * reading_scale <= largest_side_scaled)
        grey = grey.scaled(grey.size() * reading_scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return grey;
}

PictureReading read_picture(const QImage &image, const WordDictionary &dictionary, const ReadProgress &progress)
{
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "chi_sim", tesseract::OEM_LSTM_ONLY) != 0)
        return {{}, QStringLiteral("无法启动文字识别：没有找到中文识别数据（tesseract-ocr-chi-sim）。"), false};
    // The recognizer's alternatives for each character, with their probabilities.
    api.SetVariable("lstm_choice_mode", "2");
    api.SetVariable("debug_file", "/dev/null");
    // The automatic layout analysis takes a word list's widely spaced columns for separate
    // blocks and drops most of them; one block of lines reads them all.
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    const QImage grey = prepared_for_reading(image);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(300);
    Cancelling cancelling{&progress};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = cancel_check;
    monitor.cancel_this = &cancelling;
    monitor.progress_callback2 = [](tesseract::ETEXT_DESC *self, int, int, int, int) {
        auto *c = static_cast<Cancelling *>(self->cancel_this);
        if (*c->progress && !(*c->progress)(self->progress))
            c->cancelled = true;
        return true;
    };
    const int failed = api.Recognize(&monitor);
    if (cancelling.cancelled)
        return {{}, {}, true};
    if (failed != 0)
        return {{}, QStringLiteral("文字识别失败。"), false};
    return {choose_picture_text(symbols_of(api), dictionary), {}, false};
}

}  // namespace hemo
