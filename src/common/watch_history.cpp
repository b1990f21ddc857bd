/*
 * Builds and stores the list of watched titles, and keeps playback positions under separate keys
 * in Preferences. save gives StoredTitleList::update two steps: withEntry, which builds the new
 * list, and a follow-up that removes the positions of titles no longer in it. progressKey and
 * orphanedProgressKeys both rely on progressTitlePart, so the keys written and the keys kept
 * agree. A position goes in through storeProgress, comes out through resumePosition, and
 * startPosition decides whether to use it.
 */
#include "watch_history.h"

#include "debug_log.h"
#include "json_text.h"
#include "text_limits.h"
#include "platform/preferences.h"

#include <QJsonDocument>
#include <QSet>

namespace WatchHistory {

namespace {

// The two prefixes differ in their last character, so a plain id cannot produce a hashed key. They
// must stay equally long: orphanedProgressKeys measures both kinds of key with the length of this
// one.
const QString kProgressPrefix = QStringLiteral("progress_");
const QString kHashedProgressPrefix = QStringLiteral("progress#");

// The part of a progress key that names the title: the id, or its hash.
QString progressTitlePart(const QString &titleId)
{
    // Lengths are in UTF-16 code units: an id of 64 is used as it is, one of 65 is hashed.
    if (titleId.size() <= kMaxIdInProgressKey)
        return kProgressPrefix + titleId;
    return kHashedProgressPrefix + TextLimits::hashedId(titleId);
}

// The ids of the entries of a history text that reads as a JSON array ("" for an
// entry without an id); nothing when it does not read.
QStringList idsIn(const QByteArray &historyText)
{
    // Text that does not parse yields an empty array, and so no ids.
    QStringList ids;
    for (const QJsonValue &entry : QJsonDocument::fromJson(historyText).array())
        ids.append(StoredTitleList::entryId(entry.toObject()));
    return ids;
}

} // namespace

QString storageKey()
{
    return QStringLiteral("watch_history");
}

QString unreadableKey()
{
    return QStringLiteral("watch_history_unreadable");
}

QString idText(const QJsonValue &vodId)
{
    return JsonText::textForm(vodId);
}

const StoredTitleList::Kind &kind()
{
    // Built once, on the first call. The members are the ten names entryText writes, in the same
    // order.
    static const StoredTitleList::Kind history{.key = storageKey(),
                                               .unreadableKey = unreadableKey(),
                                               .noun = QStringLiteral("history"),
                                               .errorPrefix = QStringLiteral("Save History Error: "),
                                               .category = lcHistory,
                                               .maxEntries = kMaxEntries,
                                               .members
                                               = {"vod_id", "vod_name", "vod_pic", "vod_remarks", "time", "position",
                                                  "duration", "source_index", "episode_index", "episode_name"}};
    return history;
}

// The first four members come from the title's record, the rest from the player's state. The id
// written is the record's own vod_id, while withEntry passes snapshot.titleId to withHead.
QByteArray entryText(const Snapshot &snapshot)
{
    using StoredTitleList::recordValue;
    const QJsonObject &record = snapshot.record;
    return StoredTitleList::objectText(
        {{"vod_id", recordValue(record, "vod_id")},
         {"vod_name", recordValue(record, "vod_name")},
         {"vod_pic", recordValue(record, "vod_pic")},
         {"vod_remarks", recordValue(record, "vod_remarks")},
         {"time", snapshot.timeMs},
         {"position", snapshot.positionSeconds},
         {"duration", snapshot.durationSeconds},
         {"source_index", snapshot.sourceIndex},
         {"episode_index", snapshot.episodeIndex},
         {"episode_name", TextLimits::cut(snapshot.episodeName, TextLimits::kShortText)}});
}

std::optional<QByteArray> withEntry(const QByteArray &storedText, const Snapshot &snapshot, QString *error)
{
    return StoredTitleList::withHead(kind(), storedText, entryText(snapshot), snapshot.titleId, error);
}

bool save(const Snapshot &snapshot)
{
    if (snapshot.record.isEmpty())
        return false;
    const auto rewrite
        = [&snapshot](const QByteArray &storedText, QString *error) { return withEntry(storedText, snapshot, error); };
    return StoredTitleList::update(kind(), rewrite, [](const QByteArray &before, const QByteArray &after) {
        // Positions of titles gone from the history are dropped with them; looked
        // for only when the titles changed (and once a run, for what older builds left).
        static bool prunedThisRun = false;
        const QStringList ids = idsIn(after);
        const QStringList earlier = idsIn(before);
        // Sets ignore order: going from A, B to B, A skips the scan of the store's keys, while
        // going from A, B to C, A, B runs it.
        if (prunedThisRun && QSet<QString>(ids.cbegin(), ids.cend()) == QSet<QString>(earlier.cbegin(), earlier.cend()))
            return;
        prunedThisRun = true;
        Preferences &store = Preferences::instance();
        for (const QString &key : orphanedProgressKeys(store.keys(), ids))
            store.remove(key);
    });
}

QJsonArray read(bool *ok)
{
    return StoredTitleList::read(storageKey(), ok);
}

void clear()
{
    Preferences::instance().remove(storageKey());
}

// Title "42", source 0 and episode 3 give "progress_42_0_3".
QString progressKey(const QString &titleId, int sourceIndex, int episodeIndex)
{
    // Concatenated, not arg()-chained: a title id may itself hold "%1".
    return progressTitlePart(titleId) + QLatin1Char('_') + QString::number(sourceIndex) + QLatin1Char('_')
           + QString::number(episodeIndex);
}

// Keys are split from the right, because an id may hold underscores: "progress_a_b_1_12" has
// episode 12, source 1 and title part "progress_a_b".
QStringList orphanedProgressKeys(const QStringList &keys, const QStringList &titleIds)
{
    QSet<QString> kept;
    for (const QString &id : titleIds)
        kept.insert(progressTitlePart(id));
    QStringList orphaned;
    for (const QString &key : keys) {
        if (!key.startsWith(kProgressPrefix) && !key.startsWith(kHashedProgressPrefix))
            continue;
        // The title part is what comes before "_<source>_<episode>".
        const qsizetype episodeAt = key.lastIndexOf(QLatin1Char('_'));
        // Without the guard, a key with no underscore would pass a negative start, which
        // lastIndexOf counts from the end of the string.
        const qsizetype sourceAt = episodeAt > 0 ? key.lastIndexOf(QLatin1Char('_'), episodeAt - 1) : -1;
        // "progress_1_2" stops here: its second underscore from the right is the prefix's own, at
        // 8, below the length of 9. An empty id passes, as "progress__0_3" has that underscore at
        // 9.
        if (sourceAt < kProgressPrefix.size())
            continue; // not a progress key after all
        const auto isNumber = [](QStringView text) {
            bool ok = false;
            static_cast<void>(text.toInt(&ok));
            return ok;
        };
        // Both tails must be integers, so some other setting that merely starts with the prefix is
        // never listed for removal.
        if (isNumber(QStringView(key).sliced(sourceAt + 1, episodeAt - sourceAt - 1))
            && isNumber(QStringView(key).sliced(episodeAt + 1)) && !kept.contains(key.left(sourceAt)))
            orphaned.append(key);
    }
    return orphaned;
}

// A position of 5 or less writes nothing, so a larger one stored earlier under the key stays.
bool storeProgress(const QString &key, qint64 seconds)
{
    if (seconds < kMinimumStoredSeconds)
        return false;
    return Preferences::instance().setInteger(key, seconds);
}

qint64 resumePosition(const QString &key)
{
    const std::optional<qint64> stored = Preferences::instance().integer(key);
    return stored && *stored > 0 ? *stored : 0;
}

qint64 startPosition(qint64 storedSeconds, double durationSeconds)
{
    if (storedSeconds < kResumeFloorSeconds)
        return 0;
    // Written as a negation so that NaN counts as an unknown duration too.
    if (!(durationSeconds > 0))
        return storedSeconds;
    // For 3600 s, 3 % is 108, so the zone is 10 s and 3590 starts over. For 100 s it is 3 s: 96
    // resumes, 97 starts over. For 20 s, 0.6 is raised to 1.
    const double endZone = qMax(1.0, qMin(kEndSeconds, durationSeconds * kEndShare));
    return double(storedSeconds) >= durationSeconds - endZone ? 0 : storedSeconds;
}

} // namespace WatchHistory
