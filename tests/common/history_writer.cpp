// Saves `count` watch-history entries (ids <prefix>0, <prefix>1, ...) into the
// store at `path`, as one instance of the app would while playing. Two of these
// running at once show whether concurrent saves keep each other's entries.
// With a fourth argument "favourites" it adds favourites instead, removing every
// other one again right after adding it (the even ids), as a viewer toggling
// titles on a detail screen would.
#include "common/favourites.h"
#include "common/watch_history.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QDateTime>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && !(args.size() == 5 && args[4] == QLatin1String("favourites")))
        return 2;
    Preferences::instance().setFilePath(args[1]);
    const int count = args[3].toInt();
    for (int i = 0; i < count; ++i) {
        const QString id = args[2] + QString::number(i);
        const QJsonObject record{{"vod_id", id}, {"vod_name", id}};
        if (args.size() == 5) {
            if (!Favourites::add(record, id, QDateTime::currentMSecsSinceEpoch())
                || (i % 2 == 0 && !Favourites::remove(id)))
                return 1;
            continue;
        }
        WatchHistory::Snapshot snapshot;
        snapshot.record = record;
        snapshot.titleId = id;
        snapshot.positionSeconds = 60;
        snapshot.durationSeconds = 600;
        snapshot.timeMs = QDateTime::currentMSecsSinceEpoch();
        if (!WatchHistory::save(snapshot))
            return 1;
    }
    Preferences::instance().sync();
    return 0;
}
