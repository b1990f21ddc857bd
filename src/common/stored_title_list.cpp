/*
 * Maintains a JSON array of title entries, newest first, inside the preferences store. A caller
 * builds an entry with recordValue and objectText, and its Rewrite can pass that text to withHead,
 * which puts it in front of the stored entries. update runs the Rewrite between loading and
 * saving, all under the store's lock. Old entries are copied as raw text and not serialized again,
 * so the parsed array serves for checks and id matching while the raw slices supply the output.
 * read is the lenient way in, for display only.
 */
#include "stored_title_list.h"

#include "json_scan.h"
#include "json_text.h"
#include "text_limits.h"
#include "platform/preferences.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace StoredTitleList {

namespace {

QByteArray valueText(const QJsonValue &value)
{
    // QJsonDocument only writes containers; wrap the value and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The number 5 is written as "[5]", and dropping the first and last byte leaves "5".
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

// An entry stored too large, rewritten bounded: the members an entry has, texts cut.
QByteArray boundedEntryText(const Kind &kind, const QJsonObject &entry)
{
    QJsonObject kept;
    for (const char *member : kind.members) {
        const QJsonValue value = entry.value(QLatin1String(member));
        // Members the entry lacks stay absent, and members outside kind.members are dropped.
        if (!value.isUndefined())
            kept.insert(QLatin1String(member), bounded(QLatin1String(member), value));
    }
    return QJsonDocument(kept).toJson(QJsonDocument::Compact);
}

} // namespace

QJsonValue recordValue(const QJsonObject &record, const char *key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    // Absent becomes null, so a newly written entry has the member even when the record did not.
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : bounded(QLatin1String(key), value);
}

QByteArray objectText(const QList<std::pair<const char *, QJsonValue>> &members)
{
    // The text is joined by hand because QJsonObject sorts its keys and would lose the given
    // order. Keys are written without escaping, so they must be plain names with no quotes or
    // backslashes.
    QByteArray text = "{";
    for (const auto &[key, value] : members) {
        if (text.size() > 1)
            text += ',';
        text += '"';
        text += key;
        text += "\":";
        text += valueText(value);
    }
    text += '}';
    return text;
}

QString matchedId(const QString &titleId)
{
    return TextLimits::cut(titleId, TextLimits::kShortText);
}

QString entryId(const QJsonObject &entry)
{
    // Going through the text form lets an id stored as the number 42 match the title id "42".
    return matchedId(JsonText::textForm(entry.value(QLatin1String("vod_id"))));
}

std::optional<QByteArray> withHead(const Kind &kind, const QByteArray &storedText, const QByteArray &head,
                                   const QString &titleId, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(storedText, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the stored %1 is not JSON: ").arg(kind.noun) + parseError.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        *error = QStringLiteral("the stored %1 is not a JSON array").arg(kind.noun);
        return std::nullopt;
    }
    const QJsonArray entries = document.array();
    const QVector<QByteArrayView> rawEntries = JsonScan::arrayElements(storedText);
    // The loop below pairs the two lists by index, so differing sizes would attach one entry's id
    // to another entry's text.
    if (rawEntries.size() != entries.size()) {
        *error = QStringLiteral("the stored %1 could not be read element by element").arg(kind.noun);
        return std::nullopt;
    }

    // Stored ids were cut like every stored text; compare with the id cut the same way.
    const QString id = matchedId(titleId);
    QByteArray text = "[" + head;
    // The head takes one of the places. An empty head adds nothing, which turns the call into a
    // plain removal of the title.
    int kept = head.isEmpty() ? 0 : 1;
    bool full = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isObject()) {
            *error = QStringLiteral("the stored %1 holds an element that is not an object").arg(kind.noun);
            return std::nullopt;
        }
        if (full || kept >= kind.maxEntries)
            continue; // keep checking the rest: a bad element anywhere stops the save
        const QJsonObject entry = entries[i].toObject();
        if (entryId(entry) == id)
            continue;
        // The limit is tested on the raw slice, so whitespace in the stored text counts too.
        const QByteArray entryText
            = rawEntries[i].size() <= kMaxEntryBytes ? rawEntries[i].toByteArray() : boundedEntryText(kind, entry);
        // The closing bracket and the comma count too.
        if (kind.maxBytes > 0 && text.size() + entryText.size() + 2 > kind.maxBytes) {
            // Once one entry does not fit, the older ones are left out as well, even if a smaller
            // one would fit. The list therefore never keeps an older entry after dropping a newer
            // one for space.
            full = true;
            continue;
        }
        if (kept > 0)
            text += ',';
        text += entryText;
        ++kept;
    }
    text += ']';
    return text;
}

bool update(const Kind &kind, const Rewrite &rewrite,
            const std::function<void(const QByteArray &before, const QByteArray &after)> &written)
{
    Preferences &store = Preferences::instance();
    // Checked before the update, so an unavailable store is reported as such and the rewrite never
    // runs.
    if (!store.isAvailable()) {
        qCWarning(kind.category).nospace().noquote()
            << kind.errorPrefix + QStringLiteral("the preferences store is not available");
        return false;
    }
    bool stored = false;
    store.update([&] {
        // The raw QVariant is held as well as its text, so that a value of another type can be set
        // aside unchanged. Such a value may convert to an empty text, which does not parse as
        // JSON.
        const QVariant value = store.value(kind.key);
        const QByteArray storedText = value.isValid() ? value.toString().toUtf8() : QByteArrayLiteral("[]");
        QString error;
        std::optional<QByteArray> updated = rewrite(storedText, &error);
        if (!updated) {
            // Refusing every later change would stop the list for good: keep the
            // unreadable value aside, unchanged, and start a new list.
            store.setValue(kind.unreadableKey, value);
            qCWarning(kind.category).nospace().noquote() << kind.errorPrefix + error + QStringLiteral("; kept as ")
                                                                + kind.unreadableKey
                                                                + QStringLiteral(", a new %1 started").arg(kind.noun);
            // The rewrite can run twice in one call, so it should depend only on the text it is
            // given and not on an earlier run.
            updated = rewrite(QByteArrayLiteral("[]"), &error);
        }
        stored = updated && store.setText(kind.key, QString::fromUtf8(*updated));
        // After a restart from "[]", the callback's before text is still the unreadable one, so it
        // must not assume that it parses.
        if (stored && written)
            written(storedText, *updated);
    });
    return stored;
}

QJsonArray read(const QString &key, bool *ok)
{
    const QByteArray stored = Preferences::instance().text(key).value_or(QStringLiteral("[]")).toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    // ok describes the outer value only: an absent key counts as a valid empty list, and skipped
    // elements do not clear it. withHead is stricter and refuses a list with such an element.
    if (ok)
        *ok = document.isArray();
    QJsonArray entries;
    for (const QJsonValue &entry : document.array()) {
        if (entry.isObject())
            entries.append(entry);
    }
    return entries;
}

} // namespace StoredTitleList
