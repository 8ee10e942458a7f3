#pragma once
// The main window's choice of practice sheet (字帖类型) and the options that go with it: how many
// tracing copies, hollow tracing, showing each word's length on dictation paper. The choices are
// remembered in the state file and come back on the next start.

#include "copybook/sheet_options.h"

#include <QObject>

#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;

namespace hemo {

// The kinds the window offers, in the order listed.
const std::vector<SheetKind> &offered_sheet_kinds();

class SheetKindControls : public QObject {
public:
    // Builds the controls into `group` (the main window's options group) from the state file.
    explicit SheetKindControls(QWidget *group);

    SheetKind kind() const;
    // The request with the chosen kind and options.
    void apply_to(SheetOptions &options) const;

private:
    void make_controls(QWidget *group);
    void restore();
    void remember() const;
    void enable_for_kind();

    QComboBox *kind_box_ = nullptr;
    QSpinBox *copies_box_ = nullptr;
    QCheckBox *hollow_box_ = nullptr;
    QCheckBox *count_cells_box_ = nullptr;
};

}  // namespace hemo
