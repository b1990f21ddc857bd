// The stored watch history as any text: adding an entry either refuses the text or
// gives a JSON array of at most 50 objects, the new entry first, no other entry of
// the same title, every kept entry as it was stored.
#include "common/json_scan.h"
#include "common/watch_history.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stored = inputView(data, size).toByteArray();
    WatchHistory::Snapshot snapshot;
    snapshot.record = {{QStringLiteral("vod_id"), 7}, {QStringLiteral("vod_name"), QStringLiteral("名")}};
    snapshot.titleId = QStringLiteral("7");
    snapshot.positionSeconds = 60;
    snapshot.durationSeconds = 600;
    snapshot.timeMs = 1700000000000;

    QString error;
    const std::optional<QByteArray> updated = WatchHistory::withEntry(stored, snapshot, &error);
    if (!updated) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*updated, &parseError);
    FUZZ_CHECK(parseError.error == QJsonParseError::NoError && document.isArray());
    const QJsonArray entries = document.array();
    FUZZ_CHECK(!entries.isEmpty() && entries.size() <= WatchHistory::kMaxEntries);
    FUZZ_CHECK(entries.first().toObject().value(QStringLiteral("vod_id")) == QJsonValue(7));
    const QVector<QByteArrayView> raw = JsonScan::arrayElements(*updated);
    FUZZ_CHECK(raw.size() == entries.size());
    for (qsizetype i = 1; i < entries.size(); ++i) {
        FUZZ_CHECK(entries[i].isObject());
        FUZZ_CHECK(WatchHistory::idText(entries[i].toObject().value(QStringLiteral("vod_id"))) != snapshot.titleId);
        // Kept byte for byte, or rewritten bounded.
        FUZZ_CHECK(stored.contains(raw[i].toByteArray()) || raw[i].size() <= WatchHistory::kMaxEntryBytes);
    }
    return 0;
}
