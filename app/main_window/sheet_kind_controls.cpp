/*
 * Builds the sheet-kind combo box, the tracing-copies spin box and two check boxes into the
 * options group, and keeps them in step with the state file under the sheet/ keys. The constructor
 * restores the saved values before it connects any signal, and from then on each change writes all
 * four values back at once. The chosen kind decides which options are enabled, while apply_to
 * hands on every value whatever the kind.
 */
#include "app/main_window/sheet_kind_controls.h"

#include "config/folders.h"
#include "copybook/copybook_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>

namespace hemo {
namespace {

const QString kind_key = QStringLiteral("sheet/kind");
const QString copies_key = QStringLiteral("sheet/tracing_copies");
const QString hollow_key = QStringLiteral("sheet/hollow");
const QString count_cells_key = QStringLiteral("sheet/count_cells");

QLabel *make_label(QWidget *group, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, group);
    label->setGeometry(rect);
    return label;
}

QCheckBox *make_check_box(QWidget *group, const QString &name, const QString &caption, const QRect &rect)
{
    auto *box = new QCheckBox(caption, group);
    box->setObjectName(name);
    box->setGeometry(rect);
    return box;
}

}  // namespace

// Every kind all_sheet_kinds gives, in its order; the combo box lists them in this order.
const std::vector<SheetKind> &offered_sheet_kinds()
{
    return all_sheet_kinds();
}

SheetKindControls::SheetKindControls(QWidget *group) : QObject(group)
{
    // Restoring comes before the connects below, so setting the saved values fires no remember and
    // writes nothing back.
    make_controls(group);
    restore();
    enable_for_kind();
    connect(kind_box_, &QComboBox::currentIndexChanged, this, [this] {
        enable_for_kind();
        remember();
    });
    connect(copies_box_, &QSpinBox::valueChanged, this, [this] { remember(); });
    connect(hollow_box_, &QCheckBox::toggled, this, [this] { remember(); });
    connect(count_cells_box_, &QCheckBox::toggled, this, [this] { remember(); });
}

// To the right of the copybook's own options (描字, 显示拼音, 拼音逐字对齐 and the meaning page).
void SheetKindControls::make_controls(QWidget *group)
{
    make_label(group, QStringLiteral("字帖类型"), QRect(304, 88, 60, 24));
    kind_box_ = new QComboBox(group);
    kind_box_->setObjectName(QStringLiteral("组合框_字帖类型"));
    kind_box_->setGeometry(368, 88, 128, 24);
    // The item data is the kind's alias, which restore looks up and kind() turns back into a kind.
    for (SheetKind kind : offered_sheet_kinds())
        kind_box_->addItem(sheet_kind_name(kind), sheet_kind_alias(kind));
    count_cells_box_ = make_check_box(group, QStringLiteral("选择框_显示字数"), QStringLiteral("显示字数"),
                                      QRect(512, 88, 88, 24));

    make_label(group, QStringLiteral("描红个数"), QRect(304, 112, 60, 24));
    copies_box_ = new QSpinBox(group);
    copies_box_->setObjectName(QStringLiteral("数值框_描红个数"));
    copies_box_->setGeometry(368, 112, 64, 24);
    // Below 0 stands for "the row full", as the copybook always had it.
    copies_box_->setRange(all_tracing_copies, copybook_cells_per_row - 1);
    copies_box_->setSpecialValueText(QStringLiteral("全部"));
    hollow_box_ = make_check_box(group, QStringLiteral("选择框_空心字"), QStringLiteral("空心字"),
                                 QRect(440, 112, 72, 24));
}

void SheetKindControls::restore()
{
    const QSettings state(remembered_state_file(), QSettings::IniFormat);
    const std::optional<SheetKind> kind = sheet_kind_from_name(state.value(kind_key).toString());
    // An unknown or missing name gives -1, and the max below falls back to the first kind listed.
    const int index = kind ? kind_box_->findData(sheet_kind_alias(*kind)) : -1;
    kind_box_->setCurrentIndex(std::max(index, 0));
    bool ok = false;
    // A stored value that is not a number leaves ok false, giving 全部.
    const int copies = state.value(copies_key).toInt(&ok);
    copies_box_->setValue(ok ? copies : all_tracing_copies);  // out of range: clamped by the box
    hollow_box_->setChecked(state.value(hollow_key, false).toBool());
    count_cells_box_->setChecked(state.value(count_cells_key, false).toBool());
}

void SheetKindControls::remember() const
{
    QSettings state(remembered_state_file(), QSettings::IniFormat);
    // Every change rewrites all four keys, not only the one that changed.
    state.setValue(kind_key, sheet_kind_alias(kind()));
    state.setValue(copies_key, copies_box_->value());
    state.setValue(hollow_key, hollow_box_->isChecked());
    state.setValue(count_cells_key, count_cells_box_->isChecked());
}

// Only the options of the chosen kind can be changed.
void SheetKindControls::enable_for_kind()
{
    const SheetKind chosen = kind();
    copies_box_->setEnabled(chosen == SheetKind::trace);
    hollow_box_->setEnabled(chosen == SheetKind::trace);
    // Disabling leaves a control's value in place; apply_to still passes it on.
    count_cells_box_->setEnabled(chosen == SheetKind::dictation_paper);
}

SheetKind SheetKindControls::kind() const
{
    // A current item whose data names no kind reads as trace.
    return sheet_kind_from_name(kind_box_->currentData().toString()).value_or(SheetKind::trace);
}

void SheetKindControls::apply_to(SheetOptions &options) const
{
    options.kind = kind();
    options.tracing_copies = copies_box_->value();
    options.hollow = hollow_box_->isChecked();
    options.count_cells = count_cells_box_->isChecked();
}

}  // namespace hemo
