#include "app/preview_window.h"

#include "support/codec.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace hemo {

PreviewWindow::PreviewWindow(PrintRequest request, QWidget *parent)
    : QWidget(parent, Qt::Window), request_(std::move(request))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印预览"));
    resize(1055, 910);
    auto *words = new QListWidget(this);
    for (const std::string &word : request_.print_words)
        words->addItem(codec::gbk_to_qstring(word));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(words);
}

}  // namespace hemo
