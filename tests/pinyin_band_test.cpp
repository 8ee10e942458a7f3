// Pinyin in the four-line band, looked at pixel by pixel on the 300-dpi page and on pages painted
// at 96 dpi and at the preview's opening scale (about 81 dpi).

#include "common/user_folders.h"
#include "copybook/copybook_page.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "output/page_image.h"
#include "support/text/codec.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Word {
    const char *text;
    int marks;  // tone marks, each dot of ü, i and j: pieces of ink in the band's upper space
};

// Each word on a row of the left half and again on the same row of the right half.
const Word words[] = {{"女儿", 4}, {"绿色", 4}, {"旅行", 4}, {"毛驴", 4}, {"国家", 4}, {"一心一意", 4}};

hemo::SheetRequest request_for(bool with_words)
{
    hemo::SheetRequest request;
    request.options.tracing = false;
    request.options.show_pinyin = true;
    request.words.resize(20);
    if (with_words)
        for (size_t i = 0; i < std::size(words); ++i)
            request.words[i] = request.words[i + 10] = hemo::codec::utf8_to_gbk(words[i].text);
    return request;
}

// The page at `dpi`: the 300-dpi raster page, or the vector painting rendered at that resolution.
QImage page_at(int dpi, bool with_words)
{
    const hemo::SheetRequest request = request_for(with_words);
    if (dpi == 300)
        return hemo::compose_sheet_pages(request).front();
    return hemo::render_page(hemo::sheet_vector_pages(request).front(), dpi);
}

int grey(QRgb pixel)
{
    return qGray(pixel);
}

// The band of one row, as device rows and the ink the pinyin put there.
class Band {
public:
    Band(const QImage &page, const QImage &background, size_t row, int dpi)
        : page_(page), background_(background), scale_(dpi / 300.0)
    {
        const std::array<int, 4> tops = hemo::pinyin_band_lines(row);
        const int left = row < 10 ? 65 : 1780;
        left_ = int(left * scale_);
        right_ = int((left + 700) * scale_);
        // A line's rows: where the background is dark at a column right of the pinyin, clear of
        // every vertical line.
        const int probe = int((left + 1060) * scale_);
        for (size_t k = 0; k < 4; ++k) {
            int y = int(std::floor(tops[k] * scale_)) - 2;
            while (grey(background.pixel(probe, y)) > 200)
                ++y;
            lines_[k].first = y;
            while (grey(background.pixel(probe, y + 1)) <= 200)
                ++y;
            lines_[k].last = y;
        }
    }

    bool ink(int x, int y) const { return std::abs(grey(page_.pixel(x, y)) - grey(background_.pixel(x, y))) > 40; }
    bool dark(int x, int y) const { return grey(page_.pixel(x, y)) < 170 && grey(background_.pixel(x, y)) > 200; }

    // Ink at (x, y) belongs to a stroke that runs across rows `from` to `to` (an ascender through
    // the second line, a descender through the third).
    bool crossing(int x, int from, int to) const
    {
        for (int dx = -1; dx <= 1; ++dx) {
            bool all = true;
            for (int y = from; y <= to && all; ++y)
                all = ink(x + dx, y);
            if (all)
                return true;
        }
        return false;
    }

    // Whether ink at column x goes on below row y (a descender on its way down).
    bool goes_down(int x, int y) const
    {
        for (int dx = -2; dx <= 2; ++dx)
            if (ink(x + dx, y + 1) || ink(x + dx, y + 2))
                return true;
        return false;
    }

    // What is wrong around line k: ink on it or on the light row either side of it, other than
    // where letters must touch it: ascenders cross the second line, letters rest on the third
    // and descenders cross it.
    std::string fault_around_line(size_t k) const
    {
        const int from = lines_[k].first - 1, to = lines_[k].last + 1;
        for (int y = from; y <= to; ++y)
            for (int x = left_; x <= right_; ++x) {
                if (!ink(x, y))
                    continue;
                // An ascender comes up from the body into the line, or through it.
                if (k == 1 && (y == from ? crossing(x, from, to) : crossing(x, y, to + 1)))
                    continue;
                if (k == 2 && (y == from || y == to || goes_down(x, lines_[k].last)))
                    continue;
                return "ink at x " + std::to_string(x) + " y " + std::to_string(y) + " near line " +
                       std::to_string(k + 1) + " (rows " + std::to_string(lines_[k].first) + " to " +
                       std::to_string(lines_[k].last) + ")";
            }
        return {};
    }

    // Dark pieces wholly inside the upper space, apart from the rows next to its lines.
    int marks() const
    {
        const int top = lines_[0].last + 2, bottom = lines_[1].first - 2;
        const int width = right_ - left_ + 1;
        std::vector<int> label(size_t(width * (bottom - top + 1)), 0);
        int pieces = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left_; x <= right_; ++x) {
                if (label[size_t((y - top) * width + x - left_)] || !dark(x, y))
                    continue;
                ++pieces;
                bool touches_body = false;
                std::vector<std::pair<int, int>> todo{{x, y}};
                label[size_t((y - top) * width + x - left_)] = pieces;
                while (!todo.empty()) {
                    const auto [px, py] = todo.back();
                    todo.pop_back();
                    touches_body |= py == bottom && (ink(px - 1, py + 1) || ink(px, py + 1) || ink(px + 1, py + 1));
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = px + dx, ny = py + dy;
                            if (nx < left_ || nx > right_ || ny < top || ny > bottom)
                                continue;
                            int &l = label[size_t((ny - top) * width + nx - left_)];
                            if (!l && dark(nx, ny)) {
                                l = pieces;
                                todo.emplace_back(nx, ny);
                            }
                        }
                }
                if (touches_body)  // an ascender on its way down, not a mark
                    --pieces, label[size_t((y - top) * width + x - left_)] = -1;
            }
        return pieces;
    }

private:
    struct Rows {
        int first = 0, last = 0;
    };
    const QImage &page_;
    const QImage &background_;
    double scale_;
    int left_ = 0, right_ = 0;
    std::array<Rows, 4> lines_{};
};

class PinyinBand : public ::testing::TestWithParam<int> {
protected:
    hemo::test::TemporaryUserFolders folders_;
};

TEST_P(PinyinBand, LettersStayOffTheLinesAndMarksStandApart)
{
    const int dpi = GetParam();
    const QImage page = page_at(dpi, true), background = page_at(dpi, false);
    for (size_t i = 0; i < std::size(words); ++i)
        for (size_t row : {i, i + 10}) {
            const Band band(page, background, row, dpi);
            for (size_t line = 0; line < 4; ++line)
                EXPECT_EQ(band.fault_around_line(line), "") << words[i].text << " row " << row + 1 << " at " << dpi;
            EXPECT_EQ(band.marks(), words[i].marks) << words[i].text << " row " << row + 1 << " at " << dpi;
        }
}

// The printed page, a page painted for the screen at 96 dpi, and at the preview's opening
// scale (27 % of 300 dpi).
INSTANTIATE_TEST_SUITE_P(Resolutions, PinyinBand, ::testing::Values(300, 96, 81));

}  // namespace
