/*
 * Lists every entry below a folder, hidden and system entries included, as sorted relative paths
 * joined by newlines, leaving out any path that has a part named in not_ours.
 */
#include "common/folder_tree.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace hemo::test {

QString folder_tree(const QString &folder, const QStringList &not_ours)
{
    QStringList paths;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        const QStringList parts = path.split(u'/');
        // The match is per part, so {"cache"} drops "cache" and "cache/a" but keeps "a/cache2".
        if (std::none_of(parts.begin(), parts.end(),
                         [&](const QString &part) { return not_ours.contains(part); }))
            paths << path;
    }
    // Sorting makes the text independent of the order in which the directory is iterated.
    paths.sort();
    return paths.join(u'\n');
}

}  // namespace hemo::test
