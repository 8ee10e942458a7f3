// The main window's dictation: the "听写" tab's panel, and the toolbar's "听写字词", which reads
// the edit box's whole text once through the same panel, so only one dictation runs at a time;
// below them the study loop (children, answer key, review, record).

#include "app/dictation/dictation_panel.h"
#include "app/main_window/main_window.h"
#include "app/main_window/print_text_box.h"
#include "app/study/study_panel.h"

#include <QAction>
#include <QVBoxLayout>

namespace hemo {

void MainWindow::make_dictation_page(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    dictation_panel_ = new DictationPanel(speech_engine_, print_text_, notifier_, page);
    layout->addWidget(dictation_panel_, 1);
    // The answer key takes the dictation controls' place while it shows.
    auto *study = new StudyPanel(print_text_, notifier_, default_study_record_path(), page);
    study_panel_ = study;
    layout->addWidget(study, 0);
    connect(dictation_panel_, &DictationPanel::word_by_word_ended, study,
            [study] { study->show_answer_key(StudyHow::dictation); });
    connect(study, &StudyPanel::answer_key_visible, dictation_panel_,
            [this, layout, study](bool visible) {
                dictation_panel_->setVisible(!visible);
                layout->setStretchFactor(study, visible ? 1 : 0);
            });
    // The toolbar's call: speed choice 1; the service is asked for "0.5" and time "0".
    connect(this, &MainWindow::dictation_requested, dictation_panel_,
            [this](const std::string &text) { dictation_panel_->read_text(text, 1); });
    // Busy while the request runs and the audio plays: a second click does nothing meanwhile.
    connect(dictation_panel_, &DictationPanel::busy_changed, dictation_action_,
            [this](bool busy) { dictation_action_->setEnabled(!busy); });
}

}  // namespace hemo
