// The preferences file as any bytes: the stores read it (search history, watch
// history), write to it, and what they wrote reads back after the file is opened
// anew. A key made of the input's first bytes stays one key and reads back.
#include "common/search_history.h"
#include "common/watch_history.h"
#include "fuzz_support.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz-preferences-XXXXXX"));
    static int run = 0;
    // A new file each time: QSettings keeps files it has read in a process-wide cache.
    const QString path = folder.filePath(QStringLiteral("%1.ini").arg(++run));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    Preferences &store = Preferences::instance();
    store.setFilePath(path);

    const QStringList history = SearchHistory::withKeyword(SearchHistory::read(), QStringLiteral("星"));
    FUZZ_CHECK(history.size() <= SearchHistory::kMaxEntries && history.first() == QStringLiteral("星"));
    WatchHistory::read();
    FUZZ_CHECK(SearchHistory::write(history));

    WatchHistory::Snapshot snapshot;
    snapshot.record = {{QStringLiteral("vod_id"), 7}};
    snapshot.titleId = QStringLiteral("7");
    snapshot.timeMs = 1;
    FUZZ_CHECK(WatchHistory::save(snapshot));

    const QString key = QString::fromUtf8(inputView(data, qMin<size_t>(size, 48)));
    // The key of a store would replace what the checks below read back.
    const bool ownKey = !key.isEmpty() && key != SearchHistory::storageKey() && key != WatchHistory::storageKey()
                        && key != WatchHistory::unreadableKey();
    if (ownKey)
        FUZZ_CHECK(store.setText(key, QStringLiteral("value")));
    store.sync();

    store.setFilePath(path); // read from the file anew
    FUZZ_CHECK(SearchHistory::read() == history);
    bool ok = false;
    const QJsonArray entries = WatchHistory::read(&ok);
    FUZZ_CHECK(ok && !entries.isEmpty() && entries.first().toObject().value(QStringLiteral("vod_id")) == QJsonValue(7));
    if (ownKey)
        FUZZ_CHECK(store.text(key) == QStringLiteral("value"));
    store.setFilePath(QString());
    for (const QString &suffix : {QString(), QStringLiteral(".lock"), QStringLiteral(".update-lock")})
        QFile::remove(path + suffix);
    return 0;
}
