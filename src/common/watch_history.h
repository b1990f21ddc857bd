#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "stored_title_list.h"

// The locally stored watch history (`watch_history`, a JSON array of entries,
// newest first) and the per-episode playback positions (progress keys).
// The player is the only writer; the history screen reads and clears.
namespace WatchHistory {

inline constexpr int kMaxEntries = 50;
inline constexpr qint64 kMinimumStoredSeconds = 6;
// A stored entry larger than this (written before entries were bounded) is
// rewritten with its texts cut instead of being kept byte for byte.
inline constexpr qsizetype kMaxEntryBytes = StoredTitleList::kMaxEntryBytes;
QString storageKey();
// Where an unreadable stored history is moved (one copy, unchanged) before a new
// history is started.
QString unreadableKey();
// The history as a stored title list (its key, bounds and log line).
const StoredTitleList::Kind &kind();

// What the player knows at the moment it saves.
struct Snapshot {
    QJsonObject record; // the title's video record as decoded; empty = none yet
    QString titleId; // the id the player was opened with
    int sourceIndex = 0;
    int episodeIndex = 0;
    QString episodeName; // "" when the current episode list is empty
    qint64 positionSeconds = 0;
    qint64 durationSeconds = 0;
    qint64 timeMs = 0; // when the entry is written
};

// The stored history with the snapshot's title moved to the head: older entries of
// the same title removed, at most kMaxEntries kept, other entries kept byte for byte
// (unless larger than kMaxEntryBytes: those are rewritten with their texts cut).
// Returns std::nullopt with *error set when the stored text is not a JSON array of objects.
std::optional<QByteArray> withEntry(const QByteArray &storedText, const Snapshot &snapshot, QString *error);

// The new entry's JSON text, members in their fixed order, texts cut to the limits
// of TextLimits (name, address, short text) so one entry stays small.
QByteArray entryText(const Snapshot &snapshot);

// Reads, rebuilds and stores in one go under the store's update lock, after
// reloading what another instance of the app may have written, so two instances
// never lose each other's entries. Nothing is written when there is no record.
// A stored value that is unreadable is moved to unreadableKey() (logged once) and
// a new history is started. When the titles in the history change (and at the
// first save of a run), the progress keys of titles no longer in it are removed.
bool save(const Snapshot &snapshot);

// The stored entries for display. A value that is not a JSON array reads as an empty
// history (ok = false); elements that are not objects are skipped.
QJsonArray read(bool *ok = nullptr);

// Removes `watch_history` only; progress keys stay.
void clear();

// Title ids up to this long appear in their progress key as they always have
// ("progress_<id>_<source>_<episode>"); a longer one, cut as the history cuts it,
// is replaced by its SHA-256 ("progress#<64 hex digits>_<source>_<episode>"), so
// a key stays short whatever id a server sends. No id gives a key of the other form.
inline constexpr qsizetype kMaxIdInProgressKey = 64;
QString progressKey(const QString &titleId, int sourceIndex, int episodeIndex);
// The keys among `keys` that are progress keys of a title not in `titleIds`
// (ids as the history stores them).
QStringList orphanedProgressKeys(const QStringList &keys, const QStringList &titleIds);
// Stores the position when it is past 5 seconds; returns whether it wrote.
bool storeProgress(const QString &key, qint64 seconds);
// The stored position to resume from; 0 (from the start) when absent or unreadable.
qint64 resumePosition(const QString &key);

// Where an episode starts, from its stored position (whole seconds) and its
// duration (seconds, 0 or less while unknown): from 0 when the position is under
// 5 s, past the duration, or within the episode's end (the last 10 s, or the last
// 3 % when that is shorter, and never less than the last second, as positions are
// stored truncated); from the stored position otherwise, also with no duration.
inline constexpr qint64 kResumeFloorSeconds = 5;
inline constexpr double kEndSeconds = 10;
inline constexpr double kEndShare = 0.03;
qint64 startPosition(qint64 storedSeconds, double durationSeconds);

// The text form of a `vod_id` as it is matched against title ids.
QString idText(const QJsonValue &vodId);

} // namespace WatchHistory
