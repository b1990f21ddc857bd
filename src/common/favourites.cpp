/*
 * Keeps the favourites list by describing it once in kind() and leaving storage to
 * StoredTitleList. Adding and removing both go through StoredTitleList::update with a callback
 * that derives the new list text from the stored one. Lookups read the stored list anew on each
 * call, as no copy is held here.
 */
#include "favourites.h"

#include "debug_log.h"

namespace Favourites {

QString storageKey()
{
    return QStringLiteral("favourites");
}

QString unreadableKey()
{
    return QStringLiteral("favourites_unreadable");
}

const StoredTitleList::Kind &kind()
{
    // Built once, on the first call. The designated initializers must stay in the order in which
    // Kind declares its members.
    static const StoredTitleList::Kind favourites{.key = storageKey(),
                                                  .unreadableKey = unreadableKey(),
                                                  .noun = QStringLiteral("favourites"),
                                                  .errorPrefix = QStringLiteral("Save Favourites Error: "),
                                                  .category = lcHistory,
                                                  .maxEntries = kMaxEntries,
                                                  .maxBytes = kMaxTextBytes,
                                                  .members = {"vod_id", "vod_name", "vod_pic", "vod_remarks", "time"}};
    return favourites;
}

QByteArray entryText(const QJsonObject &record, const QString &titleId, qint64 timeMs)
{
    using StoredTitleList::recordValue;
    // The presence of the key decides, not its value: titleId is used only when the record has no
    // vod_id member.
    const QJsonValue id = record.contains(QLatin1String("vod_id")) ? recordValue(record, "vod_id")
                                                                   : QJsonValue(StoredTitleList::matchedId(titleId));
    return StoredTitleList::objectText({{"vod_id", id},
                                        {"vod_name", recordValue(record, "vod_name")},
                                        {"vod_pic", recordValue(record, "vod_pic")},
                                        {"vod_remarks", recordValue(record, "vod_remarks")},
                                        {"time", timeMs}});
}

bool add(const QJsonObject &record, const QString &titleId, qint64 timeMs)
{
    if (record.isEmpty())
        return false;
    // Built before the update starts, so the callback only has to combine finished text with the
    // stored list.
    const QByteArray head = entryText(record, titleId, timeMs);
    return StoredTitleList::update(kind(), [&](const QByteArray &storedText, QString *error) {
        return StoredTitleList::withHead(kind(), storedText, head, titleId, error);
    });
}

bool remove(const QString &titleId)
{
    return StoredTitleList::update(kind(), [&](const QByteArray &storedText, QString *error) {
        // The empty head means that no entry is put in front, so the call only drops the title's
        // old one.
        return StoredTitleList::withHead(kind(), storedText, {}, titleId, error);
    });
}

bool contains(const QString &titleId)
{
    // The given id is brought to its matched form first, because that is what entryId is compared
    // with.
    const QString id = StoredTitleList::matchedId(titleId);
    for (const QJsonValue &entry : read()) {
        if (StoredTitleList::entryId(entry.toObject()) == id)
            return true;
    }
    return false;
}

QJsonArray read(bool *ok)
{
    return StoredTitleList::read(storageKey(), ok);
}

} // namespace Favourites
