// The module of picture reading that calls Tesseract (see lessons/tesseract_reading.h).

#include "lessons/tesseract_reading.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

namespace hemo {
namespace {

// Shared by the two monitor hooks: the progress hook records that `progress` refused to go on, and
// the cancel hook hands that decision back to Recognize.
struct Cancelling {
    const ReadProgress *progress;
    bool cancelled = false;
};

// The hook Tesseract polls to know whether to stop; it only reports what the progress hook already
// decided.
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
    // The iterator's top choice goes first, which keeps ReadSymbol's first-choice-first order; its
    // confidence is on a 0 to 100 scale.
    const std::unique_ptr<char[]> best(it.GetUTF8Text(tesseract::RIL_SYMBOL));
    if (best)
        choices.push_back({QString::fromUtf8(best.get()), it.Confidence(tesseract::RIL_SYMBOL) / 100.0});
    // The LSTM choices' confidences come as percentages with Debian's chi_sim model, whatever
    // the header says of 0 to 1.
    tesseract::ChoiceIterator choice(it);
    // A `continue` inside this do-while jumps to the `choice.Next()` test, so a skipped choice
    // still advances the iterator.
    do {
        const char *text = choice.GetUTF8Text();
        if (!text)
            continue;
        const QString alternative = QString::fromUtf8(text);
        const double probability = std::clamp(double(choice.Confidence()) / 100.0, 0.0, 1.0);
        // An alternative that repeats the top choice is dropped, so that text appears only once,
        // at the front.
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
    // -1 means no symbol yet, so the first symbol always starts a new word.
    int last_right = -1, last_line_top = -1;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        // A symbol without a box is skipped and leaves last_right and last_line_top as they were.
        if (!it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
            continue;
        ReadSymbol symbol;
        symbol.choices = choices_of(*it);
        if (symbol.choices.empty())
            continue;
        // At least 1, so a flat box still gives a positive gap threshold.
        const int height = std::max(1, bottom - top);
        // A break comes at a new text line, at the first symbol, at a new word after more than one
        // blank whose gap is wider than 0.6 heights (with height 40, a gap over 24 pixels), or
        // when the top lies more than two heights below the previous symbol's top.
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

// Tesseract is set up in this order: Init, then the variables, then the page mode, then the image.
// Only then does Recognize run. Exactly one outcome is written into `reading`: cancelled, a fault,
// or the symbols.
void read(const QImage &grey, const ReadProgress &progress, TesseractReading &reading)
{
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "chi_sim", tesseract::OEM_LSTM_ONLY) != 0) {
        reading.fault = QStringLiteral("无法启动文字识别：没有找到中文识别数据（tesseract-ocr-chi-sim）。");
        return;
    }
    // The recognizer's alternatives for each character, with their probabilities.
    api.SetVariable("lstm_choice_mode", "2");
    api.SetVariable("debug_file", "/dev/null");
    // The automatic layout analysis takes a word list's widely spaced columns for separate
    // blocks and drops most of them; one block of lines reads them all.
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    // One byte per pixel. The row stride is passed so that padded rows are read correctly; `grey`
    // must be 8-bit grey and must outlive Recognize.
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(300);
    Cancelling cancelling{&progress};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = cancel_check;
    monitor.cancel_this = &cancelling;
    // A captureless lambda, so it converts to the callback's function pointer. It passes
    // Tesseract's progress percentage on to `progress`, and an empty `progress` is not called.
    monitor.progress_callback2 = [](tesseract::ETEXT_DESC *self, int, int, int, int) {
        auto *c = static_cast<Cancelling *>(self->cancel_this);
        if (*c->progress && !(*c->progress)(self->progress))
            c->cancelled = true;
        return true;
    };
    // Cancelling is checked before the return code, so a stopped run reads as cancelled and not as
    // a failure.
    const int failed = api.Recognize(&monitor);
    if (cancelling.cancelled)
        reading.cancelled = true;
    else if (failed != 0)
        reading.fault = QStringLiteral("文字识别失败。");
    else
        reading.symbols = symbols_of(api);
}

}  // namespace
}  // namespace hemo

// extern "C" keeps the name unmangled, so the loader can find it by read_with_tesseract_name; its
// signature must match ReadWithTesseract.
extern "C" Q_DECL_EXPORT void hemo_read_with_tesseract(const QImage &grey, const hemo::ReadProgress &progress,
                                                       hemo::TesseractReading &reading)
{
    hemo::read(grey, progress, reading);
}
