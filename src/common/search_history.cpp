/*
 * Keeps recent search keywords in the preferences store. withKeyword only computes a new list and
 * touches no storage, so a caller reads, computes and then writes the result back.
 */
#include "search_history.h"

#include "platform/preferences.h"

namespace SearchHistory {

QString storageKey()
{
    return QStringLiteral("search_history");
}

QStringList withKeyword(const QStringList &history, const QString &keyword)
{
    if (keyword.isEmpty())
        return history;
    QStringList updated = history;
    const qsizetype existing = updated.indexOf(keyword);
    // The list holds no two equal entries, so removing the first match is enough.
    if (existing >= 0)
        updated.removeAt(existing);
    updated.prepend(keyword);
    // A stored list that somehow grew past the limit is cut back here too.
    while (updated.size() > kMaxEntries)
        updated.removeLast();
    return updated;
}

QStringList read()
{
    return Preferences::instance().textList(storageKey());
}

bool write(const QStringList &history)
{
    return Preferences::instance().setTextList(storageKey(), history);
}

void clear()
{
    Preferences::instance().remove(storageKey());
}

} // namespace SearchHistory
