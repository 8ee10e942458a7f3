#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "meaning/meaning_page.h"
#include "meaning/meaning_lookups.h"
#include "support/text/codec.h"
#include "output/page_image.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <cstdio>
using namespace hemo;
static double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    register_font_substitutions();
    SheetRequest r;
    for (int i = 0; i < 20; ++i) r.words.push_back(codec::utf8_to_gbk(i % 2 ? "旅行" : "绿树"));
    r.lookup_meanings = true;
    std::string left, right;
    for (int i = 1; i <= 10; ++i) left += meaning_entry(i, codec::utf8_to_gbk("lǚ xíng 去外地办事或游览。<br>"));
    r.paint_meaning_texts = [&](QPainter &p) { paint_meaning_texts(p, left, left); };
    auto pages = sheet_vector_pages(r);
    for (int round = 0; round < 3; ++round)
    for (double scale : {964.0 / 3508, 1156.0 / 3508, 1387.0/3508}) {
        for (size_t k = 0; k < pages.size(); ++k) {
            QElapsedTimer t; t.start();
            QImage img(int(3508 * scale), int(2480 * scale), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            pages[k](p);
            p.end();
            std::printf("round %d scale %.3f page %zu: %.1f ms\n", round, scale, k, ms(t));
        }
    }
    QElapsedTimer t; t.start();
    QImage big = render_page(pages[0], 300);
    std::printf("300 dpi page 1: %.1f ms\n", ms(t)); t.restart();
    QImage big2 = render_page(pages[1], 300);
    std::printf("300 dpi page 2: %.1f ms\n", ms(t));
}
