/*
 * Feeds small JSON records to both parsers of play sources, the one that splits every episode and
 * the one that keeps each source's address text whole, and checks that they agree. It also covers
 * the labels shown for a source index and the limits on list sizes. Each method ending in _data
 * fills a table, and Qt Test runs the slot of the matching name once per row. Parsed lists are
 * flattened by describe, so a mismatch prints as one readable string. The size test also captures
 * the log lines written during the parse.
 */
#include "common/debug_log.h"
#include "common/play_sources.h"

#include <QJsonDocument>
#include <QTest>

using namespace PlaySources;

// Sources written compactly: "A[ep1|u1,ep2|u2];B[ep3|u3]".
static QString describe(const QVector<Source> &sources)
{
    // An episode with neither name nor address comes out as "|", so a source holding one such
    // episode reads "B[|]" and differs from a source without episodes, "B[]".
    QStringList parts;
    for (const Source &source : sources) {
        QStringList episodes;
        for (const Episode &episode : source.episodes)
            episodes.append(episode.name + QStringLiteral("|") + episode.url);
        parts.append(source.name + QStringLiteral("[") + episodes.join(QStringLiteral(",")) + QStringLiteral("]"));
    }
    return parts.join(QStringLiteral(";"));
}

class TestPlaySources : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        // The detail column is in the form describe gives. The unsplitUrls column holds the raw
        // address text of each source that is kept, in the same order.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("unsplitUrls");

        // "$$$" parts the sources in both fields, "#" parts the episodes of one source, and "$"
        // parts an episode's name from its address. Here the second group, "ep3$u3", goes to the
        // second name, B.
        QTest::newRow("two sources") << QByteArray(
            "{\"vod_play_from\":\"A$$$B\",\"vod_play_url\":\"ep1$u1#ep2$u2$$$ep3$u3\"}")
                                     << "A[ep1|u1,ep2|u2];B[ep3|u3]" << QStringList{"ep1$u1#ep2$u2", "ep3$u3"};
        QTest::newRow("both missing") << QByteArray("{}") << "" << QStringList{};
        QTest::newRow("both null") << QByteArray("{\"vod_play_from\":null,\"vod_play_url\":null}") << ""
                                   << QStringList{};
        QTest::newRow("both empty") << QByteArray("{\"vod_play_from\":\"\",\"vod_play_url\":\"\"}") << ""
                                    << QStringList{};
        // Without a "$" the whole piece serves as both name and address.
        QTest::newRow("piece without $") << QByteArray("{\"vod_play_from\":\"A\",\"vod_play_url\":\"u1\"}")
                                         << "A[u1|u1]" << QStringList{"u1"};
        // The "#" at the end leaves an empty last piece, which is kept as an episode with empty
        // name and address rather than dropped, so the source counts two episodes.
        QTest::newRow("trailing #") << QByteArray("{\"vod_play_from\":\"A\",\"vod_play_url\":\"ep1$u1#\"}")
                                    << "A[ep1|u1,|]" << QStringList{"ep1$u1#"};
        // The address ends at the second "$": "ep1$u1$x" gives u1, and x is lost in the split form
        // while the unsplit text still has it.
        QTest::newRow("two $") << QByteArray("{\"vod_play_from\":\"A\",\"vod_play_url\":\"ep1$u1$x\"}") << "A[ep1|u1]"
                               << QStringList{"ep1$u1$x"};
        // Six "$" are two separators around an empty name. That source goes together with its
        // group b1, so names and groups must be paired by position before empty names are dropped;
        // otherwise C would get b1 instead of c1.
        QTest::newRow("empty name in the middle")
            << QByteArray("{\"vod_play_from\":\"A$$$$$$C\",\"vod_play_url\":\"a1$$$b1$$$c1\"}") << "A[a1|a1];C[c1|c1]"
            << QStringList{"a1", "c1"};
        // B has no group, so it gets an empty text, and splitting that still yields one empty
        // episode.
        QTest::newRow("more names than groups") << QByteArray("{\"vod_play_from\":\"A$$$B\",\"vod_play_url\":\"a1\"}")
                                                << "A[a1|a1];B[|]" << QStringList{"a1", ""};
        // The names decide how many sources there are: b1 has no name and is left out.
        QTest::newRow("more groups than names")
            << QByteArray("{\"vod_play_from\":\"A\",\"vod_play_url\":\"a1$$$b1\"}") << "A[a1|a1]" << QStringList{"a1"};
        // Only a truly empty name drops a source; two spaces count as a name and are kept as they
        // are.
        QTest::newRow("name of spaces") << QByteArray("{\"vod_play_from\":\"  \",\"vod_play_url\":\"x$y\"}")
                                        << "  [x|y]" << QStringList{"x$y"};
        QTest::newRow("nothing trimmed or decoded")
            << QByteArray("{\"vod_play_from\":\"A\",\"vod_play_url\":\" e 1 $ http://x/%20a.m3u8 \"}")
            << "A[ e 1 | http://x/%20a.m3u8 ]" << QStringList{" e 1 $ http://x/%20a.m3u8 "};
    }

    // Both forms come from the same rules: index i designates the same source.
    void parse()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, detail);
        QFETCH(QStringList, unsplitUrls);
        const QJsonObject object = QJsonDocument::fromJson(record).object();

        QVector<Source> sources;
        QVERIFY(parseDetail(object, &sources));
        QCOMPARE(describe(sources), detail);

        QVector<UnsplitSource> unsplit;
        QVERIFY(parseUnsplit(object, &unsplit));
        QStringList urls;
        for (int i = 0; i < unsplit.size(); ++i) {
            urls.append(unsplit[i].urls);
            QCOMPARE(unsplit[i].name, sources[i].name);
            // Splitting a kept text later must give the same episodes as the full parse, or an
            // episode index taken from one form would point elsewhere in the other.
            QCOMPARE(episodes(unsplit[i].urls), sources[i].episodes);
        }
        QCOMPARE(urls, unsplitUrls);
    }

    // A field of another JSON type fails the parse and leaves the old list alone.
    void wrongTypesFailWithoutReplacing()
    {
        const QJsonObject record = QJsonDocument::fromJson("{\"vod_play_from\":5,\"vod_play_url\":\"a$b\"}").object();
        // The list starts with an entry so that a failed parse which cleared or overwrote it would
        // show.
        QVector<Source> sources{{"kept", {}}};
        QVERIFY(!parseDetail(record, &sources));
        QCOMPARE(sources.size(), 1);
        QVector<UnsplitSource> unsplit{{"kept", "x"}};
        const QJsonObject urlsArray
            = QJsonDocument::fromJson("{\"vod_play_from\":\"A\",\"vod_play_url\":[\"a\"]}").object();
        QVERIFY(!parseUnsplit(urlsArray, &unsplit));
        QCOMPARE(unsplit.first().name, QString("kept"));
    }

    void labels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("player");
        // clang-format off
        QTest::newRow("0") << 0 << "主线路" << "主线路";
        QTest::newRow("1") << 1 << "线路二" << "线路二";
        QTest::newRow("2") << 2 << "线路三" << "线路三";
        // Index 3 is where the two forms part: the detail label already uses a digit, the player
        // label still a Chinese numeral. From index 4 on both print the index plus one, so 4 gives
        // 5.
        QTest::newRow("3") << 3 << "线路4" << "线路四";
        QTest::newRow("4") << 4 << "线路5" << "线路5";
        QTest::newRow("10") << 10 << "线路11" << "线路11";
        // clang-format on
    }

    void labels()
    {
        QFETCH(int, index);
        QFETCH(QString, detail);
        QFETCH(QString, player);
        QCOMPARE(detailLabel(index), detail);
        QCOMPARE(playerLabel(index), player);
    }

    // What one title may hand the screens is bounded, and the cut is logged once.
    void hugeListsAreCut_data()
    {
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("episodesPerSource");
        QTest::addColumn<int>("keptSources");
        QTest::addColumn<int>("keptEpisodes");
        QTest::addColumn<QStringList>("log");
        // Sizes exactly at the limits are kept whole and log nothing; the cut starts one above.
        QTest::newRow("at the limits") << kMaxSources << kMaxEpisodes << kMaxSources << kMaxEpisodes << QStringList{};
        QTest::newRow("20000 episodes") << 1 << 20000 << 1 << kMaxEpisodes
                                        << QStringList{
                                               "Play Sources Cut: 20000 episodes in one source, the first 2000 kept"};
        QTest::newRow("5000 sources") << 5000 << 1 << kMaxSources << 1
                                      << QStringList{
                                             "Play Sources Cut: 5000 sources in the answer, the first 100 kept"};
        QTest::newRow("3 sources of 2001 episodes")
            << 3 << 2001 << 3 << kMaxEpisodes
            << QStringList{"Play Sources Cut: 3 sources with more than 2000 episodes, the first 2000 of each kept"};
        // Sources are cut before the long ones are counted: all 101 sent are too long, but the
        // line reports 100, the number kept.
        QTest::newRow("101 sources of 2001 episodes")
            << 101 << 2001 << kMaxSources << kMaxEpisodes
            << QStringList{"Play Sources Cut: 101 sources in the answer, the first 100 kept; "
                           "100 of them with more than 2000 episodes, the first 2000 of each kept"};
    }

    void hugeListsAreCut()
    {
        QFETCH(int, sources);
        QFETCH(int, episodesPerSource);
        QFETCH(int, keptSources);
        QFETCH(int, keptEpisodes);
        QFETCH(QStringList, log);
        QStringList episodeTexts;
        // One arg call replaces both %1 marks. Numbering starts at 1, so the name of the nth
        // episode carries n.
        for (int i = 0; i < episodesPerSource; ++i)
            episodeTexts.append(QString("第%1集$http://h/%1.m3u8").arg(i + 1));
        const QString group = episodeTexts.join('#');
        QStringList names, groups;
        for (int i = 0; i < sources; ++i) {
            names.append(QString("s%1").arg(i));
            groups.append(group);
        }
        const QJsonObject record{{"vod_play_from", names.join("$$$")}, {"vod_play_url", groups.join("$$$")}};
        QStringList lines;
        setDebugLogSink([&lines](const QString &line) { lines.append(line); });
        QVector<Source> parsed;
        QVERIFY(parseDetail(record, &parsed));
        setDebugLogSink({});
        QCOMPARE(parsed.size(), keptSources);
        QCOMPARE(parsed.last().episodes.size(), keptEpisodes);
        // The name shows which end was kept: of 20000 episodes the last one left must be number
        // 2000, not number 20000.
        QCOMPARE(parsed.last().episodes.last().name, QString("第%1集").arg(keptEpisodes));
        // One line for the whole answer, whatever was cut in it.
        QCOMPARE(lines, log);
    }
};

QTEST_APPLESS_MAIN(TestPlaySources)
#include "tst_play_sources.moc"
