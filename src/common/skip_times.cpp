/*
 * Stores how many seconds of opening and ending to skip for each title, and works out the playback
 * positions that follow from them. withLengths and lengthsIn work on the JSON text alone; store
 * and read wrap them with the preferences store. Both sides look a title up through titleKey and
 * pass lengths through bounded, so a stored value that is out of range or off the step is
 * corrected on reading as well as on writing.
 */
#include "skip_times.h"

#include "debug_log.h"
#include "platform/preferences.h"
#include "text_limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace SkipTimes {

namespace {

const QString kId = QStringLiteral("id");
const QString kOpening = QStringLiteral("opening");
const QString kEnding = QStringLiteral("ending");

} // namespace

QString storageKey()
{
    return QStringLiteral("skip_times");
}

QString titleKey(const QString &titleId)
{
    if (titleId.size() <= kMaxIdInKey)
        return titleId;
    // The "#" prefix plus 64 hex digits makes 65 characters, one more than an id stored as it is
    // can have, so the two kinds of key cannot collide.
    return QLatin1Char('#') + TextLimits::hashedId(titleId);
}

int bounded(int seconds)
{
    // Integer division rounds toward zero before the range is applied: 93 becomes 90, 304 becomes
    // 300 and -7 becomes 0.
    return qBound(0, seconds / kStepSeconds * kStepSeconds, kMaxSeconds);
}

std::optional<QByteArray> withLengths(const QByteArray &storedText, const QString &titleId, const Lengths &lengths,
                                      QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(storedText, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        *error = QStringLiteral("the stored skip lengths are not a JSON array");
        return std::nullopt;
    }
    const QString key = titleKey(titleId);
    QJsonArray entries;
    // When both lengths are off nothing is added, and the loop below still drops the title's old
    // entry, which is how a title leaves the list.
    if (!lengths.isOff()) {
        entries.append(
            QJsonObject{{kId, key}, {kOpening, bounded(lengths.opening)}, {kEnding, bounded(lengths.ending)}});
    }
    for (const QJsonValue &value : document.array()) {
        // The new entry already counts, so with 200 other titles stored the last one, the oldest,
        // is dropped.
        if (entries.size() >= kMaxTitles)
            break;
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(kId).toString();
        // Entries of other titles are kept in their bounded form; anything else goes.
        if (!value.isObject() || id.isEmpty() || id.size() > 1 + 64 || id == key)
            continue;
        entries.append(QJsonObject{{kId, id},
                                   {kOpening, bounded(entry.value(kOpening).toInt())},
                                   {kEnding, bounded(entry.value(kEnding).toInt())}});
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

Lengths lengthsIn(const QByteArray &storedText, const QString &titleId)
{
    const QString key = titleKey(titleId);
    // Text that does not parse gives an empty array, so the loop is skipped and the lengths are
    // off.
    for (const QJsonValue &value : QJsonDocument::fromJson(storedText).array()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(kId).toString() == key)
            return {bounded(entry.value(kOpening).toInt()), bounded(entry.value(kEnding).toInt())};
    }
    return {};
}

Lengths read(const QString &titleId)
{
    return lengthsIn(Preferences::instance().text(storageKey()).value_or(QString()).toUtf8(), titleId);
}

bool store(const QString &titleId, const Lengths &lengths)
{
    Preferences &preferences = Preferences::instance();
    bool written = false;
    preferences.update([&] {
        // The read has to happen inside the update, so that the merge starts from the current
        // list. An absent value becomes "[]" because an empty text would not parse and would be
        // reported as unreadable.
        const QByteArray stored = preferences.text(storageKey()).value_or(QStringLiteral("[]")).toUtf8();
        QString error;
        std::optional<QByteArray> updated = withLengths(stored, titleId, lengths, &error);
        if (!updated) {
            qCWarning(lcStore).nospace().noquote()
                << QStringLiteral("Save Skip Lengths Error: ") + error + QStringLiteral("; started anew");
            updated = withLengths(QByteArrayLiteral("[]"), titleId, lengths, &error);
        }
        written = updated && preferences.setText(storageKey(), QString::fromUtf8(*updated));
    });
    return written;
}

double startPosition(double resumeAt, const Lengths &lengths, double durationSeconds)
{
    // An unknown duration counts as fitting. With an opening of 90, resuming at 30 starts at 90,
    // but in a 60 second episode it stays at 30.
    const bool openingFits = durationSeconds <= 0 || lengths.opening < durationSeconds;
    return lengths.opening > 0 && resumeAt < lengths.opening && openingFits ? double(lengths.opening) : resumeAt;
}

double endingStart(const Lengths &lengths, double durationSeconds)
{
    // An ending of 60 in an episode of 1440 seconds starts at 1380. An unknown duration of 0 gives
    // -1.
    return lengths.ending > 0 && durationSeconds > lengths.ending ? durationSeconds - lengths.ending : -1.0;
}

} // namespace SkipTimes
