#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// A list of titles kept under one key of the preferences store as one JSON
// array text, newest first, at most one entry a title: the shape the watch
// history and the favourites share. An entry is written with its members in a
// fixed order and its texts cut (TextLimits); a rewrite keeps the other entries
// byte for byte, so members it does not know survive.
namespace StoredTitleList {

// One stored list: where it lives, its bounds and how its failures are logged.
struct Kind {
    QString key; // the store's key ("watch_history")
    // Where an unreadable stored value is moved (one copy, unchanged) before a
    // new list is started.
    QString unreadableKey;
    QString noun; // in failure texts: "the stored <noun> is not JSON"
    QString errorPrefix; // the log line's beginning ("Save History Error: ")
    const QLoggingCategory &(*category)();
    int maxEntries = 0;
    // The whole text's bound: older entries past it are left out. 0 for none.
    qsizetype maxBytes = 0;
    // An entry's members in their order: a stored entry larger than
    // kMaxEntryBytes is rewritten with these, texts cut.
    QList<const char *> members;
};

// A stored entry larger than this (written before entries were bounded, or by
// hand) is rewritten with its texts cut instead of being kept byte for byte.
inline constexpr qsizetype kMaxEntryBytes = 32 * 1024;

// A record's member as stored: absent is null, texts are cut to the member's
// limit (name, address, short text), containers become null.
QJsonValue recordValue(const QJsonObject &record, const char *key);

// A JSON object's text with its members in the order given.
QByteArray objectText(const QList<std::pair<const char *, QJsonValue>> &members);

// A title id as the entries are matched by it: its text form, cut as stored texts are.
QString matchedId(const QString &titleId);
// The matched id of a stored entry (from its `vod_id`).
QString entryId(const QJsonObject &entry);

// The stored list with `head` (an entry's text; nothing when empty) first and
// every other entry of `titleId` left out; at most kind.maxEntries entries and
// kind.maxBytes of text kept. Returns std::nullopt with *error set when the
// stored text is not a JSON array of objects (a bad element anywhere counts).
std::optional<QByteArray> withHead(const Kind &kind, const QByteArray &storedText, const QByteArray &head,
                                   const QString &titleId, QString *error);

// Reads, rewrites and stores the list in one go under the store's update lock,
// after reloading what another instance of the app may have written, so two
// instances never lose each other's changes. `rewrite` gets the stored text
// ("[]" when absent); when it refuses it, the unreadable value is moved to
// kind.unreadableKey (logged once) and `rewrite` runs again on "[]".
// `written` runs under the same lock after a write, with the text before and after.
using Rewrite = std::function<std::optional<QByteArray>(const QByteArray &storedText, QString *error)>;
bool update(const Kind &kind, const Rewrite &rewrite,
            const std::function<void(const QByteArray &before, const QByteArray &after)> &written = {});

// The stored entries for display. A value that is not a JSON array reads as an
// empty list (ok = false); elements that are not objects are skipped.
QJsonArray read(const QString &key, bool *ok = nullptr);

} // namespace StoredTitleList
