// The main window's "笔顺" tab: the animated stroke order of a character typed there or picked
// from the word list, and its 练习, whose characters go into the study record of the child
// chosen in the "听写" tab and which can take the edit box's words.

#include "app/main_window/main_window.h"
#include "app/main_window/print_text_box.h"
#include "app/strokes/stroke_order_panel.h"
#include "app/study/study_panel.h"

#include <QVBoxLayout>

namespace hemo {

void MainWindow::make_stroke_order_page(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    stroke_panel_ = new StrokeOrderPanel(page);
    layout->addWidget(stroke_panel_);
    stroke_panel_->set_edit_box_source([this] { return print_text_->toPlainText(); });
    stroke_panel_->set_result_keeper([this](const QString &character, bool right) {
        StudyRecord *record = study_panel_->record();
        const std::optional<StudyChild> child = study_panel_->chosen_child();
        if (!record || !child)
            return QStringLiteral("学习记录不可用，这个字没有记下。");
        const StudyResult written{character, QDateTime::currentDateTime(), right, StudyHow::writing};
        if (const StudyError error = record->record(child->id, {written}))
            return QStringLiteral("没有记下：%1").arg(error.message);
        return QStringLiteral("已记入%1的学习记录。").arg(child->name);
    });
}

} // namespace hemo
