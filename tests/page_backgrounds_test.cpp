/*
 * Checks the two shared page backgrounds pixel by pixel. Each probe names a point that must be
 * exactly grey (51, 51, 51) or exactly white, and mismatches lists every probe that is not, so one
 * run shows all failing points. The probes are written for the left half, and each page is checked
 * again with every x moved 1717 px right. A last test gets the backgrounds from several threads at
 * once and paints on a copy to show the shared picture is one object and stays as it was.
 */
#include "copybook/page_backgrounds.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// x and y are left-half coordinates, ink says whether the point must be grey or white, and what
// labels the point in failure output.
struct Probe {
    int x, y;
    bool ink;
    const char *what;
};

// Lists the probes that are ink but should be white, or white but should be ink.
std::vector<std::string> mismatches(const QImage &page, const std::vector<Probe> &probes, int shift)
{
    // The comparison is exact, so any other grey, such as a blended edge pixel, counts as a
    // mismatch.
    std::vector<std::string> wrong;
    for (const Probe &probe : probes) {
        const QRgb pixel = page.pixel(probe.x + shift, probe.y);
        const QRgb expected = probe.ink ? qRgb(51, 51, 51) : qRgb(255, 255, 255);
        if (pixel != expected)
            wrong.push_back(std::string(probe.what) + " at " + std::to_string(probe.x + shift) + "," +
                            std::to_string(probe.y));
    }
    return wrong;
}

// The probes of one half of the copybook grid, left half coordinates; the right half is the
// same 1717 px further right.
const std::vector<Probe> copybook_half_probes = {
    {59, 1000, true, "frame left side, first column"},     {62, 1000, true, "frame left side, last column"},
    {58, 1000, false, "outside the frame's left side"},    {63, 1000, false, "inside the frame's left side"},
    {1728, 1000, true, "frame right side"},                {1731, 1000, true, "frame right side, last column"},
    {1727, 1000, false, "inside the frame's right side"},  {1732, 1000, false, "outside the frame's right side"},
    {800, 59, true, "frame top"},                          {800, 62, true, "frame top, last row"},
    {800, 58, false, "above the frame"},                   {800, 63, false, "below the frame top"},
    {800, 2425, true, "frame bottom"},                     {800, 2428, true, "frame bottom, last row"},
    {800, 2424, false, "above the frame bottom"},          {800, 2429, false, "below the frame"},
    // The pinyin band of the first block: lines at 95, 132 and 168 (the cell row's top).
    {800, 95, true, "pinyin line 2"},                      {800, 98, true, "pinyin line 2, last row"},
    {800, 94, false, "above pinyin line 2"},               {800, 99, false, "below pinyin line 2"},
    {800, 132, true, "pinyin line 3"},                     {800, 131, false, "above pinyin line 3"},
    {800, 136, false, "below pinyin line 3"},              {800, 168, true, "cell row top, block 1"},
    {800, 167, false, "above cell row top, block 1"},      {800, 172, false, "below cell row top, block 1"},
    // A later block: the band counts from the lower half of the thick line above it.
    {800, 332, true, "pinyin line 2, block 2"},            {800, 331, false, "above pinyin line 2, block 2"},
    {800, 369, true, "pinyin line 3, block 2"},            {800, 373, false, "below pinyin line 3, block 2"},
    // The tops of every cell row.
    {800, 405, true, "cell row top 2"},                    {800, 404, false, "above cell row top 2"},
    {800, 642, true, "cell row top 3"},                    {800, 879, true, "cell row top 4"},
    {800, 1116, true, "cell row top 5"},                   {800, 1353, true, "cell row top 6"},
    {800, 1590, true, "cell row top 7"},                   {800, 1827, true, "cell row top 8"},
    {800, 2064, true, "cell row top 9"},                   {800, 2301, true, "cell row top 10"},
    {800, 2300, false, "above cell row top 10"},
    // 8-px bottom lines.
    {800, 292, true, "thick line 1, first row"},           {800, 299, true, "thick line 1, last row"},
    {800, 291, false, "above thick line 1"},               {800, 300, false, "below thick line 1"},
    {800, 529, true, "thick line 2"},                      {800, 536, true, "thick line 2, last row"},
    {800, 537, false, "below thick line 2"},               {800, 2188, true, "thick line 9"},
    {800, 2195, true, "thick line 9, last row"},           {800, 2196, false, "below thick line 9"},
    // Dashed horizontal centre line: 230..233, a dash from 63 to 74, a gap to 81.
    {63, 230, true, "centre dash 1 start"},                {74, 233, true, "centre dash 1 end"},
    {75, 231, false, "centre gap 1 start"},                {81, 231, false, "centre gap 1 end"},
    {82, 231, true, "centre dash 2"},                      {70, 229, false, "above the centre line"},
    {70, 234, false, "below the centre line"},             {82, 467, true, "centre dash, block 2"},
    // Solid cell verticals run through the cell row only.
    {197, 200, true, "cell line 2"},                       {200, 200, true, "cell line 2, last column"},
    {196, 200, false, "left of cell line 2"},              {201, 200, false, "right of cell line 2"},
    {197, 110, false, "cell line 2 stays out of the band"}, {1588, 2350, true, "cell line 12, row 10"},
    {1450, 1400, true, "cell line 11, row 6"},             {1592, 2350, false, "right of cell line 12"},
    // Dashed cell centres: 126..129, a dash from 172 to 183, a gap to 190.
    {126, 172, true, "cell centre dash start"},            {129, 183, true, "cell centre dash end"},
    {127, 184, false, "cell centre gap start"},            {127, 190, false, "cell centre gap end"},
    {127, 191, true, "cell centre dash 2"},                {125, 175, false, "left of cell centre"},
    {130, 175, false, "right of cell centre"},             {127, 110, false, "cell centre stays out of the band"},
    {1651, 172, true, "cell centre 12"},                   {1654, 172, true, "cell centre 12, last column"},
    {1655, 172, false, "right of cell centre 12"},
};

// The triangle's tip is at x 16 and its base lies near x 57, between y 1205 and 1275. The probes
// just outside the top and bottom corners must be white.
const std::vector<Probe> margin_triangle_probes = {
    {16, 1240, true, "triangle tip"},     {15, 1240, false, "left of the tip"},
    {57, 1205, true, "near the top corner"},  {57, 1275, true, "near the bottom corner"},
    {57, 1199, false, "above the triangle"}, {57, 1281, false, "below the triangle"},
    {40, 1240, true, "triangle middle"},  {50, 1215, true, "inside the upper edge"},
    {40, 1215, false, "outside the upper edge"},
};

// Page 2: two frames of 3 px lines.
const std::vector<Probe> meaning_half_probes = {
    {59, 1000, true, "left side"},    {61, 1000, true, "left side, last column"},
    {58, 1000, false, "outside left"}, {62, 1000, false, "inside left"},
    {1729, 1000, true, "right side"}, {1731, 1000, true, "right side, last column"},
    {1728, 1000, false, "inside right"}, {1732, 1000, false, "outside right"},
    {800, 59, true, "top"},           {800, 61, true, "top, last row"},
    {800, 58, false, "above top"},    {800, 62, false, "below top"},
    {800, 2426, true, "bottom"},      {800, 2428, true, "bottom, last row"},
    {800, 2425, false, "above bottom"}, {800, 2429, false, "below bottom"},
    {800, 168, false, "no grid on page 2"}, {126, 172, false, "no cell centres on page 2"},
};

// isGrayscale with no alpha channel means every pixel has equal red, green and blue. The size must
// match exactly.
void expect_rgb_page(const QImage &page)
{
    EXPECT_EQ(page.size(), QSize(3508, 2480));
    EXPECT_FALSE(page.hasAlphaChannel());
    EXPECT_TRUE(page.isGrayscale());  // nothing but the grey and white
}

TEST(PageBackgrounds, CopybookGridLandsOnItsPixelsInBothHalves)
{
    const QImage &page = hemo::copybook_background();
    expect_rgb_page(page);
    // Block rows repeat every 237 px: cell row tops at 168, 405, …, 2301 (168 + 9 × 237), thick
    // lines at 292 and 529 through 2188, and the centre dash at 230 and 467. This is why the block
    // 2 pinyin lines sit at 95 + 237 = 332 and 132 + 237 = 369.
    EXPECT_EQ(mismatches(page, copybook_half_probes, 0), std::vector<std::string>{});
    EXPECT_EQ(mismatches(page, copybook_half_probes, 1717), std::vector<std::string>{});
    EXPECT_EQ(mismatches(page, margin_triangle_probes, 0), std::vector<std::string>{});
    // x 1760 lies between the left half's frame, which ends at 1731, and the right half's frame,
    // which starts at 59 + 1717 = 1776.
    EXPECT_EQ(page.pixel(1760, 1240), qRgb(255, 255, 255)) << "one triangle only, in the left margin";
}

// Page 2's frames are 3 px wide (59..61). The points where page 1 has its first cell row top and
// its first cell centre must be white here.
TEST(PageBackgrounds, MeaningPageHasTwoFramesOnly)
{
    const QImage &page = hemo::meaning_page_background();
    expect_rgb_page(page);
    EXPECT_EQ(mismatches(page, meaning_half_probes, 0), std::vector<std::string>{});
    EXPECT_EQ(mismatches(page, meaning_half_probes, 1717), std::vector<std::string>{});
    // The tip point of page 1's triangle stays white.
    EXPECT_EQ(mismatches(page, {{16, 1240, false, "no triangle on page 2"}}, 0), std::vector<std::string>{});
}

TEST(PageBackgrounds, DrawnOnceAndSharedAcrossThreads)
{
    // Threads racing for the first use all get the one picture.
    std::vector<const QImage *> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &hemo::meaning_page_background(); });
    for (std::thread &thread : threads)
        thread.join();
    // Every address matches the one this thread gets afterwards, so all callers share a single
    // image.
    for (const QImage *image : seen)
        EXPECT_EQ(image, &hemo::meaning_page_background());

    // A copy that is painted on leaves the shared picture as it was.
    QImage copy = hemo::copybook_background();
    copy.setPixel(800, 168, qRgb(255, 0, 0));
    // The point (800, 168) is the first cell row's top line, still grey in the shared picture.
    EXPECT_EQ(hemo::copybook_background().pixel(800, 168), qRgb(51, 51, 51));
}

}  // namespace
