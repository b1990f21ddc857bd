#include "catalogue_fixture.h"
#include "common/api.h"
#include "common/json_text.h"
#include "log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

class TestApi : public QObject
{
    Q_OBJECT

private:
    static QJsonObject get(const QString &action, const QueryParams &params = {}, int timeoutMs = 5000)
    {
        QJsonObject envelope;
        QObject context;
        const bool answered = awaitResult<QJsonObject>(
            [&](auto done) { Api::get(action, params, &context, done); }, &envelope, timeoutMs);
        if (!answered)
            qWarning("no answer for %s", qPrintable(action));
        return envelope;
    }

private slots:
    void videoListParameters_data()
    {
        QTest::addColumn<QVariant>("typeId");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("wd");
        QTest::addColumn<QString>("expected");

        const QVariant none;
        QTest::newRow("nothing") << none << "" << "" << "" << "" << "pg=1 num=25 pagesize=25";
        QTest::newRow("type 12 as number") << QVariant(12) << "" << "" << "" << "" << "pg=1 num=25 pagesize=25 t=12";
        QTest::newRow("type 12 as text") << QVariant("12") << "" << "" << "" << "" << "pg=1 num=25 pagesize=25 t=12";
        QTest::newRow("type 0") << QVariant(0) << "" << "" << "" << "" << "pg=1 num=25 pagesize=25";
        QTest::newRow("type '0'") << QVariant("0") << "" << "" << "" << "" << "pg=1 num=25 pagesize=25";
        QTest::newRow("type -3") << QVariant(-3) << "" << "" << "" << "" << "pg=1 num=25 pagesize=25";
        QTest::newRow("type not a number") << QVariant("abc") << "" << "" << "" << "" << "pg=1 num=25 pagesize=25";
        QTest::newRow("year older") << none << "older" << "" << "" << "" << "pg=1 num=25 pagesize=25 year=1900-2000";
        QTest::newRow("year 199") << none << "199" << "" << "" << "" << "pg=1 num=25 pagesize=25 year=1990-1999";
        QTest::newRow("year 197") << none << "197" << "" << "" << "" << "pg=1 num=25 pagesize=25 year=1970-1979";
        QTest::newRow("year 202") << none << "202" << "" << "" << "" << "pg=1 num=25 pagesize=25 year=2020-2029";
        QTest::newRow("year 2024") << none << "2024" << "" << "" << "" << "pg=1 num=25 pagesize=25 year=2024";
        QTest::newRow("year abc") << none << "abc" << "" << "" << "" << "pg=1 num=25 pagesize=25 year=abc";
        QTest::newRow("all filters") << QVariant(7) << "2023" << "香港" << "hits" << "星"
                                     << "pg=1 num=25 pagesize=25 t=7 year=2023 area=香港 by=hits wd=星";
    }

    void videoListParameters()
    {
        QFETCH(QVariant, typeId);
        QFETCH(QString, year);
        QFETCH(QString, area);
        QFETCH(QString, order);
        QFETCH(QString, wd);
        QFETCH(QString, expected);
        VideoListQuery query;
        query.typeId = typeId;
        query.year = year;
        query.area = area;
        query.order = order;
        query.wd = wd;
        QStringList sent;
        for (const auto &[key, value] : Api::videoListParams(query))
            sent.append(key + '=' + value);
        QCOMPARE(sent.join(' '), expected);
    }

    // What goes on the wire: fixed keys first, then the parameters in order, encoded.
    void requestOnTheWire()
    {
        CatalogueFixture catalogue;
        LogCapture log;
        VideoListQuery hero;
        hero.level = 9;
        hero.num = 1;
        QJsonObject envelope;
        QObject context;
        QVERIFY(awaitResult<QJsonObject>([&](auto done) { Api::getVideoList(hero, &context, done); }, &envelope));
        QCOMPARE(catalogue.queryKeys(), QStringList({"ac", "at", "t_rnd", "pg", "num", "pagesize", "level"}));
        const QUrlQuery sent = catalogue.query();
        QCOMPARE(sent.queryItemValue("ac"), QString("videolist"));
        QCOMPARE(sent.queryItemValue("level"), QString("9"));
        const qint64 rnd = sent.queryItemValue("t_rnd").toLongLong();
        QVERIFY(qAbs(rnd - QDateTime::currentMSecsSinceEpoch()) < 60000);
        QCOMPARE(log.lines().first(), QString("Requesting API: videolist"));
        QVERIFY(envelope.value("list").isArray());

        // A keyword with characters that mean something in a query arrives intact.
        VideoListQuery search;
        search.wd = "a+b&c=d 星#";
        QVERIFY(awaitResult<QJsonObject>([&](auto done) { Api::getVideoList(search, &context, done); }, &envelope));
        QCOMPARE(catalogue.query().queryItemValue("wd", QUrl::FullyDecoded), QString("a+b&c=d 星#"));

        // A parameter named like a fixed key replaces its value in place.
        get("config", {{"at", "xml"}, {"extra", "1"}});
        QCOMPARE(catalogue.queryKeys(), QStringList({"ac", "at", "t_rnd", "extra"}));
        QCOMPARE(catalogue.query().queryItemValue("at"), QString("xml"));
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("object") << 200 << QByteArray(R"({"code":1,"list":[]})") << false << "";
        QTest::newRow("array") << 200 << QByteArray("[]") << true << "";
        QTest::newRow("number") << 200 << QByteArray("42") << true << "";
        QTest::newRow("text value") << 200 << QByteArray("\"x\"") << true << "";
        QTest::newRow("null") << 200 << QByteArray("null") << true << "";
        QTest::newRow("two values") << 200 << QByteArray("1,2") << true << "JSON Decode Error: ";
        QTest::newRow("plain text") << 200 << QByteArray("hello") << true << "JSON Decode Error: ";
        QTest::newRow("empty body") << 200 << QByteArray() << true << "JSON Decode Error: ";
        QTest::newRow("no content") << 204 << QByteArray() << true << "";
        QTest::newRow("accepted") << 202 << QByteArray(R"({"code":1})") << true << "";
        QTest::newRow("not found") << 404 << QByteArray(R"({"code":1})") << true << "Network Error (videolist): ";
        QTest::newRow("server error") << 500 << QByteArray("oops") << true << "Network Error (videolist): ";
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, empty);
        QFETCH(QString, logLine);
        CatalogueFixture catalogue;
        catalogue.server->setOverride("videolist", status, body);
        LogCapture log;
        const QJsonObject envelope = get("videolist");
        QCOMPARE(envelope.isEmpty(), empty);
        QCOMPARE(log.lines().size(), logLine.isEmpty() ? 1 : 2);
        if (!logLine.isEmpty())
            QVERIFY2(log.lines().last().startsWith(logLine), qPrintable(log.lines().last()));
    }

    void refusedConnection()
    {
        CatalogueFixture catalogue;
        catalogue.server->setMode(CatalogueServer::Mode::Refuse);
        LogCapture log;
        QVERIFY(get("list").isEmpty());
        QVERIFY(log.contains("Network Error (list): "));
    }

    // Only the connection attempt is limited; a server that has the request is
    // waited for however long it takes.
    void connectTimeoutIsNotATotalTimeout()
    {
        CatalogueFixture catalogue;
        Api::setConnectTimeoutMs(400);
        catalogue.server->setDelay("config", 1500);
        LogCapture log;
        QElapsedTimer slow;
        slow.start();
        const QJsonObject config = get("config");
        QVERIFY(slow.elapsed() >= 1400);
        QVERIFY(config.value("data").isObject());
        QVERIFY(!log.contains("Network Error"));

        catalogue.server->clearFaults();
        catalogue.server->setMode(CatalogueServer::Mode::Stall);
        catalogue.followServer();
        QVERIFY(get("config").isEmpty());
        QVERIFY2(log.contains("Network Error (config): "), qPrintable(log.lines().join('\n')));
    }

    void categories_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("array") << QByteArray(R"({"class":[{"type_name":"B"},{"type_name":"A"}]})")
                               << QStringList{"B", "A"};
        QTest::newRow("object in sent order")
            << QByteArray(R"({"class":{"10":{"type_name":"ten"},"2":{"type_name":"two"},"1":{"type_name":"one"}}})")
            << QStringList{"ten", "two", "one"};
        QTest::newRow("missing") << QByteArray(R"({"code":1})") << QStringList{};
        QTest::newRow("text") << QByteArray(R"({"class":"x"})") << QStringList{};
    }

    void categories()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        CatalogueFixture catalogue;
        catalogue.server->setOverride("list", 200, body);
        QJsonArray categories;
        QObject context;
        QVERIFY(awaitResult<QJsonArray>([&](auto done) { Api::getCategories(&context, done); }, &categories));
        QStringList got;
        for (const QJsonValue &category : categories)
            got.append(category.toObject().value("type_name").toString());
        QCOMPARE(got, names);
    }

    void detail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typeError");

        QTest::newRow("first record") << QByteArray(R"({"list":[{"vod_name":"一"},{"vod_name":"二"}]})") << "一" << false;
        QTest::newRow("empty list") << QByteArray(R"({"list":[]})") << "" << false;
        QTest::newRow("no list") << QByteArray(R"({"code":1})") << "" << false;
        QTest::newRow("null list") << QByteArray(R"({"list":null})") << "" << false;
        QTest::newRow("list not an array") << QByteArray(R"({"list":{"a":1}})") << "" << true;
        QTest::newRow("record not an object") << QByteArray(R"({"list":["x"]})") << "" << true;
    }

    void detail()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(bool, typeError);
        CatalogueFixture catalogue;
        catalogue.server->setOverride("detail", 200, body);
        QObject context;
        QJsonObject record;
        QString error;
        bool done = false;
        Api::getDetail("42", &context, [&](const QJsonObject &r, const QString &e) {
            record = r;
            error = e;
            done = true;
        });
        QTRY_VERIFY(done);
        QCOMPARE(record.value("vod_name").toString(), name);
        QCOMPARE(!error.isEmpty(), typeError);
        QCOMPARE(catalogue.query().queryItemValue("ids"), QString("42"));
    }

    void detailFromTheCatalogue()
    {
        CatalogueFixture catalogue;
        QObject context;
        QJsonObject page;
        QVERIFY(awaitResult<QJsonObject>([&](auto done) { Api::getVideoList({}, &context, done); }, &page));
        const QString firstId = JsonText::textForm(page.value("list").toArray().first().toObject().value("vod_id"));
        QVERIFY(!firstId.isEmpty());
        QJsonObject record;
        bool done = false;
        Api::getDetail(firstId, &context, [&](const QJsonObject &r, const QString &) { record = r; done = true; });
        QTRY_VERIFY(done);
        QVERIFY(!record.value("vod_play_from").toString().isEmpty());

        done = false;
        Api::getDetail("no-such-title", &context, [&](const QJsonObject &r, const QString &) { record = r; done = true; });
        QTRY_VERIFY(done);
        QVERIFY(record.isEmpty());
    }

    // An answer whose asker is gone is dropped, not delivered to a dead object.
    void answerAfterContextIsGoneIsDropped()
    {
        CatalogueFixture catalogue;
        catalogue.server->setDelay("config", 300);
        bool called = false;
        auto *context = new QObject;
        Api::getConfig(context, [&](const QJsonObject &) { called = true; });
        delete context;
        QTest::qWait(600);
        QCOMPARE(catalogue.server->requestCount("config"), 1);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TestApi)
#include "tst_api.moc"
