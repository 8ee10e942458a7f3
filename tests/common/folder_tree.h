#pragma once
// What a program left in folders: every path below them, to compare before and after a run.

#include <QString>
#include <QStringList>

namespace hemo::test {

// The relative paths below `folder`, sorted, one per line; a path with a part named in
// `not_ours` (another program's own folder, such as the sound server's) is left out.
QString folder_tree(const QString &folder, const QStringList &not_ours = {});

}  // namespace hemo::test
