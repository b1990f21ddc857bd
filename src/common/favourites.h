#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "stored_title_list.h"

// The titles the viewer keeps for later (`favourites`, a JSON array of entries,
// newest first): id, name, picture, remarks and when it was added. The detail
// screen adds and removes; the favourites screen reads.
namespace Favourites {

inline constexpr int kMaxEntries = 500;
// The whole list's text stays well inside the preferences file's bound, whatever
// a server puts in the texts; a few hundred ordinary entries take a fraction of it.
inline constexpr qsizetype kMaxTextBytes = 256 * 1024;
QString storageKey();
// Where an unreadable stored list is moved (one copy, unchanged) before a new
// list is started.
QString unreadableKey();
const StoredTitleList::Kind &kind();

// The entry's JSON text, members in their fixed order, texts cut as the
// history's are. The id is the record's, or `titleId` when the record has none.
QByteArray entryText(const QJsonObject &record, const QString &titleId, qint64 timeMs);

// Puts the title at the head of the stored list (an older entry of it removed,
// at most kMaxEntries and kMaxTextBytes kept), under the store's update lock as
// the history is saved; an unreadable stored value is moved aside and a new list
// started. Nothing is written without a record.
bool add(const QJsonObject &record, const QString &titleId, qint64 timeMs);
// Removes the title's entry, the same way.
bool remove(const QString &titleId);
bool contains(const QString &titleId);

// The stored entries for display, as WatchHistory::read reads the history.
QJsonArray read(bool *ok = nullptr);

} // namespace Favourites
