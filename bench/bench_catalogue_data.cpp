// Decoding the catalogue's answers, parsing play sources and saving the watch
// history: the work the screens do on the GUI thread for every answer and, for
// the history, about ten times a second while a stream plays.
#include "common/play_sources.h"
#include "common/watch_history.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The two play fields run in parallel: "$$$" separates sources in both, '#' separates episodes
// within a source and '$' splits an episode's name from its address. Here the first source has two
// episodes and the second has one.
QJsonObject title(int id)
{
    return {{"vod_id", id},
            {"vod_name", QString("长夜档案 第%1部").arg(id)},
            {"vod_pic", QString("http://127.0.0.1:8899/posters/%1.png").arg(id)},
            {"vod_remarks", "更新至12集"},
            {"vod_year", "2024"},
            {"vod_area", "大陆"},
            {"type_name", "动作片"},
            {"vod_score", "8.4"},
            {"vod_actor", "许杰,赵欣怡,吴思远,唐强"},
            {"vod_director", "杨子轩"},
            {"vod_content", "<p>《长夜档案》讲述了许杰在一座海边小城卷入一场商业阴谋的故事。</p>"},
            {"vod_play_from", "主线$$$备用"},
            {"vod_play_url", "第01集$http://x/1.m3u8#第02集$http://x/2.m3u8$$$第01集$http://y/1.mp4"}};
}

// Holds 25 titles with ids 1000 to 1024, serialised compactly so that whitespace adds nothing to
// the bytes parsed.
QByteArray pageBody()
{
    QJsonArray list;
    for (int i = 0; i < 25; ++i)
        list.append(title(1000 + i));
    return QJsonDocument(QJsonObject{{"code", 1}, {"pagecount", 9}, {"list", list}}).toJson(QJsonDocument::Compact);
}

// One title whose ten sources hold 500 episodes each.
QJsonObject bigRecord()
{
    QStringList names;
    QStringList groups;
    // Both lists grow once per pass, so names[i] and groups[i] describe the same source; the joins
    // below rely on that order.
    for (int source = 0; source < 10; ++source) {
        names.append(QString("线路%1").arg(source));
        QStringList episodes;
        // The first arg() fills both %1 marks and the second fills %2: source 3, episode 0 gives
        // the name 第1集 and a path containing v/3/1.
        for (int episode = 0; episode < 500; ++episode)
            episodes.append(QString("第%1集$https://cdn.example.com/v/%2/%1/index.m3u8").arg(episode + 1).arg(source));
        groups.append(episodes.join('#'));
    }
    QJsonObject record = title(1);
    record["vod_play_from"] = names.join("$$$");
    record["vod_play_url"] = groups.join("$$$");
    return record;
}

void DecodeVideoListPage(benchmark::State &state)
{
    const QByteArray body = pageBody();
    // The body is built before this loop, so only parsing and reading the list are timed.
    // DoNotOptimize keeps the compiler from dropping a result nobody uses.
    for (auto _ : state) {
        const QJsonObject envelope = QJsonDocument::fromJson(body).object();
        benchmark::DoNotOptimize(envelope.value("list").toArray().size());
    }
    // Total bytes parsed over all iterations, from which the library reports a throughput.
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(DecodeVideoListPage)->Unit(benchmark::kMicrosecond);

void DecodeBigDetailRecord(benchmark::State &state)
{
    // The record is wrapped in a one-element list, so first() in the timed loop has an element to
    // return.
    const QByteArray body
        = QJsonDocument(QJsonObject{{"list", QJsonArray{bigRecord()}}}).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        const QJsonObject envelope = QJsonDocument::fromJson(body).object();
        benchmark::DoNotOptimize(envelope.value("list").toArray().first().toObject().size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(DecodeBigDetailRecord)->Unit(benchmark::kMicrosecond);

void ParseSourcesDetailForm(benchmark::State &state)
{
    const QJsonObject record = bigRecord();
    for (auto _ : state) {
        // A new vector for each pass keeps earlier results out of the parse; creating and freeing
        // it is part of the measured time.
        QVector<PlaySources::Source> sources;
        PlaySources::parseDetail(record, &sources);
        benchmark::DoNotOptimize(sources.size());
    }
}
BENCHMARK(ParseSourcesDetailForm)->Unit(benchmark::kMicrosecond);

void ParseSourcesPlayerForm(benchmark::State &state)
{
    const QJsonObject record = bigRecord();
    for (auto _ : state) {
        QVector<PlaySources::UnsplitSource> sources;
        PlaySources::parseUnsplit(record, &sources);
        // The player splits only the source it switches to.
        benchmark::DoNotOptimize(PlaySources::episodes(sources.first().urls).size());
    }
}
BENCHMARK(ParseSourcesPlayerForm)->Unit(benchmark::kMicrosecond);

void SaveWatchHistoryOfFifty(benchmark::State &state)
{
    QTemporaryDir dir;
    // The store is a process-wide singleton, so it must be pointed into the temporary directory
    // before the first save.
    Preferences::instance().setFilePath(dir.filePath("bench.ini"));
    WatchHistory::Snapshot snapshot;
    for (int id = 1; id <= 50; ++id) {
        snapshot.record = title(id);
        snapshot.titleId = QString::number(id);
        WatchHistory::save(snapshot);
    }
    // Id 25 was saved in the loop above, so the timed saves update a known title instead of adding
    // a fifty-first.
    snapshot.record = title(25);
    snapshot.titleId = "25";
    snapshot.episodeName = "第05集";
    for (auto _ : state) {
        snapshot.positionSeconds += 1;
        snapshot.timeMs += 100;
        benchmark::DoNotOptimize(WatchHistory::save(snapshot));
    }
    // Outside the timed loop, but before dir goes out of scope and deletes its files.
    Preferences::instance().sync();
}
BENCHMARK(SaveWatchHistoryOfFifty)->Unit(benchmark::kMicrosecond);

// One second of playback's writes (the position, then the history) on the
// interface thread, with the preferences file grown to state.range(0) KiB of
// positions: 1024 is the largest file the store keeps (Preferences::kMaxFileBytes).
// Titles with 100 KB ids, whose positions are stored under hashed keys.
void PlaybackSecondOfWrites(benchmark::State &state)
{
    QTemporaryDir dir;
    Preferences &store = Preferences::instance();
    store.setFilePath(dir.filePath("bench.ini"));
    WatchHistory::Snapshot snapshot;
    for (int id = 1; id <= 50; ++id) {
        snapshot.record = title(id);
        // The filler digit repeats every ten ids, so the appended number keeps ids apart: 7 and 17
        // both start with 102400 sevens. Inserting a string also replaces the integer id from
        // title(), which toString() below would turn into an empty string.
        snapshot.record.insert("vod_id", QString(100 * 1024, QChar(u'0' + id % 10)) + QString::number(id));
        snapshot.titleId = snapshot.record.value("vod_id").toString();
        WatchHistory::save(snapshot);
    }
    store.sync();
    // In bytes: 64 KiB gives 61440 and 1024 KiB gives 1044480.
    const qint64 target = state.range(0) * 1024 - 4096;
    // The size is read from disk, hence the sync after each batch of 200 new keys. A fresh
    // QFileInfo is made for each check because one object caches the size.
    for (int episode = 0; QFileInfo(store.filePath()).size() < target; episode += 200) {
        for (int i = 0; i < 200; ++i)
            WatchHistory::storeProgress(WatchHistory::progressKey(snapshot.titleId, 0, episode + i), 600);
        store.sync();
    }
    // Reports the size actually reached, since growing in whole batches can pass the target.
    state.counters["file_KiB"] = double(QFileInfo(store.filePath()).size()) / 1024;
    const QString key = WatchHistory::progressKey(snapshot.titleId, 0, 0);
    for (auto _ : state) {
        // Position and time move on in each pass, so no write repeats the previous values.
        snapshot.positionSeconds += 1;
        snapshot.timeMs += 1000;
        WatchHistory::storeProgress(key, snapshot.positionSeconds + 6);
        benchmark::DoNotOptimize(WatchHistory::save(snapshot));
    }
    // Sync comes first, while the path still points into dir; the singleton outlives this
    // function, so its path is then reset before dir is deleted.
    store.sync();
    store.setFilePath(QString());
}
BENCHMARK(PlaybackSecondOfWrites)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own flags out of argv, so it has to precede the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
