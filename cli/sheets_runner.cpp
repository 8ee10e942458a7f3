#include "cli/sheets_runner.h"

#include "cli/sheets_meanings.h"
#include "cli/sheets_words.h"
#include "config/folders.h"
#include "copybook/copybook_page.h"
#include "copybook/pdf_export.h"
#include "copybook/sheet_pages.h"
#include "meaning/meaning_page.h"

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
    std::vector<QByteArray> jpeg_pages;
    QString error;
};

QString png_name(size_t sheet, size_t page)
{
    return QStringLiteral("sheet-%1-page-%2.png").arg(sheet + 1).arg(page + 1);
}

// One sheet: its page-1 request and, with meanings, page 2's texts.
struct SheetJob {
    SheetRequest request;
    std::optional<MeaningTexts> meanings;
};

std::vector<QImage> compose_pages(const SheetJob &job)
{
    SheetRequest page1_only = job.request;
    page1_only.lookup_meanings = false;
    std::vector<QImage> pages = compose_sheet_pages(page1_only);
    if (job.meanings)
        pages.push_back(compose_meaning_page(job.meanings->meanings_left, job.meanings->meanings_right));
    return pages;
}

// Composes one sheet and keeps only its JPEG pages, so memory stays flat however many sheets.
SheetOutput make_sheet(const SheetJob &job, size_t index, const QString &png_dir)
{
    SheetOutput output;
    std::vector<QImage> pages = compose_pages(job);
    for (size_t page = 0; page < pages.size(); ++page) {
        const QString png_path = QDir(png_dir).filePath(png_name(index, page));
        if (!png_dir.isEmpty() && !pages[page].save(png_path, "PNG"))
            output.error = QStringLiteral("无法写入图片 %1").arg(QDir::toNativeSeparators(png_path));
        // Each step lets go of what the next no longer needs: at most two copies of a page live.
        QByteArray picture_bytes = page_picture_bytes(pages[page]);
        pages[page] = QImage();
        output.jpeg_pages.push_back(picture_bytes_to_jpeg(std::move(picture_bytes)));
        if (output.jpeg_pages.back().isEmpty())
            output.error = QStringLiteral("第%1张第%2页无法编码为JPEG").arg(index + 1).arg(page + 1);
    }
    return output;
}

using SheetConsumer = std::function<bool(SheetOutput &sheet)>;

// Composes the sheets on all cores and hands them to `consume` in order as they are ready, so
// the PDF grows page by page. Stops early when `consume` returns false.
void make_sheets_in_order(const std::vector<SheetJob> &sheets, const QString &png_dir, QTextStream &errors,
                          const SheetConsumer &consume)
{
    std::vector<std::optional<SheetOutput>> ready(sheets.size());
    std::mutex mutex;
    std::condition_variable one_ready;
    std::atomic<size_t> next{0};
    size_t finished = 0;
    auto make_one = [&](size_t i) {
        SheetOutput output = make_sheet(sheets[i], i, png_dir);
        const std::lock_guard lock(mutex);
        ready[i] = std::move(output);
        if (sheets.size() > 1)
            errors << QStringLiteral("已完成 %1/%2 张\n").arg(++finished).arg(sheets.size()) << Qt::flush;
        one_ready.notify_all();
    };
    auto work = [&] {
        for (size_t i = next++; i < sheets.size(); i = next++)
            make_one(i);
    };
    // This thread composes too, between handing finished sheets on: one worker fewer.
    const size_t cores = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::jthread> workers;
    for (size_t k = 1; k < std::min(cores, sheets.size()); ++k)
        workers.emplace_back(work);
    for (size_t i = 0; i < sheets.size(); ++i) {
        std::unique_lock lock(mutex);
        while (!ready[i]) {
            lock.unlock();
            if (const size_t mine = next++; mine < sheets.size()) {
                make_one(mine);
                lock.lock();
            } else {
                lock.lock();
                one_ready.wait(lock, [&] { return ready[i].has_value(); });
            }
        }
        SheetOutput sheet = std::move(*ready[i]);
        ready[i].reset();
        lock.unlock();
        if (!consume(sheet)) {
            next = sheets.size();  // no new sheets; those under way finish and are dropped
            return;
        }
    }
}

std::optional<SheetsWords> read_words(const SheetsOptions &options)
{
    return options.words_file.isEmpty() ? words_from_text(options.words) : words_from_file(options.words_file);
}

}  // namespace

SheetsExit run_sheets(const SheetsOptions &options, const QString &run_directory, QTextStream &errors,
                      const MeaningOptions &meanings)
{
    const std::optional<SheetsWords> words = read_words(options);
    if (!words) {
        errors << (options.words_file.isEmpty()
                       ? QStringLiteral("无打印文本！\n")
                       : QStringLiteral("无法读取字词文件，或文件中没有字词：%1\n").arg(options.words_file));
        return sheets_failed;
    }
    if (!options.png_dir.isEmpty() && !QDir().mkpath(options.png_dir)) {
        errors << QStringLiteral("无法创建文件夹 %1\n").arg(QDir::toNativeSeparators(options.png_dir));
        return sheets_failed;
    }
    const QString pdf_path = options.pdf_path.isEmpty()
                                 ? pdf_file_path(pdf_export_folder(run_directory), words->export_name)
                                 : options.pdf_path;
    if (PdfWriteResult folder = make_folder_for(pdf_path); !folder.ok) {
        errors << folder.error << QLatin1Char('\n');
        return sheets_failed;
    }

    std::vector<SheetJob> sheets;
    const std::vector<std::vector<std::string>> sheet_words = split_into_sheets(words->words, copybook_word_limit);
    for (const auto &words_of_sheet : sheet_words)
        sheets.push_back({{words_of_sheet, options.tracing, options.show_pinyin, options.lookup_meanings}, {}});
    if (options.lookup_meanings) {
        MeaningOptions source = meanings;
        source.offline = source.offline || options.offline;
        std::vector<MeaningTexts> texts = look_up_sheet_meanings(sheet_words, source, errors);
        for (size_t i = 0; i < sheets.size(); ++i)
            sheets[i].meanings = std::move(texts[i]);
    }
    PdfDocument document;
    QString failure;
    make_sheets_in_order(sheets, options.png_dir, errors, [&](SheetOutput &sheet) {
        failure = sheet.error;
        for (QByteArray &page : sheet.jpeg_pages) {
            if (!failure.isEmpty())
                break;
            failure = document.add_page(page).error;
            page = QByteArray();  // the document holds its own copy now
        }
        return failure.isEmpty();
    });
    const PdfWriteResult written = failure.isEmpty() ? document.save(pdf_path) : PdfWriteResult{false, failure};
    if (!written.ok) {
        errors << written.error << QLatin1Char('\n');
        return sheets_failed;
    }
    errors << QStringLiteral("已写入 %1\n").arg(QDir::toNativeSeparators(pdf_path));
    return sheets_done;
}

}  // namespace hemo
