/*
 * Drives HomePageState against a scripted catalogue server and checks both what the state exposes
 * and what requests the server logged. A typical test creates the fixture, then the state,
 * attaches a QSignalSpy, calls initData() and waits for initSucceeded before it selects sections,
 * applies filters or turns pages. Faults, delays, clocks and time limits for start-up have to be
 * in place before initData(), because the load reads them as it runs. Answers arrive only while
 * the event loop turns, so checks made straight after a call see the state it set at once, and
 * checks after a wait see the result of the answer.
 */
#include "catalogue_fixture.h"
#include "home_page_state.h"
#include "log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// A record that is not an object, or has no text name, gives an empty string instead of being
// skipped, so positions here match positions in the array. indexOfSection() relies on that.
QStringList names(const QJsonArray &records)
{
    QStringList result;
    for (const QJsonValue &record : records)
        result.append(record.toObject().value("type_name").toString());
    return result;
}

// Each row is a pair of title and records; only the titles are taken, in screen order, so a test
// can see both a missing row and a misplaced one.
QStringList rowTitles(const HomePageState &state)
{
    QStringList titles;
    for (const auto &row : state.rows())
        titles.append(row.first);
    return titles;
}

// The value of `key` in every logged videolist request since the log was cleared.
QStringList sentValues(const CatalogueServer &server, const QString &key)
{
    // "-" marks a request that did not carry the key, which keeps it apart from a key sent with an
    // empty value. The config and list requests share the same log and are passed over by the
    // check on "ac", so the result has one entry per videolist request, in the order sent.
    QStringList values;
    for (const QString &request : server.requestLog()) {
        const QUrlQuery query(request.mid(request.indexOf('?') + 1));
        if (query.queryItemValue("ac") == "videolist")
            values.append(query.hasQueryItem(key) ? query.queryItemValue(key, QUrl::FullyDecoded) : "-");
    }
    return values;
}

// Returns at once when nothing is loading, so it is only useful after a call that has already set
// the loading flag, as selectSection() does before it returns. A false result means the time ran
// out; callers wrap it in QVERIFY for that reason.
bool waitUntilReady(HomePageState &state, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&] { return !state.isLoading(); }, timeoutMs);
}

// Gives the position that selectSection() expects, which is not the type_id: "电影" has id 1 from
// the server while "关于" has id -1 but sits last. An unknown name gives -1, and of two equal names
// the first is found.
int indexOfSection(const HomePageState &state, const QString &name)
{
    return int(names(state.sectionRecords()).indexOf(name));
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with fresh locals, so no server, state or log
// carries over between rows.
class TestHomePageState : public QObject {
    Q_OBJECT

private slots:
    // No initData() here, so these are the values of a newly built state: it already counts as
    // loading, has only the home section and falls back to a built-in name and version.
    void startsConnecting()
    {
        HomePageState state;
        QVERIFY(state.isLoading());
        QVERIFY(!state.hasError());
        QCOMPARE(names(state.sectionRecords()), QStringList{"首页"});
        QCOMPARE(state.selectedOrder(), QString("time"));
        QCOMPARE(state.siteConfigData().value("name").toString(), QString("Solvanto"));
        QCOMPARE(state.siteConfigData().value("version").toString(), QString("1.0.0"));
    }

    void fullLoadOfTheHomeSection()
    {
        CatalogueFixture catalogue;
        LogCapture log;
        HomePageState state;
        // A QSignalSpy records only what is emitted after it was made, so both spies have to exist
        // before initData().
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        QSignalSpy rowsChanged(&state, &HomePageState::homeRowsChanged);
        state.initData();
        QVERIFY(state.isLoading());
        QTRY_COMPARE(succeeded.count(), 1);
        QVERIFY(!state.isLoading());
        QVERIFY(!state.hasError());

        QCOMPARE(names(state.sectionRecords()),
                 QStringList({"首页", "电影", "电视剧", "综艺", "动漫", "纪录片", "搜索", "历史", "收藏", "关于"}));
        QStringList icons;
        QList<int> ids;
        // Icons and ids are gathered in section order so that they line up with the names above:
        // home is 0, the five categories keep the server's ids 1 to 5, and the four fixed pages at
        // the end use negative ids that cannot collide with those.
        for (const QJsonValue &section : state.sectionRecords()) {
            icons.append(section.toObject().value("icon").toString());
            ids.append(section.toObject().value("type_id").toInt());
        }
        QCOMPARE(icons, QStringList({"home", "movie", "tv", "airplane_ticket", "palette", "movie", "search", "history",
                                     "favorite", "info_outline"}));
        QCOMPARE(ids, QList<int>({0, 1, 2, 3, 4, 5, -2, -3, -4, -1}));
        QCOMPARE(state.categoryRecords().size(), 20); // sub-categories are kept too

        // Hero, hot row, then one request per top-level category, one after another.
        QCOMPARE(sentValues(*catalogue.server, "level"), QStringList({"9", "-", "-", "-", "-", "-", "-"}));
        // Read the three lists by column: request 1 is the hero (level 9, one title), request 2
        // the hot row (12 titles, no category), and requests 3 to 7 the categories 1 to 5 with 12
        // titles each. A changed order or a request sent twice shows up as a shifted entry.
        QCOMPARE(sentValues(*catalogue.server, "num"), QStringList({"1", "12", "12", "12", "12", "12", "12"}));
        QCOMPARE(sentValues(*catalogue.server, "t"), QStringList({"-", "-", "1", "2", "3", "4", "5"}));
        QCOMPARE(rowTitles(state),
                 QStringList({"正在热播", "最新电影", "最新电视剧", "最新综艺", "最新动漫", "最新纪录片"}));
        QCOMPARE(state.rows().first().second.size(), 12);
        QVERIFY(state.hasHero());
        // The rows reach the screen together, once.
        QCOMPARE(rowsChanged.count(), 1);

        // Only the first three lines are compared, as later ones depend on how the load goes on.
        // They also fix the order in which config and list are asked for.
        QCOMPARE(log.lines().mid(0, 3),
                 QStringList({"Home Page: Initializing data...", "Requesting API: config", "Requesting API: list"}));
        QCOMPARE(state.siteConfigData().value("name").toString(), QString("Solvanto 演示站"));
        QCOMPARE(state.filterOptionData().value("area").toArray().size(), 6);
    }

    // A type_pid of 0, "0", "", null or none at all makes a category top-level; only id 6, whose
    // parent is 5, stays out of the sections. Id 5 has no name and still gets a section, with an
    // empty title.
    void topLevelCategoriesAndIcons()
    {
        CatalogueFixture catalogue;
        catalogue.server->setOverride("list", 200, R"({"class":[
            {"type_id":1,"type_pid":0,"type_name":"综艺动剧"},
            {"type_id":2,"type_pid":"0","type_name":"动画剧场"},
            {"type_id":3,"type_pid":"","type_name":"连续剧"},
            {"type_id":4,"type_name":"电影"},
            {"type_id":5,"type_pid":null},
            {"type_id":6,"type_pid":5,"type_name":"子类"}]})");
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        QCOMPARE(names(state.sectionRecords()),
                 QStringList({"首页", "综艺动剧", "动画剧场", "连续剧", "电影", "", "搜索", "历史", "收藏", "关于"}));
        QStringList icons;
        // Index 0 is the home section and the fixed pages start at 6, so 1 to 5 are exactly the
        // server's top-level categories.
        for (int i = 1; i <= 5; ++i)
            icons.append(state.sectionRecords().at(i).toObject().value("icon").toString());
        // The order in which the icon rules apply matters: "综艺动剧" also contains "动" and "剧" but
        // must get the variety icon, and "动画剧场" contains "剧" but must get the palette. The
        // nameless category falls back to "movie".
        QCOMPARE(icons, QStringList({"airplane_ticket", "palette", "tv", "movie", "movie"}));
        QCOMPARE(state.categoryRecords().size(), 6);
    }

    // Two top-level categories of one name share a row: the later titles, the earlier place.
    void sameNamedCategoriesShareARow()
    {
        CatalogueFixture catalogue;
        catalogue.server->setOverride("list", 200, R"({"class":[
            {"type_id":1,"type_pid":0,"type_name":"电影"},
            {"type_id":2,"type_pid":0,"type_name":"电视剧"},
            {"type_id":3,"type_pid":0,"type_name":"电影"}]})");
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        // Three categories give two category rows. Category 3 fills the row that category 1
        // opened, so "最新电影" stays ahead of "最新电视剧" and is not listed a second time at the end.
        QCOMPARE(rowTitles(state), QStringList({"正在热播", "最新电影", "最新电视剧"}));
        const QJsonObject first = state.rows().at(1).second.first().toObject();
        QVERIFY(first.value("type_name").toString() != "电影"); // titles of category 3's sub-tree, not 1's
    }

    // An empty category list and a refused connection are expected to end in the same log line;
    // only a server that never answers reaches the timeout message.
    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logLine");
        // clang-format off
        QTest::newRow("empty class") << "empty" << "Home Page Init Error: Exception: API Data Empty";
        QTest::newRow("refused") << "refuse" << "Home Page Init Error: Exception: API Data Empty";
        QTest::newRow("silent") << "silent" << "Home Page: API Connection Timeout (20s)";
        // clang-format on
    }

    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logLine);
        CatalogueFixture catalogue;
        if (fault == "empty")
            catalogue.server->setOverride("list", 200, R"({"class":[]})");
        else if (fault == "refuse")
            catalogue.server->setMode(CatalogueServer::Mode::Refuse);
        else if (fault == "silent")
            catalogue.server->setMode(CatalogueServer::Mode::Silent);
        LogCapture log;
        HomePageState state;
        // The silent case runs into the timer, so 300 ms keeps it within the five seconds
        // QTRY_VERIFY waits by default. The other cases get 20 s, which that wait never reaches,
        // so their error must come from the answer itself. The logged text says 20s whatever limit
        // is set.
        state.setConnectTimeoutMs(fault == "silent" ? 300 : 20000);
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_VERIFY(state.hasError());
        QVERIFY(!state.isLoading());
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        QCOMPARE(names(state.sectionRecords()), QStringList{"首页"});
        // Gives a wrongly sent success signal or content request time to show up; without the
        // pause the two zero counts below could pass too early.
        QTest::qWait(100);
        QCOMPARE(succeeded.count(), 0);
        QCOMPARE(catalogue.server->requestCount("videolist"), 0);
    }

    // Each part of the home section stands on its own: what loaded shows, a
    // failed part is left out, and the section fails only when nothing loaded.
    void homePartsFailOnTheirOwn_data()
    {
        QTest::addColumn<QString>("where"); // the requests that fail; empty: every one
        // The titles expected in screen order. A failed part leaves no gap or placeholder: without
        // the third title the list simply has five entries.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("hero");
        QTest::addColumn<bool>("failed");
        const QStringList all{"正在热播", "最新电影", "最新电视剧", "最新综艺", "最新动漫", "最新纪录片"};
        QStringList withoutHot = all;
        withoutHot.removeFirst();
        QStringList withoutSecond = all;
        withoutSecond.removeAt(2);
        // The hero column stays true although the hero's own request fails, so something else that
        // loaded has to supply it. Only the last case, where nothing loads, ends without one.
        QTest::newRow("hero fails") << "level=9" << all << true << false;
        QTest::newRow("hot row fails") << "num=12&t=" << withoutHot << true << false;
        QTest::newRow("one row fails") << "t=2" << withoutSecond << true << false;
        QTest::newRow("all fail") << "" << QStringList() << false << true;
    }

    void homePartsFailOnTheirOwn()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, rows);
        QFETCH(bool, hero);
        QFETCH(bool, failed);
        CatalogueFixture catalogue;
        if (where.isEmpty())
            catalogue.server->setOverride("videolist", 500, "{}");
        else
            catalogue.server->setOverrideWhere("videolist", where, 500, "{}");
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        // initSucceeded comes even when all content requests fail, because the categories did
        // load. That is why hasError() stays false below and contentFailed() carries the result.
        QTRY_COMPARE(succeeded.count(), 1);
        QVERIFY(!state.isLoading());
        // Every part was asked for, whatever failed before it.
        QCOMPARE(catalogue.server->requestCount("videolist"), 7);
        // The cause and status are set only when the whole section failed. With one failed row
        // they stay NoError and 0, although the server did answer 500 for that row.
        QCOMPARE(rowTitles(state), rows);
        QCOMPARE(state.hasHero(), hero);
        QCOMPARE(state.contentFailed(), failed);
        QVERIFY(!state.hasError());
        QCOMPARE(state.errorCause(), failed ? HomePageState::HttpError : HomePageState::NoError);
        QCOMPARE(state.errorStatus(), failed ? 500 : 0);
    }

    // An attempt that outlived its timer can still succeed, and a retry starts over.
    void lateAnswerAndRetry()
    {
        CatalogueFixture catalogue;
        // The list answer comes after 600 ms but the timer ends at 200 ms, so the error shows
        // first and is then withdrawn by the late answer, without a second initData().
        catalogue.server->setDelay("list", 600);
        LogCapture log;
        HomePageState state;
        state.setConnectTimeoutMs(200);
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_VERIFY(state.hasError());
        QVERIFY(log.contains("Home Page: API Connection Timeout (20s)"));
        QTRY_COMPARE(succeeded.count(), 1);
        QVERIFY(!state.hasError());
        QVERIFY(!state.isLoading());
        QVERIFY(!state.rows().isEmpty());

        catalogue.server->clearFaults();
        state.setConnectTimeoutMs(20000);
        state.initData();
        // Both checks run before the event loop turns again: a retry has to drop the loaded
        // sections and return to the loading state within the call itself, not when the new answer
        // arrives.
        QVERIFY(state.isLoading());
        QCOMPARE(names(state.sectionRecords()), QStringList{"首页"});
        QTRY_COMPARE(succeeded.count(), 2);
    }

    // Covers the two values read from the config answer. Whatever its shape, the load has to
    // succeed, with the built-in areas and version standing in for what is missing or unusable.
    void configValues_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QJsonValue>("version");

        const QStringList builtIn{"大陆", "香港", "台湾", "美国", "韩国", "日本", "泰国", "英国", "法国", "德国"};
        // The version keeps its JSON type: 1.2 sent as a number is expected back as a number, not
        // as the text "1.2".
        QTest::newRow("text") << QByteArray(R"({"data":{"area":"大陆,香港","app_version":1.2}})")
                              << QStringList{"大陆", "香港"} << QJsonValue(1.2);
        // Text is split at commas without trimming or dropping pieces, so "A, B,,C" gives four
        // areas, one with a leading space and one empty. A text that is empty as a whole gives the
        // built-in list instead.
        QTest::newRow("pieces kept as sent")
            << QByteArray(R"({"data":{"area":"A, B,,C"}})") << QStringList{"A", " B", "", "C"} << QJsonValue("1.0.0");
        QTest::newRow("array") << QByteArray(R"({"data":{"area":["X","Y"],"app_version":"3.0"}})")
                               << QStringList{"X", "Y"} << QJsonValue("3.0");
        QTest::newRow("empty text") << QByteArray(R"({"data":{"area":""}})") << builtIn << QJsonValue("1.0.0");
        QTest::newRow("empty array") << QByteArray(R"({"data":{"area":[]}})") << builtIn << QJsonValue("1.0.0");
        QTest::newRow("number") << QByteArray(R"({"data":{"area":5,"app_version":null}})") << builtIn
                                << QJsonValue("1.0.0");
        QTest::newRow("no data") << QByteArray(R"({"code":1})") << builtIn << QJsonValue("1.0.0");
        QTest::newRow("data not an object") << QByteArray(R"({"data":[1]})") << builtIn << QJsonValue("1.0.0");
        QTest::newRow("not JSON") << QByteArray("<html>") << builtIn << QJsonValue("1.0.0");
        // Lists are read only as far as the filter row shows them, texts cut.
        QStringList first100;
        // The expected list for both large inputs: of 100000 areas, the first 100 in their order,
        // whether they come as an array or as one long text.
        for (int i = 1; i <= 100; ++i)
            first100.append(QString("地区%1").arg(i));
        QTest::newRow("100 000 areas") << CatalogueServer::manyAreasConfigBody(100000) << first100
                                       << QJsonValue("1.0.0");
        // Builds a single comma-separated text, with a comma after the last name too; the empty
        // piece this leaves lies far beyond the first 100. The version is an array here and is
        // expected to read as an empty text, not as the default "1.0.0".
        QByteArray commas = "{\"data\":{\"area\":\"";
        for (int i = 1; i <= 100000; ++i)
            commas += "地区" + QByteArray::number(i) + ",";
        commas += "\",\"app_version\":[1,2]}}";
        QTest::newRow("100 000 areas in a text") << commas << first100 << QJsonValue("");
        // A name is cut at 200 characters and kept, so one overlong name neither disappears nor
        // sends the list back to the built-in areas.
        QTest::newRow("long name cut") << ("{\"data\":{\"area\":[\"" + QByteArray(5000, 'n') + "\"]}}")
                                       << QStringList{QString(200, 'n')} << QJsonValue("1.0.0");
    }

    void configValues()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, areas);
        QFETCH(QJsonValue, version);
        CatalogueFixture catalogue;
        catalogue.server->setOverride("config", 200, body);
        HomePageState state;
        state.setClock([] { return QDateTime(QDate(2025, 6, 1), QTime(12, 0)); });
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        QStringList got;
        for (const QJsonValue &area : state.filterOptionData().value("area").toArray())
            got.append(area.toString());
        QCOMPARE(got, areas);
        QCOMPARE(state.siteConfigData().value("version"), version);
        // Nine choices: four single years, four decades and "更早". The config answer does not
        // change them.
        QCOMPARE(state.filterOptionData().value("year").toArray().size(), 9);
        // The filter row holds "全部" and at most 100 choices (an empty name makes none).
        for (const Rows::FilterRow &row : state.filterRowModel()->rows()) {
            if (row.kind == "area") {
                // The added 1 is the "全部" choice. For "A, B,,C" there are four areas, one of them
                // empty, so 4 - 1 + 1 gives 4 choices; for 100 named areas it gives 101.
                QCOMPARE(row.choices.size(), got.size() - got.count(QString()) + 1);
                QCOMPARE(row.items->count(), row.choices.size());
            }
        }
    }

    // Answers that trickle in on every start-up request, and three retries: each
    // retry first ends the requests its last try left (the server sees them
    // closed), so they never fill Qt's six connections per host, and once the
    // server behaves the next retry loads.
    void retriesEndTheLastTry()
    {
        CatalogueFixture catalogue;
        catalogue.server->setTrickle("", 1, 200);
        LogCapture log;
        HomePageState state;
        state.setConnectTimeoutMs(400);
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        // Each try opens two requests, config and list. The counts are read before the retry, so
        // they equal the number of tries so far. The retry then closes the two open ones: 2 closed
        // after the first, 4 after the second, 6 after the third. The server notices a close only
        // as events are processed, hence the QTRY.
        for (int retry = 1; retry <= 3; ++retry) {
            QTRY_VERIFY(state.hasError());
            QCOMPARE(catalogue.server->requestCount("config"), retry);
            QCOMPARE(catalogue.server->requestCount("list"), retry);
            state.initData();
            QTRY_COMPARE(catalogue.server->closedByClient(), 2 * retry);
        }
        QTRY_VERIFY(state.hasError());
        // The faults are cleared before the call so that the new requests are answered normally,
        // and the longer limit keeps the timer from cutting in.
        catalogue.server->clearFaults();
        state.setConnectTimeoutMs(20000);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        // Three retries closed six requests and this last initData() closed the two of the fourth
        // try, which makes 8. A higher number would mean that a request of the successful load was
        // cut off too.
        QCOMPARE(catalogue.server->closedByClient(), 8);
        QVERIFY(!state.hasError());
        QCOMPARE(state.sectionRecords().size(), 10);
        // Requests the client ends itself must not be reported as network errors.
        QVERIFY(!log.contains("Network Error"));
    }

    // Each choice is written as name=value. The four single years count down from the clock's
    // year, while the decades and "更早" stay the same whatever the year is.
    void yearOptions_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("2026") << 2026
            << "今年=2026 去年=2025 2024=2024 2023=2023 10年代=201 00年代=200 90年代=199 80年代=198 更早=older";
        QTest::newRow("2025") << 2025
            << "今年=2025 去年=2024 2023=2023 2022=2022 10年代=201 00年代=200 90年代=199 80年代=198 更早=older";
        QTest::newRow("2024") << 2024
            << "今年=2024 去年=2023 2022=2022 2021=2021 10年代=201 00年代=200 90年代=199 80年代=198 更早=older";
        // clang-format on
    }

    void yearOptions()
    {
        QFETCH(int, year);
        QFETCH(QString, expected);
        CatalogueFixture catalogue;
        HomePageState state;
        // The last minute of the year is a boundary: a clock value moved to a later time zone
        // before its year is read would give every single year one too high.
        state.setClock([year] { return QDateTime(QDate(year, 12, 31), QTime(23, 59)); });
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        QStringList got;
        for (const QJsonValue &option : state.filterOptionData().value("year").toArray())
            got.append(option["name"].toString() + "=" + option["value"].toString());
        QCOMPARE(got.join(' '), expected);

        // Each decade is asked for as its range, "更早" as 1900-2000.
        state.selectSection(indexOfSection(state, "电影"));
        QVERIFY(waitUntilReady(state));
        QStringList sent;
        // The values stored in the choices are codes, not what the server gets: "201" has to leave
        // as 2010-2019. Waiting after each filter makes sure the query read is the one that filter
        // caused.
        for (const QString value : {"201", "200", "older"}) {
            state.applyFilter("year", value);
            QVERIFY(waitUntilReady(state));
            sent.append(catalogue.query().queryItemValue("year"));
        }
        QCOMPARE(sent, QStringList({"2010-2019", "2000-2009", "1900-2000"}));
    }

    void categorySectionsFiltersAndPages()
    {
        CatalogueFixture catalogue;
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);

        // Drops the start-up requests from the log, so the check on "t" below sees the category's
        // request alone.
        catalogue.server->clearRequestLog();
        state.selectSection(indexOfSection(state, "电影"));
        // Checked before any answer can arrive: entering a section empties the list at once,
        // unlike a page change, which keeps the old titles.
        QVERIFY(state.isLoading());
        QVERIFY(state.videoRecords().isEmpty());
        QVERIFY(waitUntilReady(state));
        // Filters that are not set are left out of the query rather than sent empty, while the
        // order goes along even before the user picks one.
        QCOMPARE(catalogue.queryKeys(), QStringList({"ac", "at", "t_rnd", "pg", "num", "pagesize", "t", "by"}));
        QCOMPARE(sentValues(*catalogue.server, "t"), QStringList{"1"});
        QCOMPARE(state.videoRecords().size(), 25);
        QVERIFY(state.pageCount() > 1);
        QCOMPARE(state.heroRecord(), state.videoRecords().first().toObject());
        QCOMPARE(state.selectedSectionId(), 1);

        // Filters: each starts again at page 1.
        state.applyFilter("order", "hits");
        state.applyFilter("year", "199");
        state.applyFilter("subType", "6");
        QVERIFY(waitUntilReady(state));
        QCOMPARE(catalogue.query().queryItemValue("t"), QString("6"));
        QCOMPARE(catalogue.query().queryItemValue("year"), QString("1990-1999"));
        QCOMPARE(catalogue.query().queryItemValue("by"), QString("hits"));
        state.applyFilter("subType", "");
        QVERIFY(waitUntilReady(state));
        QCOMPARE(catalogue.query().queryItemValue("t"), QString("1"));
        state.applyFilter("year", "");
        QVERIFY(waitUntilReady(state));

        // Page 2 keeps page 1 on screen until it arrives.
        catalogue.server->setDelay("videolist", 300);
        const QJsonArray pageOne = state.videoRecords();
        state.nextPage();
        QCOMPARE(state.currentPage(), 2);
        QVERIFY(state.isLoading());
        QCOMPARE(state.videoRecords(), pageOne);
        QVERIFY(waitUntilReady(state));
        QVERIFY(state.videoRecords() != pageOne);
        QCOMPARE(catalogue.query().queryItemValue("pg"), QString("2"));

        // Another category keeps the order, clears the other filters.
        catalogue.server->setDelay("videolist", 0);
        // Sets a filter that the change of category has to clear; the year was already cleared
        // above.
        state.applyFilter("area", "美国");
        QVERIFY(waitUntilReady(state));
        state.selectSection(indexOfSection(state, "电视剧"));
        QCOMPARE(state.currentPage(), 1);
        QCOMPARE(state.selectedArea(), QString());
        QCOMPARE(state.selectedYear(), QString());
        // Stricter than the two checks above: an empty QString equals a null one, so those accept
        // either, but the sub-type has to be null.
        QVERIFY(state.selectedSubType().isNull());
        QCOMPARE(state.selectedOrder(), QString("hits"));
        QVERIFY(waitUntilReady(state));
        QCOMPARE(catalogue.queryKeys(), QStringList({"ac", "at", "t_rnd", "pg", "num", "pagesize", "t", "by"}));
        QCOMPARE(catalogue.query().queryItemValue("by"), QString("hits"));

        // The section already selected: nothing happens.
        const int requests = catalogue.server->requestLog().size();
        state.selectSection(state.selectedIndex());
        state.previousPage(); // on page 1
        // A request sent by mistake would reach the log only after events are processed, so the
        // count is compared after a short wait.
        QTest::qWait(50);
        QCOMPARE(catalogue.server->requestLog().size(), requests);
    }

    void lastPageAndAbout()
    {
        CatalogueFixture catalogue;
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        state.selectSection(indexOfSection(state, "纪录片"));
        QVERIFY(waitUntilReady(state));
        // The page number moves as soon as nextPage() is called, so the wait belongs inside the
        // loop; otherwise it would run to the end while earlier pages were still loading.
        while (state.currentPage() < state.pageCount()) {
            state.nextPage();
            QVERIFY(waitUntilReady(state));
        }
        // One starting count serves both checks: neither nextPage() on the last page nor the "关于"
        // section may add a request, and the final comparison comes after a wait that covers both.
        const int requests = catalogue.server->requestLog().size();
        state.nextPage();
        QCOMPARE(catalogue.server->requestLog().size(), requests);

        state.selectSection(indexOfSection(state, "关于"));
        QCOMPARE(state.selectedSectionId(), -1);
        QVERIFY(!state.isLoading());
        QTest::qWait(50);
        QCOMPARE(catalogue.server->requestLog().size(), requests);
    }

    // Quick changes: the last one asked for is what stays, and loading ends with it.
    void lastRequestWins()
    {
        CatalogueFixture catalogue;
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        catalogue.server->setDelay("videolist", 500);
        state.selectSection(indexOfSection(state, "电影"));
        // Lets the first request reach the server while the 500 ms delay holds; then the delay
        // drops to 50 ms for the second. The newer answer is due at about 150 ms and the older one
        // at about 500 ms, so they arrive in reverse order.
        QTest::qWait(100);
        catalogue.server->setDelay("videolist", 50);
        state.selectSection(indexOfSection(state, "综艺"));
        QTRY_VERIFY(!state.isLoading());
        QTest::qWait(600); // the slow, older answer arrives now and is dropped
        QVERIFY(!state.isLoading());
        // The titles may belong to "综艺" or its sub-categories; a film here would mean that the
        // older answer replaced the newer one.
        for (const QJsonValue &title : state.videoRecords())
            QVERIFY(QStringList({"综艺", "大陆综艺", "日韩综艺"}).contains(title["type_name"].toString()));
    }

    // The first column is raw JSON put into the answer as it stands, so the quotes in the text
    // cases are part of the value. An empty one leaves the field out altogether.
    void pageCountReading_data()
    {
        QTest::addColumn<QByteArray>("pagecount");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QByteArray("7") << 7;
        QTest::newRow("text") << QByteArray("\"7\"") << 7;
        QTest::newRow("missing") << QByteArray() << 1;
        QTest::newRow("null") << QByteArray("null") << 1;
        QTest::newRow("not a number") << QByteArray("\"abc\"") << 1;
        // Absurd counts show one page ("第 1 / 1 页"), never none or a wrapped number.
        QTest::newRow("zero") << QByteArray("0") << 1;
        QTest::newRow("negative") << QByteArray("-3") << 1;
        // 4294967297 is 2^32 + 1 and no longer fits an int; the following case still fits 64 bits,
        // and 1e300 only a double. The largest int itself is accepted, so the valid range is 1 to
        // 2147483647.
        QTest::newRow("beyond an int") << QByteArray("4294967297") << 1;
        QTest::newRow("huge") << QByteArray("9000000000000000000") << 1;
        QTest::newRow("beyond any integer") << QByteArray("1e300") << 1;
        QTest::newRow("largest int") << QByteArray("2147483647") << 2147483647;
    }

    void pageCountReading()
    {
        QFETCH(QByteArray, pagecount);
        QFETCH(int, expected);
        CatalogueFixture catalogue;
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        // The object is left open so that the page count can be added: "7" gives a list followed
        // by "pagecount":7, and the brace closes it in both cases.
        QByteArray body = R"({"list":[{"vod_id":1,"vod_name":"x"}])";
        if (!pagecount.isEmpty())
            body += ",\"pagecount\":" + pagecount;
        body += "}";
        catalogue.server->setOverride("videolist", 200, body);
        state.selectSection(1);
        QVERIFY(waitUntilReady(state));
        QCOMPARE(state.pageCount(), expected);
    }

    // Nothing a server sends breaks the home screen.
    void wrongTypesInContent()
    {
        CatalogueFixture catalogue;
        LogCapture log;
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        // The answer is valid JSON but its list is an object, which counts as a content error: it
        // is logged, no rows appear, and the start-up still succeeds and stops loading.
        catalogue.server->setOverride("videolist", 200, R"({"list":{"a":1},"pagecount":"x"})");
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        QVERIFY(log.contains("Home Page Fetch Content Error: "));
        QVERIFY(state.rows().isEmpty());
        QVERIFY(!state.isLoading());

        // Here the list is an array, so the page loads. All three elements stay in videoRecords(),
        // but none is an object, so none can serve as the hero.
        catalogue.server->setOverride("videolist", 200, R"({"list":[5,"x",null],"pagecount":2})");
        state.selectSection(1);
        QVERIFY(waitUntilReady(state));
        QCOMPARE(state.videoRecords().size(), 3);
        QVERIFY(!state.hasHero());
        // Elements that are not records make no cards.
        QCOMPARE(state.videoModel()->count(), 0);
    }

    void filterRows()
    {
        CatalogueFixture catalogue;
        HomePageState state;
        state.setClock([] { return QDateTime(QDate(2025, 1, 1), QTime(0, 0)); });
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        state.selectSection(indexOfSection(state, "综艺"));
        // No wait follows: the filter rows are built from the categories and the current
        // selection, so they have to be right before the section's titles arrive.
        state.applyFilter("area", "日本");

        const QVector<Rows::FilterRow> rows = state.filterRowModel()->rows();
        QStringList titles;
        for (const Rows::FilterRow &row : rows)
            titles.append(row.title);
        QCOMPARE(titles, QStringList({"类型", "年份", "地区", "排序"}));

        // Returns the labels of one row, either all of them or just the selected ones, so a second
        // selected choice in a row would show up as an extra entry.
        const auto labels = [](const Rows::FilterRow &row, bool selectedOnly) {
            QStringList result;
            for (const Rows::FilterChoice &choice : row.choices)
                if (!selectedOnly || choice.selected)
                    result.append(choice.label);
            return result;
        };
        QCOMPARE(labels(rows[0], false), QStringList({"全部", "大陆综艺", "日韩综艺"}));
        QCOMPARE(labels(rows[0], true), QStringList{"全部"});
        QCOMPARE(labels(rows[1], false).first(), QString("全部"));
        QCOMPARE(labels(rows[1], false).at(1), QString("今年"));
        QCOMPARE(labels(rows[2], true), QStringList{"日本"});
        QCOMPARE(labels(rows[3], true), QStringList{"按时间"});
        // The choice's value is the sub-category's id as text, the form applyFilter("subType",
        // ...) takes. Index 0 is "全部", so index 1 is the first real sub-category.
        QCOMPARE(rows[0].choices.at(1).value, QString("20"));

        // A section without sub-categories has no "类型" row.
        catalogue.server->setOverride("list", 200, R"({"class":[{"type_id":1,"type_pid":0,"type_name":"电影"}]})");
        // Loads the same state again with a different category list, so the rows also have to lose
        // what the first load put there.
        state.initData();
        QTRY_COMPARE(succeeded.count(), 2);
        state.selectSection(1);
        QCOMPARE(state.filterRowModel()->rows().first().title, QString("年份"));
    }

    // A category picked while the first home load still runs: that load is
    // dropped, and loading ends only when the category's own page has come.
    void loadingEndsWithTheCurrentLoad()
    {
        CatalogueFixture catalogue;
        // The home section sends its requests one after another, so 300 ms for each leaves ample
        // time to pick a category before that load is through.
        catalogue.server->setDelay("videolist", 300);
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        // The sections appear as soon as the category list is in, before any home content, which
        // is what lets a user leave the home section this early.
        QTRY_VERIFY(state.sectionRecords().size() > 1);
        QVERIFY(state.isLoading());
        state.selectSection(indexOfSection(state, "电影"));

        QTRY_COMPARE(succeeded.count(), 1);
        // The success signal reports the start-up, not the end of loading: it arrives while the
        // page of "电影" is still on the way, and the dropped home load must not clear the flag.
        QVERIFY(state.isLoading());
        QVERIFY(state.videoRecords().isEmpty());
        QTRY_VERIFY(!state.isLoading());
        QVERIFY(!state.videoRecords().isEmpty());
        QVERIFY(!state.contentFailed());
    }

    // A page that cannot be read (refused, not JSON) is a failure, not an
    // empty category; an answer without titles is an empty page.
    void failedPageIsNotAnEmptyPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << true;
        QTest::newRow("server error") << 500 << QByteArray("{}") << true;
        QTest::newRow("no titles") << 200 << QByteArray(R"({"code":1,"list":[],"pagecount":0})") << false;
    }

    void failedPageIsNotAnEmptyPage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        CatalogueFixture catalogue;
        HomePageState state;
        QSignalSpy succeeded(&state, &HomePageState::initSucceeded);
        state.initData();
        QTRY_COMPARE(succeeded.count(), 1);
        // Makes sure the home section has finished before the override is set, so the fault meets
        // only the category's request.
        QTRY_VERIFY(!state.isLoading());

        catalogue.server->setOverride("videolist", status, body);
        state.selectSection(indexOfSection(state, "电影"));
        QVERIFY(waitUntilReady(state));
        QCOMPARE(state.contentFailed(), failed);
        // A failed page stays apart from a failed start-up: hasError() belongs to initData(),
        // contentFailed() to the section on show.
        QVERIFY(!state.hasError());

        catalogue.server->clearFaults();
        // Loads the selected section again without going through initData(). It has to bring the
        // titles back after the plain empty page too, not just after a failure.
        state.retryContent();
        QVERIFY(waitUntilReady(state));
        QVERIFY(!state.contentFailed());
        QVERIFY(!state.videoRecords().isEmpty());
    }

    // A card opens its title by the text form of the record's id; a record
    // without one gives the empty id, which opens nothing.
    void cardIdsUseTheTextForm()
    {
        // 123 and 123.0 are the same JSON number and must both give "123", without a decimal part.
        // A null id and a missing one both give the empty text, and their records still make
        // cards.
        const QJsonArray records{
            QJsonObject{{"vod_id", 123}, {"vod_name", "a"}}, QJsonObject{{"vod_id", 123.0}, {"vod_name", "b"}},
            QJsonObject{{"vod_id", "abc"}, {"vod_name", "c"}},
            QJsonObject{{"vod_id", QJsonValue::Null}, {"vod_name", "d"}}, QJsonObject{{"vod_name", "e"}}};
        TitleListModel model;
        model.setTitles(TitleListModel::fromRecords(records, 10));
        // Roles are looked up by name, and -1 tells that the model has no role called "titleId",
        // which would otherwise read as five empty ids.
        const int role = model.roleNames().key("titleId", -1);
        QVERIFY(role >= 0);
        QStringList ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.data(model.index(row), role).toString());
        QCOMPARE(ids, QStringList({"123", "123", "abc", "", ""}));
    }
};

QTEST_MAIN(TestHomePageState)
#include "tst_home_page_state.moc"
