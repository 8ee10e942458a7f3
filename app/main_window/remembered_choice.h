#pragma once
// A check box whose state lasts from one run to the next, kept in the user's state file.

#include <QString>

class QCheckBox;

namespace hemo {

// Sets `box` to the state last remembered under `key` (`unset` when none is), and remembers
// each change the user makes from now on.
void remember_choice(QCheckBox *box, const QString &key, bool unset);

}  // namespace hemo
