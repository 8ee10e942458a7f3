#include "meaning/meaning_page.h"

#include "copybook/fonts.h"
#include "copybook/page_backgrounds.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace hemo {
namespace {

// A browser's page starts 8 px in from the view's edges.
constexpr qreal browser_body_margin = 8;
const QString ellipsis = QStringLiteral("……");

// The HTML names "Arial"; the page draws it with the faces that hold every letter of the text.
void use_page_faces(QTextDocument &document)
{
    QTextCharFormat format;
    format.setFontFamilies({meaning_latin_family(), meaning_chinese_family()});
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

// Qt scales <font size="6"> from the default font as a browser does (xx-large, twice the
// default), so a default of 16 px gives the browser's 32 px, and half of any size gives it.
void set_text_pixels(QTextDocument &document, int pixels)
{
    if (document.defaultFont().pixelSize() == pixels / 2)
        return;  // a new default font lays the whole text out again
    QFont font(meaning_latin_family());
    font.setPixelSize(pixels / 2);
    document.setDefaultFont(font);
}

bool fits(const QTextDocument &document)
{
    return document.size().height() <= meaning_picture_height;
}

// The document position just after the last line whose bottom is inside the picture.
int end_of_last_fitting_line(QTextDocument &document)
{
    int end = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (top + line.rect().bottom() > meaning_picture_height - browser_body_margin)
                return end;
            end = block.position() + line.textStart() + line.textLength();
        }
    }
    return end;
}

// Cuts after the last line that fits and ends it with "……", taking characters off that line
// while the ellipsis would push it over the edge.
void cut_to_fit(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.setPosition(end_of_last_fitting_line(document));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(ellipsis);
    while (!fits(document) && cursor.position() > int(ellipsis.size())) {
        cursor.setPosition(cursor.position() - int(ellipsis.size()));
        cursor.deletePreviousChar();
        cursor.setPosition(cursor.position() + int(ellipsis.size()));
    }
}

// The document laid out for `meanings` at the given size; nothing is cut.
void set_up(QTextDocument &document, const std::string &meanings, int pixels)
{
    document.setDocumentMargin(browser_body_margin);
    document.setTextWidth(meaning_picture_width);
    set_text_pixels(document, pixels);
    document.setHtml(meaning_html(meanings));
    use_page_faces(document);
}

bool fits_at(QTextDocument &document, int pixels)
{
    set_text_pixels(document, pixels);
    return fits(document);
}

// Grows from 32 px while the text still fits, up to the largest size, else shrinks until it fits
// or the smallest size is reached. Text taller at a larger size is the rule, so the size is
// found by halving the range of steps: four or five layouts instead of up to twelve, which
// matters since each one lays out the whole half. Leaves the document laid out at that size.
int fitting_pixels(QTextDocument &document)
{
    const bool grows = fits_at(document, meaning_font_pixels);
    // Sizes known to fit (`fitting`) and known not to (`too_large`, or one step past the end).
    int fitting = grows ? meaning_font_pixels : meaning_smallest_font_pixels;
    int too_large = grows ? meaning_largest_font_pixels + meaning_font_step : meaning_font_pixels;
    while (too_large - fitting > meaning_font_step) {
        const int middle = fitting + (too_large - fitting) / (2 * meaning_font_step) * meaning_font_step;
        (fits_at(document, middle) ? fitting : too_large) = middle;
    }
    set_text_pixels(document, fitting);  // the last size tried may have been another
    return fitting;
}

// Draws a half laid out by fitting_pixels() at the page's size, cut when even that is too large.
void paint_half(QPainter &painter, QTextDocument &document, int pixels, int x)
{
    set_text_pixels(document, pixels);
    if (!fits(document))
        cut_to_fit(document);
    const QRectF picture(0, 0, meaning_picture_width, meaning_picture_height);
    // Inside the frames the background is white, as a browser's empty page is: nothing to fill.
    painter.save();
    painter.translate(x, meaning_top);
    document.drawContents(&painter, picture);
    painter.restore();
}

// Both halves laid out, and the size the page draws them at.
struct PageHalves {
    QTextDocument left, right;
    int pixels = meaning_font_pixels;

    PageHalves(const std::string &meanings_left, const std::string &meanings_right)
    {
        set_up(left, meanings_left, meaning_font_pixels);
        set_up(right, meanings_right, meaning_font_pixels);
        pixels = fitting_pixels(left);
        if (!meanings_right.empty())
            pixels = std::min(pixels, fitting_pixels(right));
    }
};

}  // namespace

QString meaning_latin_family()
{
    return pinyin_font_family();  // the pages' one Latin face, as on page 1's pinyin lines
}

QString meaning_chinese_family()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QString meaning_html(const std::string &meanings)
{
    const std::string unquoted = replace_several(meanings, {{"\"", ""}});
    return QStringLiteral("<font size=\"6\"face=\"Arial\" color=\"black\">") + codec::gbk_to_qstring(unquoted) +
           QStringLiteral("</font>");
}

void lay_out_meaning_text(QTextDocument &document, const std::string &meanings, int *font_pixels)
{
    set_up(document, meanings, meaning_font_pixels);
    const int pixels = fitting_pixels(document);
    if (!fits(document))
        cut_to_fit(document);
    if (font_pixels)
        *font_pixels = pixels;
}

int meaning_page_font_pixels(const std::string &meanings_left, const std::string &meanings_right)
{
    return PageHalves(meanings_left, meanings_right).pixels;
}

void paint_meaning_texts(QPainter &painter, const std::string &meanings_left, const std::string &meanings_right)
{
    register_font_substitutions();
    PageHalves halves(meanings_left, meanings_right);
    paint_half(painter, halves.left, halves.pixels, meaning_left_x);
    paint_half(painter, halves.right, halves.pixels, meaning_right_x);
}

void paint_meaning_page(QPainter &painter, const std::string &meanings_left, const std::string &meanings_right)
{
    painter.drawImage(QPoint(0, 0), meaning_page_background());
    paint_meaning_texts(painter, meanings_left, meanings_right);
}

QImage compose_meaning_page(const std::string &meanings_left, const std::string &meanings_right)
{
    return compose_meaning_page(meaning_page_background(), meanings_left, meanings_right);
}

QImage compose_meaning_page(QImage canvas, const std::string &meanings_left, const std::string &meanings_right)
{
    QPainter painter(&canvas);  // a canvas still shared with the background gets its own pixels here
    paint_meaning_texts(painter, meanings_left, meanings_right);
    painter.end();
    return canvas;
}

QImage meaning_page_canvas()
{
    QImage canvas = meaning_page_background();
    canvas.bits();  // detaches: the copy happens now
    return canvas;
}

}  // namespace hemo
