#include "cli/sheets_runner.h"

#include "cli/png_file.h"
#include "cli/sheets_printing.h"
#include "cli/sheets_meanings.h"
#include "cli/sheets_words.h"
#include "config/folders.h"
#include "copybook/copybook_page.h"
#include "copybook/sheet_pages.h"
#include "copybook/sheet_requests.h"
#include "copybook/stroke_order_page.h"
#include "strokes/stroke_table.h"
#include "copybook/unprintable_characters.h"
#include "meaning/meaning_page.h"
#include "output/page_image.h"
#include "output/pdf_export.h"
#include "output/vector_pdf.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace hemo {
namespace {

struct SheetOutput {
    std::vector<QByteArray> jpeg_pages; // raster output only
    QString error;
};

QString png_name(size_t sheet, size_t page)
{
    return QStringLiteral("sheet-%1-page-%2.png").arg(sheet + 1).arg(page + 1);
}

// What the workers make of a sheet: its PNG pages when asked, its JPEG pages for a raster PDF.
struct RasterWork {
    QString png_dir;
    bool jpeg = false;
    int png_dpi = page_dpi;  // another resolution: the PNGs are painted at it, not scaled
    bool needed() const { return jpeg || !png_dir.isEmpty(); }
    bool own_png_resolution() const { return !png_dir.isEmpty() && png_dpi != page_dpi; }
};

std::vector<QImage> pictures_at(const SheetRequest &request, int dpi)
{
    std::vector<QImage> pictures;
    for (const PagePainting &page : sheet_vector_pages(request))
        pictures.push_back(render_page(page, dpi));
    return pictures;
}

// Composes one sheet into the worker's canvas and keeps only the encoded pages, so memory stays
// flat however many sheets.
SheetOutput make_sheet(const SheetRequest &request, size_t index, const RasterWork &work,
                       RasterSheetCanvas &canvas)
{
    SheetOutput output;
    if (!work.needed())
        return output;
    const bool own_png = work.own_png_resolution();
    const std::vector<QImage> pages = work.jpeg || !own_png ? canvas.compose(request) : std::vector<QImage>{};
    const std::vector<QImage> pngs = own_png ? pictures_at(request, work.png_dpi) : pages;
    // After a failed picture none is written: the rest would only fail the same way.
    for (size_t page = 0; page < pngs.size() && !work.png_dir.isEmpty() && output.error.isEmpty(); ++page)
        output.error = write_png_file(pngs[page], QDir(work.png_dir).filePath(png_name(index, page)));
    for (size_t page = 0; page < pages.size() && work.jpeg; ++page) {
        output.jpeg_pages.push_back(page_to_jpeg(pages[page]));
        if (output.jpeg_pages.back().isEmpty())
            output.error = QStringLiteral("第%1张第%2页无法编码为JPEG").arg(index + 1).arg(page + 1);
    }
    return output;
}

using SheetConsumer = std::function<bool(size_t index, SheetOutput &sheet)>;

// Composes the sheets on all cores, each worker in a canvas of its own, and hands them to
// `consume` in order as they are ready, so the PDF grows page by page. Stops early when
// `consume` returns false.
void make_sheets_in_order(const std::vector<SheetRequest> &sheets, const RasterWork &raster,
                          const SheetConsumer &consume)
{
    std::vector<std::optional<SheetOutput>> ready(sheets.size());
    std::mutex mutex;
    std::condition_variable one_ready;
    std::atomic<size_t> next{0};
    size_t handed_on = 0; // sheets consumed so far
    std::condition_variable one_consumed;
    auto make_one = [&](size_t i, RasterSheetCanvas &canvas) {
        SheetOutput output = make_sheet(sheets[i], i, raster, canvas);
        const std::lock_guard lock(mutex);
        ready[i] = std::move(output);
        one_ready.notify_all();
    };
    // This thread composes too, between handing finished sheets on: one worker fewer. Without
    // raster work there is nothing to share out.
    const size_t cores = raster.needed() ? std::max(2u, std::thread::hardware_concurrency()) : 1;
    // Workers stay at most this many sheets ahead of the file, so a slow disk does not pile up
    // finished pages in memory.
    const size_t lead = 2 * cores;
    auto work = [&] {
        RasterSheetCanvas canvas;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                one_consumed.wait(lock, [&] { return next >= sheets.size() || next < handed_on + lead; });
            }
            const size_t i = next++;
            if (i >= sheets.size())
                return;
            make_one(i, canvas);
        }
    };
    std::vector<std::jthread> workers;
    for (size_t k = 1; k < std::min(cores, sheets.size()); ++k)
        workers.emplace_back(work);
    RasterSheetCanvas canvas;
    for (size_t i = 0; i < sheets.size(); ++i) {
        std::unique_lock lock(mutex);
        while (!ready[i]) {
            lock.unlock();
            if (const size_t mine = next++; mine < sheets.size()) {
                make_one(mine, canvas);
                lock.lock();
            } else {
                lock.lock();
                one_ready.wait(lock, [&] { return ready[i].has_value(); });
            }
        }
        SheetOutput sheet = std::move(*ready[i]);
        ready[i].reset();
        lock.unlock();
        const bool go_on = consume(i, sheet);
        lock.lock();
        handed_on = i + 1;
        if (!go_on)
            next = sheets.size(); // no new sheets; those under way finish and are dropped
        one_consumed.notify_all();
        if (!go_on)
            return;
    }
}

// The PDF the sheets go into: streaming JPEG pages, or vector pages painted as each sheet's
// turn comes.
class SheetsPdf {
public:
    SheetsPdf(const QString &path, bool raster)
    {
        if (raster)
            raster_.emplace(path);
        else
            vector_.emplace(path);
    }

    QString add(const SheetRequest &request, SheetOutput &sheet)
    {
        if (vector_)
            return vector_->add_sheet(sheet_vector_pages(request)).error;
        for (QByteArray &page : sheet.jpeg_pages) {
            if (const PdfWriteResult added = raster_->add_page(page); !added.ok)
                return added.error;
            page = QByteArray(); // on its way to the file now
        }
        return {};
    }

    PdfWriteResult finish() { return vector_ ? vector_->finish() : raster_->finish(); }

private:
    std::optional<PdfDocument> raster_;
    std::optional<VectorPdf> vector_;
};

std::vector<SheetRequest> sheet_requests(const SheetsWords &words, const SheetsOptions &options)
{
    return hemo::sheet_requests(words.words, SheetRequest{{}, options.sheet, options.lookup_meanings});
}

// Looks up every sheet's meanings (cache first, then the service) before any sheet is composed,
// and gives each sheet the painting of its page-2 texts.
void add_meanings(std::vector<SheetRequest> &sheets, MeaningOptions source, bool offline, QTextStream &errors)
{
    source.offline = source.offline || offline;
    std::vector<std::vector<std::string>> words;
    for (const SheetRequest &sheet : sheets)
        words.push_back(sheet.words);
    std::vector<MeaningTexts> texts = look_up_sheet_meanings(words, source, errors);
    for (size_t i = 0; i < sheets.size(); ++i)
        sheets[i].paint_meaning_texts = [meanings = std::move(texts[i])](QPainter &painter) {
            paint_meaning_texts(painter, meanings.meanings_left, meanings.meanings_right);
        };
}

// Why a vector PDF of these sheets would pass the engine's offsets; empty when it fits. Asked
// before any work, so nothing is composed in vain and no broken file is ever written.
QString vector_size_refusal(const std::vector<SheetRequest> &sheets, const SheetsOptions &options)
{
    if (options.raster)
        return {};
    std::int64_t pages = 0;
    for (const SheetRequest &sheet : sheets)
        pages += sheet_page_count(sheet);
    if (pages <= vector_pdf_page_limit)
        return {};
    // A print job is a vector PDF too, on its way to the print system; --raster does not print.
    if (!options.print_queue.isEmpty())
        return QStringLiteral("打印失败：%1页超出一个打印作业的上限（%2页）；请分成几次打印。")
            .arg(pages)
            .arg(vector_pdf_page_limit);
    return QStringLiteral("导出PDF失败：%1页超出矢量PDF的上限（%2页）；请分成几次生成，或用 --raster。")
        .arg(pages)
        .arg(vector_pdf_page_limit);
}

// False when the stroke table is damaged: the sheet would blame the characters for it.
bool report_characters_without_strokes(const std::vector<std::string> &words, QTextStream &errors)
{
    if (const QString damage = shipped_stroke_table_damage(); !damage.isEmpty()) {
        errors << damage << QLatin1Char('\n');
        return false;
    }
    const std::vector<QString> missing = characters_without_stroke_data(words);
    if (!missing.empty())
        errors << without_stroke_data_message(missing) << QLatin1Char('\n');
    return true;
}

// --print: the queue is asked for before any work, then one job of every sheet's pages.
SheetsExit print_sheet_requests(const SheetsWords &words, const SheetsOptions &options, QTextStream &errors,
                                const MeaningOptions &meanings)
{
    const std::optional<QString> queue = print_queue_for(options.print_queue, errors);
    if (!queue)
        return sheets_failed;
    std::vector<SheetRequest> sheets = sheet_requests(words, options);
    if (const QString refusal = vector_size_refusal(sheets, options); !refusal.isEmpty()) {
        errors << refusal << QLatin1Char('\n');
        return sheets_failed;
    }
    if (options.sheet.kind == SheetKind::strokes && !report_characters_without_strokes(words.words, errors))
        return sheets_failed;
    if (options.lookup_meanings)
        add_meanings(sheets, meanings, options.offline, errors);
    return print_sheets(sheets, *queue, errors);
}

}  // namespace

SheetsExit run_sheets(const SheetsOptions &options, const QString &run_directory, QTextStream &errors,
                      const MeaningOptions &meanings)
{
    const std::optional<SheetsWords> words = read_sheets_words_reporting(options.words, options.words_file, errors);
    if (!words)
        return sheets_failed;
    if (!options.print_queue.isEmpty())
        return print_sheet_requests(*words, options, errors, meanings);
    const QString pdf_path = options.pdf_path.isEmpty()
                                 ? pdf_file_path(pdf_export_folder(run_directory), words->export_name)
                                 : options.pdf_path;
    // Refusals first: a run refused makes no folders.
    std::vector<SheetRequest> sheets = sheet_requests(*words, options);
    if (const QString refusal = vector_size_refusal(sheets, options); !refusal.isEmpty()) {
        errors << refusal << QLatin1Char('\n');
        return sheets_failed;
    }
    if (options.sheet.kind == SheetKind::strokes && !report_characters_without_strokes(words->words, errors))
        return sheets_failed;
    if (!options.png_dir.isEmpty() && !QDir().mkpath(options.png_dir)) {
        errors << QStringLiteral("无法创建文件夹 %1\n").arg(QDir::toNativeSeparators(options.png_dir));
        return sheets_failed;
    }
    if (PdfWriteResult folder = make_folder_for(pdf_path); !folder.ok) {
        errors << folder.error << QLatin1Char('\n');
        return sheets_failed;
    }
    if (options.lookup_meanings)
        add_meanings(sheets, meanings, options.offline, errors);
    SheetsPdf document(pdf_path, options.raster);
    QString failure;
    make_sheets_in_order(sheets, {options.png_dir, options.raster, options.png_dpi}, [&](size_t index, SheetOutput &sheet) {
        failure = sheet.error.isEmpty() ? document.add(sheets[index], sheet) : sheet.error;
        if (failure.isEmpty() && sheets.size() > 1)
            errors << QStringLiteral("已完成 %1/%2 张\n").arg(index + 1).arg(sheets.size()) << Qt::flush;
        return failure.isEmpty();
    });
    const PdfWriteResult written = failure.isEmpty() ? document.finish() : PdfWriteResult{false, failure};
    if (!written.ok) {
        errors << written.error << QLatin1Char('\n');
        return sheets_failed;
    }
    errors << QStringLiteral("已写入 %1\n").arg(QDir::toNativeSeparators(pdf_path));
    return sheets_done;
}

}  // namespace hemo
