// The main window's "笔顺" tab: the animated stroke order of a character typed there or picked
// from the word list.

#include "app/main_window/main_window.h"
#include "app/strokes/stroke_order_panel.h"

#include <QVBoxLayout>

namespace hemo {

void MainWindow::make_stroke_order_page(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    stroke_panel_ = new StrokeOrderPanel(page);
    layout->addWidget(stroke_panel_);
}

} // namespace hemo
