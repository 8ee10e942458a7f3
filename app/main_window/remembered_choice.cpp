/*
 * Binds a check box to one state-file key: read once now, written on every toggle.
 */
#include "app/main_window/remembered_choice.h"

#include "config/folders.h"

#include <QCheckBox>
#include <QSettings>

namespace hemo {

void remember_choice(QCheckBox *box, const QString &key, bool unset)
{
    box->setChecked(QSettings(remembered_state_file(), QSettings::IniFormat).value(key, unset).toBool());
    // The lambda keeps its own copy of the key.
    QObject::connect(box, &QCheckBox::toggled, box, [key](bool checked) {
        QSettings(remembered_state_file(), QSettings::IniFormat).setValue(key, checked);
    });
}

}  // namespace hemo
