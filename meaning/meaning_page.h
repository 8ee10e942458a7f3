#pragma once
// Page 2, the meaning page: the two meaning texts laid out as rich text in the two frames of the
// meaning-page background, words 1 to 10 on the left, 11 to 20 on the right.
//
// The painting takes any QPainter in page coordinates (3508 x 2480), so the same call draws the
// raster page and a vector (PDF) page; the text stays text.

#include <QImage>
#include <QString>

#include <string>

class QPainter;
class QTextDocument;

namespace hemo {

// Each half: laid out in a view 1654 wide, cut to 1640 x 2340, drawn at its origin.
inline constexpr int meaning_view_width = 1654;
inline constexpr int meaning_picture_width = 1640;
inline constexpr int meaning_picture_height = 2340;
inline constexpr int meaning_left_x = 80;
inline constexpr int meaning_right_x = 1796;
inline constexpr int meaning_top = 80;
// The text's size as a browser draws <font size="6">: xx-large, twice the 16 px default. At
// 300 dpi that is about 8 pt, small for a child; text that fits is drawn larger in steps of
// meaning_font_step up to the largest size, while it still fits, so a few words fill their half.
inline constexpr int meaning_font_pixels = 32;
inline constexpr int meaning_largest_font_pixels = 56;
// Text that does not fit at 32 px is drawn smaller in steps of this, down to the smallest size.
inline constexpr int meaning_font_step = 2;
inline constexpr int meaning_smallest_font_pixels = 20;

// The face for the Latin letters of the meaning text (the HTML's "Arial"): one that holds every
// pinyin letter, ǖ ǘ ǚ ǜ included. Chinese characters come from meaning_chinese_family().
QString meaning_latin_family();
QString meaning_chinese_family();

// A meaning text (GBK, "<br>" line breaks) as the HTML the page lays out: double quotes
// removed, wrapped in <font size="6"face="Arial" color="black">…</font>.
QString meaning_html(const std::string &meanings);

// The laid-out half: the HTML in the page's faces, from 32 px grown up to 56 px while it fits
// 2340 px, or shrunk down to 20 px until it fits; if it does not fit even then, cut after the
// last whole line that fits, that line ending in "……". `font_pixels`, when given, receives the
// size used.
void lay_out_meaning_text(QTextDocument &document, const std::string &meanings, int *font_pixels = nullptr);

// The size both halves of a page are drawn at: the size each half would take alone, the smaller
// of the two, so the entries of one page look alike (an empty half does not count).
int meaning_page_font_pixels(const std::string &meanings_left, const std::string &meanings_right);

// Draws both halves on the page at their places, at meaning_page_font_pixels(); the right one is
// drawn even when empty.
void paint_meaning_texts(QPainter &painter, const std::string &meanings_left, const std::string &meanings_right);
// The background, then the texts.
void paint_meaning_page(QPainter &painter, const std::string &meanings_left, const std::string &meanings_right);

// The raster page: 3508 x 2480, the meaning-page background with the texts on it.
QImage compose_meaning_page(const std::string &meanings_left, const std::string &meanings_right);
// The same on `canvas`, a page made ready beforehand by meaning_page_canvas().
QImage compose_meaning_page(QImage canvas, const std::string &meanings_left, const std::string &meanings_right);
// A copy of the background with pixels of its own: copying 35 MB is most of the cost of page 2,
// so a caller may make the canvas while it still waits for the meanings.
QImage meaning_page_canvas();

}  // namespace hemo
