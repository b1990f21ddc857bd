#include "watch_history.h"

#include "debug_log.h"
#include "json_scan.h"
#include "json_text.h"
#include "text_limits.h"
#include "platform/preferences.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

namespace WatchHistory {

namespace {

QByteArray valueText(const QJsonValue &value)
{
    // QJsonDocument only writes containers; wrap the value and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The longest text kept for a member of a stored entry.
qsizetype textLimit(const QString &key)
{
    if (key == QLatin1String("vod_name"))
        return TextLimits::kName;
    if (key == QLatin1String("vod_pic"))
        return TextLimits::kUrl;
    return TextLimits::kShortText;
}

// A value as stored: texts cut to their member's limit; containers (which no entry
// written here holds) dropped to null.
QJsonValue bounded(const QString &key, const QJsonValue &value)
{
    if (value.isString())
        return TextLimits::cut(value.toString(), textLimit(key));
    if (value.isArray() || value.isObject())
        return QJsonValue(QJsonValue::Null);
    return value;
}

QJsonValue recordValue(const QJsonObject &record, const char *key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : bounded(QLatin1String(key), value);
}

const char *const kEntryMembers[] = {"vod_id",   "vod_name", "vod_pic",      "vod_remarks",   "time",
                                     "position", "duration", "source_index", "episode_index", "episode_name"};

// An entry stored by an older build that is too large, rewritten bounded: the
// members an entry has, texts cut.
QByteArray boundedEntryText(const QJsonObject &entry)
{
    QJsonObject kept;
    for (const char *member : kEntryMembers) {
        const QJsonValue value = entry.value(QLatin1String(member));
        if (!value.isUndefined())
            kept.insert(QLatin1String(member), bounded(QLatin1String(member), value));
    }
    return QJsonDocument(kept).toJson(QJsonDocument::Compact);
}

const QString kProgressPrefix = QStringLiteral("progress_");
const QString kHashedProgressPrefix = QStringLiteral("progress#");

// The part of a progress key that names the title: the id, or its hash.
QString progressTitlePart(const QString &titleId)
{
    if (titleId.size() <= kMaxIdInProgressKey)
        return kProgressPrefix + titleId;
    const QByteArray id = TextLimits::cut(titleId, TextLimits::kShortText).toUtf8();
    return kHashedProgressPrefix
           + QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex());
}

// The ids of the entries of a history text that reads as a JSON array ("" for an
// entry without an id); nothing when it does not read.
QStringList idsIn(const QByteArray &historyText)
{
    QStringList ids;
    for (const QJsonValue &entry : QJsonDocument::fromJson(historyText).array())
        ids.append(TextLimits::cut(idText(entry.toObject().value(QLatin1String("vod_id"))), TextLimits::kShortText));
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

QByteArray entryText(const Snapshot &snapshot)
{
    const QJsonObject &record = snapshot.record;
    QByteArray text = "{";
    const auto member = [&text](const char *key, const QJsonValue &value) {
        if (text.size() > 1)
            text += ',';
        text += '"';
        text += key;
        text += "\":";
        text += valueText(value);
    };
    member("vod_id", recordValue(record, "vod_id"));
    member("vod_name", recordValue(record, "vod_name"));
    member("vod_pic", recordValue(record, "vod_pic"));
    member("vod_remarks", recordValue(record, "vod_remarks"));
    member("time", snapshot.timeMs);
    member("position", snapshot.positionSeconds);
    member("duration", snapshot.durationSeconds);
    member("source_index", snapshot.sourceIndex);
    member("episode_index", snapshot.episodeIndex);
    member("episode_name", TextLimits::cut(snapshot.episodeName, TextLimits::kShortText));
    text += '}';
    return text;
}

std::optional<QByteArray> withEntry(const QByteArray &storedText, const Snapshot &snapshot, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(storedText, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the stored history is not JSON: ") + parseError.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        *error = QStringLiteral("the stored history is not a JSON array");
        return std::nullopt;
    }
    const QJsonArray entries = document.array();
    const QVector<QByteArrayView> rawEntries = JsonScan::arrayElements(storedText);
    if (rawEntries.size() != entries.size()) {
        *error = QStringLiteral("the stored history could not be read element by element");
        return std::nullopt;
    }

    // Stored ids were cut like every stored text; compare with the id cut the same way.
    const QString titleId = TextLimits::cut(snapshot.titleId, TextLimits::kShortText);
    QByteArray text = "[" + entryText(snapshot);
    int kept = 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isObject()) {
            *error = QStringLiteral("the stored history holds an element that is not an object");
            return std::nullopt;
        }
        if (kept >= kMaxEntries)
            continue; // keep checking the rest: a bad element anywhere stops the save
        const QJsonObject entry = entries[i].toObject();
        if (TextLimits::cut(idText(entry.value(QLatin1String("vod_id"))), TextLimits::kShortText) == titleId)
            continue;
        text += ',';
        text += rawEntries[i].size() <= kMaxEntryBytes ? rawEntries[i].toByteArray() : boundedEntryText(entry);
        ++kept;
    }
    text += ']';
    return text;
}

bool save(const Snapshot &snapshot)
{
    if (snapshot.record.isEmpty())
        return false;
    Preferences &store = Preferences::instance();
    if (!store.isAvailable()) {
        qCWarning(lcHistory).nospace().noquote()
            << QStringLiteral("Save History Error: the preferences store is not available");
        return false;
    }
    bool written = false;
    store.update([&] {
        const QVariant stored = store.value(storageKey());
        const QByteArray storedText = stored.isValid() ? stored.toString().toUtf8() : QByteArrayLiteral("[]");
        QString error;
        std::optional<QByteArray> updated = withEntry(storedText, snapshot, &error);
        if (!updated) {
            // Refusing every later save would stop the history for good: keep the
            // unreadable value aside, unchanged, and start a new history.
            store.setValue(unreadableKey(), stored);
            qCWarning(lcHistory).nospace().noquote() << QStringLiteral("Save History Error: ") + error
                                                            + QStringLiteral("; kept as ") + unreadableKey()
                                                            + QStringLiteral(", a new history started");
            updated = withEntry(QByteArrayLiteral("[]"), snapshot, &error);
        }
        written = updated && store.setText(storageKey(), QString::fromUtf8(*updated));
        // Positions of titles gone from the history are dropped with them; looked
        // for only when the titles changed (and once a run, for what older builds left).
        static bool prunedThisRun = false;
        if (written) {
            const QStringList ids = idsIn(*updated);
            const QStringList before = idsIn(storedText);
            if (!prunedThisRun
                || QSet<QString>(ids.cbegin(), ids.cend()) != QSet<QString>(before.cbegin(), before.cend())) {
                prunedThisRun = true;
                for (const QString &key : orphanedProgressKeys(store.keys(), ids))
                    store.remove(key);
            }
        }
    });
    return written;
}

QJsonArray read(bool *ok)
{
    const QByteArray stored = Preferences::instance().text(storageKey()).value_or(QStringLiteral("[]")).toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    if (ok)
        *ok = document.isArray();
    QJsonArray entries;
    for (const QJsonValue &entry : document.array()) {
        if (entry.isObject())
            entries.append(entry);
    }
    return entries;
}

void clear()
{
    Preferences::instance().remove(storageKey());
}

QString progressKey(const QString &titleId, int sourceIndex, int episodeIndex)
{
    // Concatenated, not arg()-chained: a title id may itself hold "%1".
    return progressTitlePart(titleId) + QLatin1Char('_') + QString::number(sourceIndex) + QLatin1Char('_')
           + QString::number(episodeIndex);
}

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
        const qsizetype sourceAt = episodeAt > 0 ? key.lastIndexOf(QLatin1Char('_'), episodeAt - 1) : -1;
        if (sourceAt < kProgressPrefix.size())
            continue; // not a progress key after all
        const auto isNumber = [](QStringView text) {
            bool ok = false;
            static_cast<void>(text.toInt(&ok));
            return ok;
        };
        if (isNumber(QStringView(key).sliced(sourceAt + 1, episodeAt - sourceAt - 1))
            && isNumber(QStringView(key).sliced(episodeAt + 1)) && !kept.contains(key.left(sourceAt)))
            orphaned.append(key);
    }
    return orphaned;
}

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
    if (!(durationSeconds > 0))
        return storedSeconds;
    const double endZone = qMax(1.0, qMin(kEndSeconds, durationSeconds * kEndShare));
    return double(storedSeconds) >= durationSeconds - endZone ? 0 : storedSeconds;
}

} // namespace WatchHistory
