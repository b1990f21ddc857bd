// Drives the demo catalogue over real HTTP with QNetworkAccessManager (and a
// raw socket where the exact bytes on the wire matter).

#include "catalogue_server.h"
#include "sample_catalogue.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSafetyWaitMs = 15000; // only guards against a hung test, never expected to expire

// A plain copy of what the checks need from a finished QNetworkReply, so it stays valid after the
// reply object is gone. Header names are stored in lower case and looked up the same way, which
// makes header() indifferent to the server's spelling.
struct Reply {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QHash<QByteArray, QByteArray> headers;
};

// Runs the event loop until the reply has finished, copies it and schedules it for deletion. The
// caller must not touch the pointer afterwards. If the wait expires, the copy is taken from the
// unfinished reply, and its status is 0 when no headers have arrived.
Reply collect(QNetworkReply *reply)
{
    // A reply that has already finished will not emit the signal again, so waiting for it would
    // use up the whole time-out. This happens when two requests run side by side and the other one
    // is collected first.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(kSafetyWaitMs);
    Reply r;
    r.error = reply->error();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // An aborted reply may already be closed, and reading a closed device only produces a Qt
    // warning.
    if (reply->isOpen())
        r.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        r.headers.insert(pair.first.toLower(), pair.second);
    reply->deleteLater();
    return r;
}

// Text that is not a JSON object gives a warning and an empty object. The lookups that follow then
// return defaults, so a test fails on its comparison with the start of the body in the log.
QJsonObject jsonObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qWarning() << "not a JSON object:" << body.left(200);
    return doc.object();
}

// Keeps the order of the records, so comparing two results checks sorting as well as membership.
QList<int> idsOf(const QJsonArray &records)
{
    QList<int> ids;
    for (const QJsonValue &v : records)
        ids << v.toObject().value(u"vod_id"_qs).toInt();
    return ids;
}

// Independent reading of the filter rules, applied to the full catalogue.
bool inYear(const QString &titleYear, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    // "1990-1999" splits into two parts and is compared as numbers with both ends included. "abc"
    // stays one part and is compared as text, so it matches no numeric year.
    const QStringList range = filter.split(u'-');
    if (range.size() == 2)
        return titleYear.toInt() >= range[0].toInt() && titleYear.toInt() <= range[1].toInt();
    return titleYear == filter;
}

} // namespace

// Each test function, and each data row of one, gets a fresh server, data folder and network
// manager from init(). Faults, cached posters and the request log therefore cannot leak from one
// row to the next. Client and server share this thread, so a test has to keep the event loop
// running while it waits for a normal answer.
class TestCatalogueServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void categoryList();
    void catalogueShape();
    void videoListFilters_data();
    void videoListFilters();
    void paging_data();
    void paging();
    void detail_data();
    void detail();
    void config();
    void unknownActionAnswersCodeZero();
    void rawRequests_data();
    void rawRequests();
    void byteRanges_data();
    void byteRanges();
    void postersAreDrawnAndCached();
    void requestLogKeepsQueryAsSent();

    void refuseThenRecover();
    void stallLeavesConnectPending();
    void silentNeverAnswers();
    void floodNeverEnds();
    void overrides_data();
    void overrides();
    void namedOverrideBeatsCatchAll();
    void wrongTypeBodies();
    void delayedAnswerComesAfterPromptOne_data();
    void delayedAnswerComesAfterPromptOne();
    void clearFaultsRestoresCatalogue();

    void ensureMediaMakesPlayableStreams();

private:
    QUrl apiUrl(const QString &query) const;
    QNetworkReply *start(const QUrl &url, const QByteArray &range = {});
    // Blocks the test, but not the event loop, until the answer is in. Tests that need two
    // requests open at once use start() and collect() separately.
    Reply get(const QUrl &url, const QByteArray &range = {}) { return collect(start(url, range)); }
    QJsonObject api(const QString &query) { return jsonObject(get(apiUrl(query)).body); }
    QJsonArray allTitles(const QString &extraQuery = {});
    QByteArray rawExchange(const QByteArray &request);

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<CatalogueServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    QString m_dataDir;
};

void TestCatalogueServer::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // The data folder is one level below the temporary folder, so a test can put a file beside it
    // that the server must not hand out.
    m_dataDir = m_tmp->filePath(u"data"_qs);
    m_server = std::make_unique<CatalogueServer>(m_dataDir);
    QVERIFY(m_server->listen());
    QVERIFY(m_server->port() != 0);
    m_nam = std::make_unique<QNetworkAccessManager>();
}

void TestCatalogueServer::cleanup()
{
    // The client goes first, so its connections end while the server still exists. The folder goes
    // last, because the server works in it.
    m_nam.reset();
    m_server.reset();
    m_tmp.reset();
}

QUrl TestCatalogueServer::apiUrl(const QString &query) const
{
    QUrl url = m_server->baseUrl();
    url.setPath(u"/api.php/provide/vod"_qs);
    url.setQuery(query);
    return url;
}

// Returns at once with the request under way. The caller has to pass the reply to collect() or
// delete it. An empty range sends no Range header at all.
QNetworkReply *TestCatalogueServer::start(const QUrl &url, const QByteArray &range)
{
    QNetworkRequest request(url);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    return m_nam->get(request);
}

QJsonArray TestCatalogueServer::allTitles(const QString &extraQuery)
{
    // A page size of 1000 is the catalogue's maximum and well above its 180 titles, so one page
    // holds them all. With no order given the list comes in the default order, which the paging
    // test relies on.
    const QJsonObject page = api(u"ac=videolist&at=json&pg=1&pagesize=1000"_qs + extraQuery);
    return page.value(u"list"_qs).toArray();
}

// Sends bytes exactly as given and returns the whole answer, headers included. There is no HTTP
// parsing here, so the end of the answer is the moment the server closes the connection. An empty
// result means that it did not close in time.
QByteArray TestCatalogueServer::rawExchange(const QByteArray &request)
{
    // Event-driven: the server answers from this thread's event loop.
    QTcpSocket socket;
    QByteArray answer;
    bool closed = false;
    // The handlers are connected before connectToHost(), so the request is written as soon as the
    // connection stands and no early signal is missed.
    connect(&socket, &QTcpSocket::connected, this, [&] { socket.write(request); });
    connect(&socket, &QTcpSocket::readyRead, this, [&] { answer += socket.readAll(); });
    connect(&socket, &QTcpSocket::disconnected, this, [&] { closed = true; });
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    if (!QTest::qWaitFor([&] { return closed; }, kSafetyWaitMs)) // the server closes after answering
        return {};
    // Adds whatever is still in the socket's buffer after the disconnect.
    return answer + socket.readAll();
}

void TestCatalogueServer::categoryList()
{
    const QJsonObject envelope = api(u"ac=list&at=json&t_rnd=1"_qs);
    QCOMPARE(envelope.value(u"code"_qs).toInt(), 1);
    const QJsonArray classes = envelope.value(u"class"_qs).toArray();

    // Two passes over the classes: the first finds the top-level entries, the second counts
    // children under them. A child may therefore be listed before its parent.
    QHash<int, QString> topLevel;
    QHash<int, int> childCount;
    for (const QJsonValue &v : classes) {
        const QJsonObject c = v.toObject();
        QVERIFY2(c.value(u"type_id"_qs).isDouble() && c.value(u"type_pid"_qs).isDouble(), "ids go out as JSON numbers");
        if (c.value(u"type_pid"_qs).toInt() == 0)
            topLevel.insert(c.value(u"type_id"_qs).toInt(), c.value(u"type_name"_qs).toString());
    }
    for (const QJsonValue &v : classes) {
        const int parent = v.toObject().value(u"type_pid"_qs).toInt();
        if (parent != 0) {
            QVERIFY2(topLevel.contains(parent), "a sub-category hangs under a top-level one");
            ++childCount[parent];
        }
    }
    QVERIFY(topLevel.size() >= 4);
    // A parent without children is missing from childCount, reads as 0 and fails the lower bound.
    for (auto it = topLevel.cbegin(); it != topLevel.cend(); ++it)
        QVERIFY2(childCount.value(it.key()) >= 2 && childCount.value(it.key()) <= 4, qPrintable(it.value()));

    // One name for each sidebar icon rule, and a plain one.
    const QStringList names = topLevel.values();
    for (const QString &marker : {u"综"_qs, u"动"_qs, u"剧"_qs})
        QVERIFY2(std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return n.contains(marker); }),
                 qPrintable(marker));
    // At least one top-level name must contain none of the three markers.
    QVERIFY(std::any_of(names.cbegin(), names.cend(), [](const QString &n) {
        return !n.contains(u"综"_qs) && !n.contains(u"动"_qs) && !n.contains(u"剧"_qs);
    }));
}

void TestCatalogueServer::catalogueShape()
{
    const QJsonArray titles = allTitles();
    QVERIFY(titles.size() >= 150);

    static const QStringList regions
        = {u"大陆"_qs, u"香港"_qs, u"台湾"_qs, u"美国"_qs, u"韩国"_qs, u"日本"_qs, u"泰国"_qs, u"英国"_qs};
    // One digit, a dot and one digit: "8.5" passes, "10.0" does not.
    static const QRegularExpression score(u"^\\d\\.\\d$"_qs);
    // An episode reads like 第01集$URL, with a two-digit number and the URL as the first capture.
    // Two digits are enough because a source has at most 40 episodes.
    static const QRegularExpression episode(u"^第\\d{2}集\\$(.+)$"_qs);
    const QString base = m_server->baseUrl().toString();
    const QSet<QString> playable
        = {base + u"/media/hls/index.m3u8"_qs, base + u"/media/clip.mp4"_qs, base + u"/media/dual.mp4"_qs};
    const int currentYear = QDate::currentDate().year();

    // Collected over the whole list and checked after the loop, where they show that ids and names
    // are unique and that the wanted variety really occurs.
    QSet<int> ids, years, sourceCounts, episodeCounts;
    QSet<QString> names;
    for (const QJsonValue &v : titles) {
        const QJsonObject t = v.toObject();
        const int id = t.value(u"vod_id"_qs).toInt();
        QVERIFY(t.value(u"vod_id"_qs).isDouble() && t.value(u"type_id"_qs).isDouble());
        // The catalogue must send these fields as non-empty strings, numbers such as the year and
        // the score included.
        for (const char *key :
             {"vod_name", "vod_pic", "vod_remarks", "vod_year", "vod_area", "type_name", "vod_score", "vod_director",
              "vod_actor", "vod_content", "vod_play_from", "vod_play_url", "vod_time"})
            QVERIFY2(t.value(QLatin1String(key)).isString() && !t.value(QLatin1String(key)).toString().isEmpty(), key);
        ids << id;
        names << t.value(u"vod_name"_qs).toString();
        QCOMPARE(t.value(u"vod_pic"_qs).toString(), base + u"/posters/%1.png"_qs.arg(id));
        QVERIFY(regions.contains(t.value(u"vod_area"_qs).toString()));
        QVERIFY(score.match(t.value(u"vod_score"_qs).toString()).hasMatch());
        QVERIFY(t.value(u"vod_content"_qs).toString().contains(u"<p>"_qs));
        QVERIFY(!t.value(u"vod_actor"_qs).toString().contains(u' '));
        const int year = t.value(u"vod_year"_qs).toString().toInt();
        QVERIFY(year >= 1975 && year <= currentYear);
        years << year;

        // Source names and episode groups are parallel lists joined by $$$. An unnamed source
        // still takes a place: the names A, empty and C are sent as A$$$$$$C and split back into
        // three, so the counts match.
        const QStringList from = t.value(u"vod_play_from"_qs).toString().split(u"$$$"_qs);
        const QStringList groups = t.value(u"vod_play_url"_qs).toString().split(u"$$$"_qs);
        QCOMPARE(groups.size(), from.size());
        QVERIFY(from.size() >= 1 && from.size() <= 5);
        sourceCounts << int(from.size());
        for (const QString &group : groups) {
            const QStringList episodes = group.split(u'#');
            QVERIFY(episodes.size() >= 1 && episodes.size() <= 40);
            episodeCounts << int(episodes.size());
            for (const QString &e : episodes) {
                const auto m = episode.match(e);
                QVERIFY2(m.hasMatch(), qPrintable(e));
                const QString url = m.captured(1);
                // Episodes point at one of the three local streams. Only the web source title may
                // also point at an episode page.
                QVERIFY2(playable.contains(url)
                             || (id == SampleCatalogue::kWebSourceTitleId && url.startsWith(base + u"/web/episode"_qs)),
                         qPrintable(url));
            }
        }
    }
    QCOMPARE(ids.size(), titles.size());
    QCOMPARE(names.size(), titles.size());
    // An exact set: one to five sources must each occur somewhere, and no other count may.
    QCOMPARE(sourceCounts, (QSet<int>{1, 2, 3, 4, 5}));
    QVERIFY(episodeCounts.contains(1) && episodeCounts.contains(40));
    // The two newest years are worked out from the clock, as the catalogue is built for the
    // current year. The fixed ones back the single-year filter row.
    for (int year : {2022, 2023, currentYear - 1, currentYear})
        QVERIFY2(years.contains(year), qPrintable(QString::number(year)));
    // Integer division drops the last digit: 1987 / 10 * 10 is 1980. Years start at 1975, so the
    // 1970s are covered by 1975 to 1979.
    for (int decade : {1970, 1980, 1990})
        QVERIFY(std::any_of(years.cbegin(), years.cend(), [&](int y) { return y / 10 * 10 == decade; }));
}

// The columns are the filters to send, with a value in each that means "leave this parameter out":
// 0, an empty string or -1. Most rows vary a single filter, so a failure names its cause.
void TestCatalogueServer::videoListFilters_data()
{
    QTest::addColumn<int>("typeId"); // 0 = not sent
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("level"); // -1 = not sent
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("minMatches"); // keeps a row from passing on an empty result

    const QString thisYear = QString::number(QDate::currentDate().year());
    // clang-format off
    QTest::newRow("top level takes its sub-categories") << 1 << "" << "" << "" << -1 << "" << 30;
    QTest::newRow("sub-category") << 6 << "" << "" << "" << -1 << "" << 3;
    QTest::newRow("single year") << 0 << "2023" << "" << "" << -1 << "" << 2;
    QTest::newRow("this year") << 0 << thisYear << "" << "" << -1 << "" << 1;
    QTest::newRow("1970s") << 0 << "1970-1979" << "" << "" << -1 << "" << 2;
    QTest::newRow("1980s") << 0 << "1980-1989" << "" << "" << -1 << "" << 2;
    QTest::newRow("1990s") << 0 << "1990-1999" << "" << "" << -1 << "" << 3;
    QTest::newRow("older") << 0 << "1900-2000" << "" << "" << -1 << "" << 10;
    // A year that cannot be read must give an empty result, not fall back to the unfiltered list.
    QTest::newRow("year not understood") << 0 << "abc" << "" << "" << -1 << "" << 0;
    QTest::newRow("region") << 0 << "" << "香港" << "" << -1 << "" << 5;
    QTest::newRow("region and category") << 2 << "" << "大陆" << "" << -1 << "" << 3;
    // The odd capitals make the row fail if the keyword comparison becomes case-sensitive.
    QTest::newRow("keyword, other case") << 0 << "" << "" << "nOVA" << -1 << "" << 1;
    QTest::newRow("keyword, Chinese") << 0 << "" << "" << "星河" << -1 << "" << 1;
    QTest::newRow("featured") << 0 << "" << "" << "" << 9 << "" << 3;
    // No filter is set here, so the order is checked over the whole catalogue.
    QTest::newRow("by hits") << 0 << "" << "" << "" << -1 << "hits" << 150;
    QTest::newRow("by time, in a category") << 4 << "" << "" << "" << -1 << "time" << 10;
    QTest::newRow("nothing matches") << 0 << "" << "" << "不存在的片名" << -1 << "" << 0;
    QTest::newRow("unknown category") << 999 << "" << "" << "" << -1 << "" << 0;
    // clang-format on
}

// Works out the expected answer from the unfiltered list with its own copy of the rules, then asks
// the server to filter and compares ids in order. A change to the filter or sort rules in the
// server has to be repeated here.
void TestCatalogueServer::videoListFilters()
{
    QFETCH(int, typeId);
    QFETCH(QString, year);
    QFETCH(QString, area);
    QFETCH(QString, keyword);
    QFETCH(int, level);
    QFETCH(QString, order);
    QFETCH(int, minMatches);

    // Maps a category to its parent so that a top-level id also accepts titles of its
    // sub-categories. One step up is enough, since the tree has two levels.
    QHash<int, int> parentOf;
    for (const QJsonValue &v : api(u"ac=list"_qs).value(u"class"_qs).toArray())
        parentOf.insert(v[u"type_id"_qs].toInt(), v[u"type_pid"_qs].toInt());

    QList<QJsonObject> expected;
    for (const QJsonValue &v : allTitles()) {
        const QJsonObject t = v.toObject();
        const int type = t.value(u"type_id"_qs).toInt();
        // An unset filter lets the title through: type 0, an empty year or area, or a negative
        // level. An empty keyword needs no case of its own, because a string always contains the
        // empty string.
        if ((typeId == 0 || type == typeId || parentOf.value(type) == typeId)
            && inYear(t.value(u"vod_year"_qs).toString(), year)
            && (area.isEmpty() || t.value(u"vod_area"_qs).toString() == area)
            && t.value(u"vod_name"_qs).toString().contains(keyword, Qt::CaseInsensitive)
            && (level < 0 || t.value(u"vod_level"_qs).toInt() == level))
            expected << t;
    }
    // The time has the form yyyy-MM-dd hh:mm:ss, so comparing the text compares the moments. Equal
    // times put the higher id first. Ids are unique, so the order is fully determined and the
    // lists can be compared exactly.
    const auto newer = [](const QJsonObject &a, const QJsonObject &b) {
        const QString ta = a[u"vod_time"_qs].toString(), tb = b[u"vod_time"_qs].toString();
        return ta != tb ? ta > tb : a[u"vod_id"_qs].toInt() > b[u"vod_id"_qs].toInt();
    };
    // Here equal hits put the lower id first, the opposite of the order by time.
    const auto moreHits = [](const QJsonObject &a, const QJsonObject &b) {
        const int ha = a[u"vod_hits"_qs].toInt(), hb = b[u"vod_hits"_qs].toInt();
        return ha != hb ? ha > hb : a[u"vod_id"_qs].toInt() < b[u"vod_id"_qs].toInt();
    };
    // An empty order is sorted by time, just like an explicit "time".
    if (order == u"hits"_qs)
        std::sort(expected.begin(), expected.end(), moreHits);
    else
        std::sort(expected.begin(), expected.end(), newer);
    QVERIFY(expected.size() >= minMatches);
    QList<int> expectedIds;
    for (const QJsonObject &t : expected)
        expectedIds << t.value(u"vod_id"_qs).toInt();

    QUrlQuery query(u"ac=videolist&at=json&t_rnd=1&pg=1&num=1000&pagesize=1000"_qs);
    // Unset filters are left out of the query instead of being sent empty, so the rows also cover
    // requests without them.
    if (level >= 0)
        query.addQueryItem(u"level"_qs, QString::number(level));
    if (typeId > 0)
        query.addQueryItem(u"t"_qs, QString::number(typeId));
    if (!year.isEmpty())
        query.addQueryItem(u"year"_qs, year);
    if (!area.isEmpty())
        query.addQueryItem(u"area"_qs, area);
    if (!order.isEmpty())
        query.addQueryItem(u"by"_qs, order);
    if (!keyword.isEmpty())
        query.addQueryItem(u"wd"_qs, keyword);
    // Full encoding turns the Chinese keywords and areas into percent escapes before they go into
    // the URL.
    const QJsonObject page = api(query.toString(QUrl::FullyEncoded));

    QCOMPARE(page.value(u"code"_qs).toInt(), 1);
    QCOMPARE(idsOf(page.value(u"list"_qs).toArray()), expectedIds);
    QCOMPARE(page.value(u"total"_qs).toInt(), expectedIds.size());
    // The page size exceeds the catalogue, so any match fits on one page. No match means 0 pages,
    // not 1.
    QCOMPARE(page.value(u"pagecount"_qs).toInt(), expectedIds.isEmpty() ? 0 : 1);
}

void TestCatalogueServer::paging_data()
{
    QTest::addColumn<QString>("sizeParams");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("expectedSize"); // the page size the server should apply

    QTest::newRow("default size") << "" << 1 << 20;
    QTest::newRow("num and pagesize") << "&num=25&pagesize=25" << 1 << 25;
    QTest::newRow("second page") << "&num=25&pagesize=25" << 2 << 25;
    // 180 titles at 25 a page make 8 pages. The last one starts at offset 175 and holds 5 titles.
    QTest::newRow("last, partial page") << "&num=25&pagesize=25" << 8 << 25;
    // Page 9 starts at offset 200, beyond the end. The list is empty, but the answer still reports
    // page 9 and the true total.
    QTest::newRow("past the end") << "&num=25&pagesize=25" << 9 << 25;
    // Page 3 at 7 a page covers offsets 14 to 20.
    QTest::newRow("num alone") << "&num=7" << 3 << 7;
    QTest::newRow("one per page") << "&num=1&pagesize=1" << 42 << 1;
    QTest::newRow("page 0 reads as 1") << "&num=12&pagesize=12" << 0 << 12;
}

// Fetches the whole list once and checks that a page is exactly the matching slice of it. That
// holds only while both requests use the same default order.
void TestCatalogueServer::paging()
{
    QFETCH(QString, sizeParams);
    QFETCH(int, page);
    QFETCH(int, expectedSize);

    const QList<int> all = idsOf(allTitles());
    const QJsonObject answer = api(u"ac=videolist&at=json&pg=%1"_qs.arg(page) + sizeParams);

    const int effectivePage = std::max(page, 1);
    // mid() returns an empty list for a start beyond the end, which is what the row past the end
    // expects.
    QCOMPARE(idsOf(answer.value(u"list"_qs).toArray()), all.mid((effectivePage - 1) * expectedSize, expectedSize));
    QCOMPARE(answer.value(u"page"_qs).toInt(), effectivePage);
    QCOMPARE(answer.value(u"total"_qs).toInt(), all.size());
    // Rounds up: (180 + 24) / 25 is 8, and at 20 a page (180 + 19) / 20 is 9.
    QCOMPARE(answer.value(u"pagecount"_qs).toInt(), int((all.size() + expectedSize - 1) / expectedSize));
    // The limit goes out as a string, unlike the numeric fields beside it.
    QCOMPARE(answer.value(u"limit"_qs).toString(), QString::number(expectedSize));
}

void TestCatalogueServer::detail_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("expectedId"); // 0 = no record

    QTest::newRow("first") << "1001" << 1001;
    // Ids run without gaps from 1001, so the last one is 1001 + 180 - 1 = 1180.
    QTest::newRow("last") << QString::number(SampleCatalogue::kFirstTitleId + SampleCatalogue::kTitleCount - 1)
                          << SampleCatalogue::kFirstTitleId + SampleCatalogue::kTitleCount - 1;
    QTest::newRow("web source") << QString::number(SampleCatalogue::kWebSourceTitleId)
                                << SampleCatalogue::kWebSourceTitleId;
    QTest::newRow("unknown") << "999999" << 0;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCatalogueServer::detail()
{
    QFETCH(QString, ids);
    QFETCH(int, expectedId);

    // Stays empty for the rows that expect no record, as no title has id 0.
    QJsonObject expected;
    for (const QJsonValue &v : allTitles())
        if (v[u"vod_id"_qs].toInt() == expectedId)
            expected = v.toObject();

    const QJsonObject answer = api(u"ac=detail&at=json&t_rnd=5&ids="_qs + ids);
    QCOMPARE(answer.value(u"code"_qs).toInt(), 1);
    const QJsonArray list = answer.value(u"list"_qs).toArray();
    // toArray() also gives an empty array for a missing field, so this check is what tells an
    // empty list from no list.
    QVERIFY(answer.value(u"list"_qs).isArray());
    if (expectedId == 0) {
        QVERIFY(list.isEmpty());
    } else {
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().toObject(), expected); // the same record as in the lists
    }
}

void TestCatalogueServer::config()
{
    // The config answer wraps its fields in "data", while the list answers put theirs at the top
    // level.
    const QJsonObject answer = api(u"ac=config&at=json&t_rnd=9"_qs);
    QCOMPARE(answer.value(u"code"_qs).toInt(), 1);
    const QJsonObject data = answer.value(u"data"_qs).toObject();
    const QString base = m_server->baseUrl().toString();

    QCOMPARE(data.value(u"app_name"_qs).toString(), u"Solvanto 演示站"_qs);
    // The catalogue's default offered version, which this test leaves unchanged.
    QCOMPARE(data.value(u"app_version"_qs).toString(), u"2.0.0"_qs);
    QCOMPARE(data.value(u"app_site_url"_qs).toString(), base);
    QCOMPARE(data.value(u"app_download_mac"_qs).toString(), base + u"/download/solvanto.dmg"_qs);
    QVERIFY(data.value(u"app_download_url"_qs).toString().startsWith(base));
    QVERIFY(!data.value(u"app_update_desc"_qs).toString().isEmpty());
    // Shorter than the set of regions accepted for titles: six of those eight are announced here.
    QCOMPARE(data.value(u"area"_qs).toString(), u"大陆,香港,台湾,美国,韩国,日本"_qs);
    QVERIFY(data.value(u"app_notice"_qs).toString().size() >= 150);
}

// Covers an unknown action and a missing one. Both are reported inside the JSON envelope, with
// HTTP status 200.
void TestCatalogueServer::unknownActionAnswersCodeZero()
{
    for (const QString &query : {u"ac=vote&at=json"_qs, u"at=json"_qs}) {
        const Reply reply = get(apiUrl(query));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.contentType.startsWith("application/json"));
        const QJsonObject answer = jsonObject(reply.body);
        // A missing code would also read as 0, so the message below is needed to show that the
        // envelope really came.
        QCOMPARE(answer.value(u"code"_qs).toInt(), 0);
        QCOMPARE(answer.value(u"msg"_qs).toString(), u"unknown action"_qs);
    }
}

void TestCatalogueServer::rawRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    // The request is put together by hand so that dots, slashes and percent escapes reach the
    // server exactly as typed.
    const auto get = [](const QByteArray &target) { return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; };
    QTest::newRow("served page") << get("/web/episode1.html") << 200;
    // Below the data folder, web/../.. leads to the temporary folder, where secret.txt does exist.
    // The 403 therefore comes from leaving the folder and not from a missing file.
    QTest::newRow("plain dot-dot") << get("/web/../../secret.txt") << 403;
    QTest::newRow("dot-dot at the root") << get("/../secret.txt") << 403;
    // Escaped dots, in either letter case, must be treated like plain ones.
    QTest::newRow("encoded dots") << get("/web/%2e%2e/%2E%2E/secret.txt") << 403;
    QTest::newRow("encoded slash") << get("/web/..%2F..%2Fsecret.txt") << 403;
    // The path itself stays inside the web folder; the link behind it does not, so the target has
    // to be resolved before the decision.
    QTest::newRow("symlink out of the folder") << get("/web/outside.html") << 403;
    // 404 is for paths under no served folder and for files that do not exist; 403 is for paths
    // that start in one or at the root and climb out.
    QTest::newRow("outside the served folders") << get("/secret.txt") << 404;
    QTest::newRow("absolute path") << get("//etc/passwd") << 404;
    QTest::newRow("missing file") << get("/web/nothing.html") << 404;
    QTest::newRow("unknown poster") << get("/posters/999999.png") << 404;
    QTest::newRow("POST") << QByteArray("POST /api.php/provide/vod?ac=list HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                          << 405;
    QTest::newRow("not HTTP") << QByteArray("hello there\r\n\r\n") << 400;
    // The head has no closing blank line, so the server has to answer on size alone, without
    // waiting for the rest.
    QTest::newRow("endless head") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a')) << 431;
}

void TestCatalogueServer::rawRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);

    const QByteArray secret = "top secret, outside the data folder";
    QFile secretFile(m_tmp->filePath(u"secret.txt"_qs));
    QVERIFY(secretFile.open(QIODevice::WriteOnly));
    secretFile.write(secret);
    secretFile.close();
    // Created anew for each row, which works because init() supplies a fresh folder. It also needs
    // the web folder to exist by now.
    QVERIFY(QFile::link(secretFile.fileName(), m_dataDir + u"/web/outside.html"_qs));

    const QByteArray answer = rawExchange(request);
    QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '), answer.left(80).constData());
    // rawExchange() depends on this: it returns only once the server has closed the connection.
    QVERIFY(answer.contains("\r\nConnection: close\r\n"));
    QVERIFY(!answer.contains(secret));
}

void TestCatalogueServer::byteRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    // A negative start counts from the end of the file, as -16 does for the suffix row. -1 is
    // taken by the "no body" case and cannot mean the last byte.
    QTest::addColumn<int>("from"); // expected slice of the file, -1 = no body
    QTest::addColumn<int>("length"); // -1 = to the end

    QTest::newRow("no range") << QByteArray() << 200 << 0 << -1;
    QTest::newRow("closed range") << QByteArray("bytes=0-9") << 206 << 0 << 10;
    QTest::newRow("open range") << QByteArray("bytes=100-") << 206 << 100 << -1;
    QTest::newRow("suffix") << QByteArray("bytes=-16") << 206 << -16 << 16;
    // The start lies beyond the page, so nothing can be served and the answer is 416.
    QTest::newRow("past the end") << QByteArray("bytes=999999-") << 416 << -1 << 0;
    // A range the server does not support or cannot make sense of is dropped, and the whole file
    // goes out with status 200. The next two rows follow the same rule.
    QTest::newRow("backwards, ignored") << QByteArray("bytes=9-3") << 200 << 0 << -1;
    QTest::newRow("several, ignored") << QByteArray("bytes=0-1,4-5") << 200 << 0 << -1;
    QTest::newRow("other unit, ignored") << QByteArray("items=0-1") << 200 << 0 << -1;
}

void TestCatalogueServer::byteRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(int, from);
    QFETCH(int, length);

    // The expected bytes are read straight from disk, so the check does not depend on the page's
    // wording.
    QFile page(m_dataDir + u"/web/episode1.html"_qs);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray whole = page.readAll();
    // Keeps the fixed offsets meaningful: the range starting at 100 must lie within the page.
    QVERIFY(whole.size() > 200);

    QUrl url = m_server->baseUrl();
    url.setPath(u"/web/episode1.html"_qs);
    const Reply reply = get(url, range);
    QCOMPARE(reply.status, status);
    QVERIFY(reply.contentType.startsWith("text/html"));
    // A 416 answer has no body and names only the file size, so a client can choose a valid range.
    if (from == -1) {
        QVERIFY(reply.body.isEmpty());
        QCOMPARE(reply.header("Content-Range"), "bytes */" + QByteArray::number(whole.size()));
        return;
    }
    // For a page of 500 bytes, -16 becomes offset 484.
    const qsizetype start = from < 0 ? whole.size() + from : from;
    QCOMPARE(reply.body, whole.mid(start, length));
    if (status == 206) {
        // The last position is inclusive, hence the minus one: ten bytes from 0 are announced as
        // 0-9.
        const QByteArray expected = "bytes " + QByteArray::number(start) + '-'
                                    + QByteArray::number(start + reply.body.size() - 1) + '/'
                                    + QByteArray::number(whole.size());
        QCOMPARE(reply.header("Content-Range"), expected);
    }
}

void TestCatalogueServer::postersAreDrawnAndCached()
{
    const QJsonObject title = api(u"ac=detail&ids=1010"_qs).value(u"list"_qs).toArray().first().toObject();
    const QUrl poster(title.value(u"vod_pic"_qs).toString());
    const QString cached = m_dataDir + u"/posters/1010.png"_qs;
    // Shows that the file found after the first request was made by that request.
    QVERIFY(!QFileInfo::exists(cached));

    const Reply first = get(poster);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.contentType, QByteArray("image/png"));
    const QImage image = QImage::fromData(first.body, "PNG");
    QCOMPARE(image.size(), QSize(300, 420));
    QVERIFY(QFileInfo::exists(cached));

    // The name is drawn in white over a coloured gradient.
    int whitePixels = 0;
    // Looks only at the middle of the 300 by 420 picture, leaving out a margin at the sides and
    // larger strips above and below.
    for (int y = 110; y < 310; ++y)
        for (int x = 20; x < 280; ++x)
            if (QColor(image.pixel(x, y)).lightness() > 240)
                ++whitePixels;
    // A loose threshold, since the number of white pixels depends on the installed fonts.
    QVERIFY2(whitePixels > 200, qPrintable(QString::number(whitePixels)));

    QCOMPARE(get(poster).body, first.body);
    // Another title gets another picture.
    QVERIFY(get(QUrl(m_server->baseUrl().toString() + u"/posters/1011.png"_qs)).body != first.body);
}

void TestCatalogueServer::requestLogKeepsQueryAsSent()
{
    // The signal and the log are compared with each other below, so both have to report the same
    // text.
    QSignalSpy received(m_server.get(), &CatalogueServer::requestReceived);
    QUrlQuery query(u"ac=videolist&at=json&t_rnd=1734000000000&pg=1&num=1&pagesize=1&level=9"_qs);
    query.addQueryItem(u"wd"_qs, u"星河"_qs);
    const QUrl first = apiUrl(query.toString(QUrl::FullyEncoded));
    get(first);
    get(apiUrl(u"ac=list&at=json&t_rnd=2"_qs));
    get(apiUrl(u"at=json&ac=videolist&t_rnd=3"_qs));
    get(QUrl(m_server->baseUrl().toString() + u"/posters/1001.png"_qs));

    // The expected entries are the request targets as sent: parameters in their own order, the
    // keyword still percent-encoded, and posters logged along with API calls.
    const QStringList expected = {
        u"/api.php/provide/vod?ac=videolist&at=json&t_rnd=1734000000000&pg=1&num=1&pagesize=1&level=9"
        "&wd=%E6%98%9F%E6%B2%B3"_qs,
        u"/api.php/provide/vod?ac=list&at=json&t_rnd=2"_qs,
        u"/api.php/provide/vod?at=json&ac=videolist&t_rnd=3"_qs,
        u"/posters/1001.png"_qs,
    };
    QCOMPARE(m_server->requestLog(), expected);
    QCOMPARE(received.size(), expected.size());
    QCOMPARE(received.at(0).at(0).toString(), expected.at(0));
    // Counts go by the value of ac, wherever it stands in the query. "list" gives 1 and not 3, so
    // it is not matched as a part of "videolist".
    QCOMPARE(m_server->requestCount(u"videolist"_qs), 2);
    QCOMPARE(m_server->requestCount(u"list"_qs), 1);
    QCOMPARE(m_server->requestCount(u"detail"_qs), 0);

    m_server->clearRequestLog();
    QVERIFY(m_server->requestLog().isEmpty());
    QCOMPARE(m_server->requestCount(u"videolist"_qs), 0);
}

void TestCatalogueServer::refuseThenRecover()
{
    // Taken before the fault is set and used again after it, so the last request succeeds only if
    // the server comes back on the same port.
    const QUrl url = apiUrl(u"ac=list&at=json"_qs);
    m_server->setMode(CatalogueServer::Mode::Refuse);
    QCOMPARE(get(url).error, QNetworkReply::ConnectionRefusedError);
    QCOMPARE(m_server->requestCount(u"list"_qs), 0);
    // While refusing, the server still reports its usual address, so a client can keep its
    // configured URL.
    QCOMPARE(m_server->baseUrl(), url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery));

    m_server->clearFaults();
    const Reply reply = get(url);
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(jsonObject(reply.body).value(u"code"_qs).toInt(), 1);
}

void TestCatalogueServer::stallLeavesConnectPending()
{
    // A stalling server is reached through another port, so URLs have to be built after the mode
    // is set. apiUrl() below does that by asking for the current base URL.
    const quint16 normalPort = m_server->port();
    m_server->setMode(CatalogueServer::Mode::Stall);
    const quint16 stallPort = m_server->port();
    QVERIFY(stallPort != normalPort);
    QCOMPARE(m_server->baseUrl().port(), int(stallPort));

    // The connect neither completes nor is refused; it is still in progress
    // when we give up on it.
    QTcpSocket socket;
    QSignalSpy connected(&socket, &QTcpSocket::connected);
    QSignalSpy failed(&socket, &QTcpSocket::errorOccurred);
    socket.connectToHost(QHostAddress::LocalHost, stallPort);
    // That nothing happens can only be shown by waiting. On loopback a normal connect or a refusal
    // would arrive well within this second.
    QTest::qWait(1000);
    QCOMPARE(connected.size(), 0);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(socket.state(), QAbstractSocket::ConnectingState);
    socket.abort();

    QNetworkRequest request(apiUrl(u"ac=list&at=json"_qs));
    // The request would otherwise hang for as long as the system keeps trying to connect. Either
    // of the two errors below counts as giving up.
    request.setTransferTimeout(1000);
    const Reply reply = collect(m_nam->get(request));
    QVERIFY2(reply.error == QNetworkReply::OperationCanceledError || reply.error == QNetworkReply::TimeoutError,
             qPrintable(QString::number(reply.error)));
    // No connection was made, so no request can have been logged.
    QCOMPARE(m_server->requestCount(u"list"_qs), 0);

    m_server->clearFaults();
    QCOMPARE(m_server->port(), normalPort);
    QCOMPARE(get(apiUrl(u"ac=list&at=json"_qs)).error, QNetworkReply::NoError);
}

void TestCatalogueServer::silentNeverAnswers()
{
    QSignalSpy received(m_server.get(), &CatalogueServer::requestReceived);
    m_server->setMode(CatalogueServer::Mode::Silent);
    QNetworkReply *unanswered = start(apiUrl(u"ac=list&at=json"_qs));
    // The request must have been read while the server is still silent. Switching the mode before
    // that could let it be answered normally.
    QVERIFY(received.wait(kSafetyWaitMs));
    QCOMPARE(m_server->requestCount(u"list"_qs), 1);

    // A request made after the silent one was read is answered, and the
    // silent one still is not.
    m_server->setMode(CatalogueServer::Mode::Normal);
    QCOMPARE(get(apiUrl(u"ac=config&at=json"_qs)).status, 200);
    // Going back to normal does not revive requests that were already swallowed.
    QVERIFY(!unanswered->isFinished());
    QCOMPARE(unanswered->bytesAvailable(), 0);
    // This reply never goes through collect(), so it is ended and released here.
    unanswered->abort();
    unanswered->deleteLater();
}

void TestCatalogueServer::floodNeverEnds()
{
    const quint16 catalogue = m_server->port();
    m_server->setMode(CatalogueServer::Mode::Flood);
    QVERIFY(m_server->port() != catalogue);
    QTcpSocket socket;
    // The blocking socket calls in this test do not run the event loop, so the flood has to be
    // served from outside this thread's loop.
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(kSafetyWaitMs));
    socket.write("GET /api.php/provide/vod?ac=videolist HTTP/1.1\r\nHost: x\r\n\r\n");
    // Keeps the first 200 bytes or somewhat more, enough for the status line, the headers and the
    // start of the list. The rest is counted and thrown away.
    QByteArray start;
    qint64 received = 0;
    QElapsedTimer reading;
    reading.start();
    // Far more than any answer limit, with no end in sight.
    while (received < 64 * 1024 * 1024 && reading.elapsed() < kSafetyWaitMs) {
        // A pause longer than the safety time leaves the loop, and the byte count below then fails
        // the test.
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(kSafetyWaitMs))
            break;
        const QByteArray piece = socket.readAll();
        if (start.size() < 200)
            start += piece.left(200);
        received += piece.size();
    }
    QVERIFY2(received >= 64 * 1024 * 1024, qPrintable(QString::number(received)));
    QVERIFY(start.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(start.contains("\"list\":[{\"vod_id\""));
    // After 64 MiB the server has still not closed the connection, so nothing has marked an end.
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    socket.abort();
    // The server notices the abort a little later, so the counter is polled instead of read once.
    QTRY_COMPARE(m_server->closedByClient(), 1);

    m_server->setMode(CatalogueServer::Mode::Normal);
    QCOMPARE(m_server->port(), catalogue);
}

// "overridden" is the action given the canned answer and "requested" the one asked for. They
// differ where an override must not spread, and an empty name stands for any action.
void TestCatalogueServer::overrides_data()
{
    QTest::addColumn<QString>("overridden");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("expectOverride");

    QTest::newRow("server error") << "list" << 500 << QByteArray("{\"code\":0}") << QByteArray("application/json")
                                  << "list" << true;
    QTest::newRow("other action untouched")
        << "list" << 500 << QByteArray("{}") << QByteArray("application/json") << "config" << false;
    QTest::newRow("catch-all") << "" << 200 << QByteArray("[]") << QByteArray("application/json") << "detail" << true;
    QTest::newRow("not JSON") << "config" << 200 << QByteArray("<html>maintenance</html>") << QByteArray("text/html")
                              << "config" << true;
    // A 204 carries no body, but the test still expects a Content-Length of 0.
    QTest::newRow("no content") << "videolist" << 204 << QByteArray() << QByteArray("application/json") << "videolist"
                                << true;
    QTest::newRow("unusual success") << "videolist" << 203 << QByteArray("{\"list\":[]}")
                                     << QByteArray("application/json") << "videolist" << true;
    QTest::newRow("not found") << "detail" << 404 << QByteArray("gone") << QByteArray("text/plain") << "detail" << true;
}

void TestCatalogueServer::overrides()
{
    QFETCH(QString, overridden);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, requested);
    QFETCH(bool, expectOverride);

    m_server->setOverride(overridden, status, body, contentType);
    // The id matters only to the detail action; the others get it as a spare parameter.
    const Reply reply = get(apiUrl(u"ac=%1&at=json&ids=1001"_qs.arg(requested)));
    // A request answered by an override is logged and counted like any other.
    QCOMPARE(m_server->requestCount(requested), 1);
    if (!expectOverride) {
        QCOMPARE(reply.status, 200);
        QCOMPARE(jsonObject(reply.body).value(u"code"_qs).toInt(), 1);
        return;
    }
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.body, body);
    QCOMPARE(reply.contentType, contentType);
    QCOMPARE(reply.header("Content-Length"), QByteArray::number(body.size()));
}

void TestCatalogueServer::namedOverrideBeatsCatchAll()
{
    // The catch-all is set first, so the named override must neither be hidden by it nor replace
    // it for other actions.
    m_server->setOverride(QString(), 503, "busy", "text/plain");
    // The class list is an object here instead of an array, which also shows that the body is
    // passed on without being reshaped.
    m_server->setOverride(u"list"_qs, 200, R"({"class":{"a":{"type_id":"1","type_name":"X"}}})");

    const Reply list = get(apiUrl(u"ac=list"_qs));
    QCOMPARE(list.status, 200);
    QVERIFY(jsonObject(list.body).value(u"class"_qs).isObject());
    const Reply config = get(apiUrl(u"ac=config"_qs));
    QCOMPARE(config.status, 503);
    QCOMPARE(config.body, QByteArray("busy"));
}

void TestCatalogueServer::wrongTypeBodies()
{
    // Served as an override, the helper arrives byte for byte.
    m_server->setOverride(u"detail"_qs, 200, CatalogueServer::wrongTypeDetailBody());
    const QJsonObject detail = api(u"ac=detail&ids=1"_qs);
    QCOMPARE(detail.value(u"list"_qs).toArray().size(), 1);
    const QJsonObject record = detail.value(u"list"_qs).toArray().first().toObject();

    // The JSON type each field must have in the deliberately wrong record. A missing field reads
    // as Undefined, which is not in the table, so leaving one out fails as well.
    const QList<QPair<const char *, QJsonValue::Type>> expectedTypes = {
        {"vod_id", QJsonValue::Bool},          {"vod_name", QJsonValue::Double},    {"vod_pic", QJsonValue::Bool},
        {"vod_remarks", QJsonValue::Null},     {"vod_year", QJsonValue::Double},    {"vod_area", QJsonValue::Array},
        {"type_id", QJsonValue::Object},       {"type_name", QJsonValue::Null},     {"vod_score", QJsonValue::Double},
        {"vod_director", QJsonValue::Object},  {"vod_actor", QJsonValue::Array},    {"vod_content", QJsonValue::Object},
        {"vod_play_from", QJsonValue::Double}, {"vod_play_url", QJsonValue::Array},
    };
    for (const auto &[key, type] : expectedTypes)
        QVERIFY2(record.value(QLatin1String(key)).type() == type, key);

    // This body is parsed directly, without a trip through the server.
    const QJsonArray classes = jsonObject(CatalogueServer::wrongTypeListBody()).value(u"class"_qs).toArray();
    QSet<QJsonValue::Type> elementTypes, idTypes, parentTypes, nameTypes;
    // Counts entries with a numeric id and a text name; the condition adds 0 or 1.
    int wellFormed = 0;
    for (const QJsonValue &v : classes) {
        elementTypes << v.type();
        // Entries that are not objects have had their type recorded and have no fields to look at.
        if (!v.isObject())
            continue;
        const QJsonObject c = v.toObject();
        idTypes << c.value(u"type_id"_qs).type();
        parentTypes << c.value(u"type_pid"_qs).type();
        nameTypes << c.value(u"type_name"_qs).type();
        wellFormed += c.value(u"type_id"_qs).isDouble() && c.value(u"type_name"_qs).isString();
    }
    QVERIFY(elementTypes.contains(QJsonValue::String) && elementTypes.contains(QJsonValue::Double)
            && elementTypes.contains(QJsonValue::Null));
    QVERIFY(idTypes.contains(QJsonValue::Null) && idTypes.contains(QJsonValue::Object));
    QVERIFY(parentTypes.contains(QJsonValue::Null) && parentTypes.contains(QJsonValue::Object));
    QVERIFY(nameTypes.contains(QJsonValue::Double) && nameTypes.contains(QJsonValue::Null)
            && nameTypes.contains(QJsonValue::Object));
    // Exactly one usable entry has to remain among the broken ones, so a client can be checked for
    // keeping it.
    QCOMPARE(wellFormed, 1);
}

void TestCatalogueServer::delayedAnswerComesAfterPromptOne_data()
{
    QTest::addColumn<QString>("delayed");
    QTest::addColumn<bool>("overrideToo");

    QTest::newRow("catalogue answer") << "detail" << false;
    QTest::newRow("override answer") << "detail" << true;
}

// Sends the delayed request first and the prompt one second, then checks that they finish the
// other way round. Both rows delay the same action; the second also replaces its answer, showing
// that a delay applies to overrides too.
void TestCatalogueServer::delayedAnswerComesAfterPromptOne()
{
    QFETCH(QString, delayed);
    QFETCH(bool, overrideToo);

    m_server->setDelay(delayed, 500);
    if (overrideToo)
        m_server->setOverride(delayed, 500, "late failure", "text/plain");

    QStringList finished;
    QNetworkReply *slow = start(apiUrl(u"ac=detail&ids=1001"_qs));
    connect(slow, &QNetworkReply::finished, this, [&] { finished << u"detail"_qs; });
    // Set up after the request was started, yet nothing is missed: the server reads it only when
    // the event loop next runs.
    QSignalSpy received(m_server.get(), &CatalogueServer::requestReceived);
    QVERIFY(received.wait(kSafetyWaitMs)); // the server holds the slow request...
    QNetworkReply *prompt = start(apiUrl(u"ac=config"_qs));
    connect(prompt, &QNetworkReply::finished, this, [&] { finished << u"config"_qs; });

    // Waiting for the slow reply also runs the loop for the prompt one, which has normally
    // finished by the time it is collected.
    const Reply slowReply = collect(slow);
    const Reply promptReply = collect(prompt);
    QCOMPARE(finished, (QStringList{u"config"_qs, u"detail"_qs})); // ...and answers it last
    QCOMPARE(promptReply.status, 200);
    if (overrideToo) {
        QCOMPARE(slowReply.status, 500);
        QCOMPARE(slowReply.body, QByteArray("late failure"));
    } else {
        QCOMPARE(idsOf(jsonObject(slowReply.body).value(u"list"_qs).toArray()), QList<int>{1001});
    }
}

void TestCatalogueServer::clearFaultsRestoresCatalogue()
{
    m_server->setMode(CatalogueServer::Mode::Silent);
    m_server->setOverride(QString(), 500, "x");
    // Longer than the 15 seconds collect() waits, so a delay that survived would show up as a
    // missing status.
    m_server->setDelay(QString(), 60000);
    m_server->clearFaults();

    const Reply reply = get(apiUrl(u"ac=list"_qs));
    QCOMPARE(reply.status, 200);
    QVERIFY(jsonObject(reply.body).value(u"class"_qs).toArray().size() >= 8);
}

void TestCatalogueServer::ensureMediaMakesPlayableStreams()
{
    // The streams cannot be made without the ffmpeg program, so the test is skipped on machines
    // that lack it.
    if (QStandardPaths::findExecutable(u"ffmpeg"_qs).isEmpty())
        QSKIP("ffmpeg is not installed");
    QVERIFY(m_server->ensureMedia());

    const QString playlistPath = m_dataDir + u"/media/hls/index.m3u8"_qs;
    QFile playlist(playlistPath);
    QVERIFY(playlist.open(QIODevice::ReadOnly));
    const QByteArray m3u8 = playlist.readAll();
    // Together with the end marker this makes the playlist a complete recording with a known
    // length, not a live stream.
    QVERIFY(m3u8.contains("#EXT-X-PLAYLIST-TYPE:VOD"));
    QVERIFY(m3u8.contains("#EXT-X-ENDLIST"));
    QCOMPARE(m3u8.count("#EXTINF:"), 5); // 10 s in 2 s segments
    // Remembered so that an unchanged time after the second call shows that the playlist was not
    // written again.
    const QDateTime made = QFileInfo(playlistPath).lastModified();

    // Cached: the second call leaves the files alone.
    QVERIFY(m_server->ensureMedia());
    QCOMPARE(QFileInfo(playlistPath).lastModified(), made);

    // The expected content type and first bytes of a served file. An empty "begins" accepts any
    // content, as a byte array always starts with the empty one.
    struct Expectation {
        QString path;
        QByteArray type;
        QByteArray begins;
    };
    const QList<Expectation> files = {
        {u"/media/hls/index.m3u8"_qs, "application/vnd.apple.mpegurl", "#EXTM3U"},
        {u"/media/hls/segment000.ts"_qs, "video/mp2t", "G"}, // MPEG-TS sync byte 0x47
        {u"/media/clip.mp4"_qs, "video/mp4", QByteArray()},
        {u"/media/dual.mp4"_qs, "video/mp4", QByteArray()},
    };
    for (const Expectation &e : files) {
        const Reply reply = get(QUrl(m_server->baseUrl().toString() + e.path));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, e.type);
        QVERIFY(reply.body.startsWith(e.begins));
        QCOMPARE(reply.header("Accept-Ranges"), QByteArray("bytes"));
    }
    // An MP4 file opens with a four-byte box size followed by the box type, so bytes 4 to 7 spell
    // "ftyp". This checks a range on binary media as well as on the text page.
    const Reply mp4 = get(QUrl(m_server->baseUrl().toString() + u"/media/clip.mp4"_qs), "bytes=4-7");
    QCOMPARE(mp4.status, 206);
    QCOMPARE(mp4.body, QByteArray("ftyp"));
}

QTEST_MAIN(TestCatalogueServer)
#include "tst_catalogue_server.moc"
