#pragma once

#include <QString>
#include <QStringList>

// The stored search history (`search_history`, a list of texts): most recent
// first, at most ten, no two equal (exact, case-sensitive), each keyword kept
// exactly as typed. Only the search screen reads and writes it.
namespace SearchHistory {

inline constexpr int kMaxEntries = 10;
QString storageKey();

// The history after one more keyword: an equal entry moves to the front, a new
// one goes in front and the oldest falls off past the limit. The empty keyword
// changes nothing.
QStringList withKeyword(const QStringList &history, const QString &keyword);

// The stored list; absent reads as empty.
QStringList read();
bool write(const QStringList &history);
// Deletes the key.
void clear();

} // namespace SearchHistory
