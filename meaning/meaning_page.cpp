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

void paint_half(QPainter &painter, const std::string &meanings, int x)
{
    QTextDocument document;
    lay_out_meaning_text(document, meanings);
    const QRectF picture(0, 0, meaning_picture_width, meaning_picture_height);
    // Inside the frames the background is white, as a browser's empty page is: nothing to fill.
    painter.save();
    painter.translate(x, meaning_top);
    document.drawContents(&painter, picture);
    painter.restore();
}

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
    document.setDocumentMargin(browser_body_margin);
    document.setTextWidth(meaning_picture_width);
    int pixels = meaning_font_pixels;
    set_text_pixels(document, pixels);
    document.setHtml(meaning_html(meanings));
    use_page_faces(document);
    while (!fits(document) && pixels > meaning_smallest_font_pixels) {
        pixels = std::max(meaning_smallest_font_pixels, pixels - meaning_font_step);
        set_text_pixels(document, pixels);
    }
    if (!fits(document))
        cut_to_fit(document);
    if (font_pixels)
        *font_pixels = pixels;
}

void paint_meaning_texts(QPainter &painter, const std::string &meanings_left, const std::string &meanings_right)
{
    register_font_substitutions();
    paint_half(painter, meanings_left, meaning_left_x);
    paint_half(painter, meanings_right, meaning_right_x);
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
