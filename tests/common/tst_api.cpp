#include "catalogue_fixture.h"
#include "common/api.h"
#include "common/json_scan.h"
#include "common/json_text.h"
#include "common/play_sources.h"
#include "log_capture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <memory>
#include <optional>

// The process's resident memory figures from /proc (0 where there is none).
qint64 residentKiB(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Starts a new peak (VmHWM) from the current resident size.
void resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOLVANTO_ASAN 1
#endif
#endif

class TestApi : public QObject {
    Q_OBJECT

private:
    static QJsonObject get(const QString &action, const QueryParams &params = {}, int timeoutMs = 5000)
    {
        QJsonObject envelope;
        QObject context;
        const bool answered = awaitResult<QJsonObject>([&](auto done) { Api::get(action, params, &context, done); },
                                                       &envelope, timeoutMs);
        if (!answered)
            qWarning("no answer for %s", qPrintable(action));
        return envelope;
    }

    // The cause of an answer's failure as text: "none", "timed out", "unreachable",
    // "unreadable" or "HTTP <status>".
    static QString failureOf(const QString &action, QJsonObject *envelope = nullptr)
    {
        std::optional<ApiFailure> failure;
        QObject context;
        Api::get(action, {}, &context, [&](const QJsonObject &answer, const ApiFailure &answered) {
            failure = answered;
            if (envelope)
                *envelope = answer;
        });
        if (!QTest::qWaitFor([&] { return failure.has_value(); }, 5000))
            return "no answer";
        switch (failure->cause) {
        case ApiFailure::None:
            return "none";
        case ApiFailure::TimedOut:
            return "timed out";
        case ApiFailure::Unreachable:
            return "unreachable";
        case ApiFailure::HttpStatus:
            return QString("HTTP %1").arg(failure->httpStatus);
        case ApiFailure::Unreadable:
            return "unreadable";
        }
        return "?";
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
        // clang-format off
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
        // clang-format on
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

    // A request carries no header of the client's own: only what the HTTP layer
    // always sends (no Accept, no cookie, no credentials).
    void requestHeadersOnTheWire()
    {
        CatalogueFixture catalogue;
        QVERIFY(!get("config").isEmpty());
        const QMap<QByteArray, QByteArray> headers = catalogue.server->lastRequestHeaders();
        QCOMPARE(headers.keys(),
                 QList<QByteArray>({"accept-encoding", "accept-language", "connection", "host", "user-agent"}));
        QCOMPARE(headers.value("host"), "127.0.0.1:" + QByteArray::number(catalogue.server->port()));
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("cause");

        // clang-format off
        QTest::newRow("object") << 200 << QByteArray(R"({"code":1,"list":[]})") << false << "" << "none";
        QTest::newRow("array") << 200 << QByteArray("[]") << true << "" << "unreadable";
        QTest::newRow("number") << 200 << QByteArray("42") << true << "" << "unreadable";
        QTest::newRow("text value") << 200 << QByteArray("\"x\"") << true << "" << "unreadable";
        QTest::newRow("null") << 200 << QByteArray("null") << true << "" << "unreadable";
        QTest::newRow("two values") << 200 << QByteArray("1,2") << true << "JSON Decode Error: " << "unreadable";
        QTest::newRow("plain text") << 200 << QByteArray("hello") << true << "JSON Decode Error: " << "unreadable";
        QTest::newRow("the text closed") << 200 << QByteArray("closed") << true << "JSON Decode Error: " << "unreadable";
        QTest::newRow("empty body") << 200 << QByteArray() << true << "JSON Decode Error: " << "unreadable";
        QTest::newRow("no content") << 204 << QByteArray() << true << "" << "unreadable";
        QTest::newRow("accepted") << 202 << QByteArray(R"({"code":1})") << true << "" << "unreadable";
        QTest::newRow("not found") << 404 << QByteArray(R"({"code":1})") << true << "Network Error (videolist): " << "HTTP 404";
        QTest::newRow("server error") << 500 << QByteArray("oops") << true << "Network Error (videolist): " << "HTTP 500";
        QTest::newRow("bad gateway") << 502 << QByteArray() << true << "Network Error (videolist): " << "HTTP 502";
        // clang-format on
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, empty);
        QFETCH(QString, logLine);
        QFETCH(QString, cause);
        CatalogueFixture catalogue;
        catalogue.server->setOverride("videolist", status, body);
        LogCapture log;
        const QJsonObject envelope = get("videolist");
        QCOMPARE(envelope.isEmpty(), empty);
        QCOMPARE(log.lines().size(), logLine.isEmpty() ? 1 : 2);
        if (!logLine.isEmpty())
            QVERIFY2(log.lines().last().startsWith(logLine), qPrintable(log.lines().last()));
        QCOMPARE(failureOf("videolist"), cause);
    }

    // Qt names the whole address in an error: a 100 KB title id, which the
    // server refuses here, leaves the log line short, its reason still at the end.
    void failureWithALongAddressLogsAShortLine()
    {
        CatalogueFixture catalogue;
        LogCapture log;
        bool answered = false;
        Api::getDetail(QString(100 * 1024, u'7'), nullptr,
                       [&](const QJsonObject &, const QString &) { answered = true; });
        QTRY_VERIFY(answered);
        const QStringList errors = log.lines().filter("Network Error (detail): ");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().size() < 1000, qPrintable(QString::number(errors.first().size())));
        QVERIFY2(errors.first().endsWith("Request Header Fields Too Large"), qPrintable(errors.first()));
    }

    void refusedConnection()
    {
        CatalogueFixture catalogue;
        catalogue.server->setMode(CatalogueServer::Mode::Refuse);
        LogCapture log;
        QVERIFY(get("list").isEmpty());
        QVERIFY(log.contains("Network Error (list): "));
        QCOMPARE(failureOf("list"), QString("unreachable"));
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
        QJsonObject envelope{{"x", 1}};
        QCOMPARE(failureOf("config", &envelope), QString("timed out"));
        QVERIFY(envelope.isEmpty());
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
        // A byte-order mark before the answer: the order is still the one sent.
        QTest::newRow("BOM before the answer")
            << QByteArray("\xEF\xBB\xBF")
                   + QByteArray(R"({"class":{"10":{"type_name":"ten"},"2":{"type_name":"two"}}})")
            << QStringList{"ten", "two"};
        // Unusable entries are skipped; the others survive.
        QTest::newRow("key starting with a BOM")
            << QByteArray(R"({"class":{"10":{"type_name":"ten"},")") + QByteArray("\xEF\xBB\xBF")
                   + QByteArray(R"(2":{"type_name":"bom"},"1":{"type_name":"one"}}})")
            << QStringList{"ten", "one"};
        QTest::newRow("escaped BOM key") << QByteArray(
            "{\"class\":{\"\\ufeff2\":{\"type_name\":\"bom\"},\"3\":{\"type_name\":\"three\"}}}")
                                         << QStringList{"three"};
        QTest::newRow("empty key") << QByteArray(R"({"class":{"":{"type_name":"none"},"3":{"type_name":"three"}}})")
                                   << QStringList{"three"};
        QTest::newRow("values that are not objects")
            << QByteArray(R"({"class":{"1":"film","2":{"type_name":"two"},"3":null,"4":[1]}})") << QStringList{"two"};
        QTest::newRow("array with non-objects")
            << QByteArray(R"({"class":[7,{"type_name":"A"},"x",null,{"type_name":"B"}]})") << QStringList{"A", "B"};
        QTest::newRow("duplicate keys: the last wins, in its first place")
            << QByteArray(R"({"class":{"1":{"type_name":"a"},"2":{"type_name":"b"},"1":{"type_name":"c"}}})")
            << QStringList{"c", "b"};
        // Not UTF-8 at all: the parser refuses it, nothing is shown.
        QTest::newRow("not UTF-8") << QByteArray("{\"class\":[{\"type_name\":\"\xFF\xFE\"}]}") << QStringList{};
        QStringList many;
        QByteArray manyBody = R"({"class":{)";
        for (int i = 0; i < 5000; ++i) {
            if (i > 0)
                manyBody += ',';
            manyBody += "\"" + QByteArray::number(5000 - i) + "\":{\"type_name\":\"c" + QByteArray::number(i) + "\"}";
            if (i < Api::kMaxCategories)
                many.append("c" + QString::number(i));
        }
        manyBody += "}}";
        QTest::newRow("5000 categories: the first 200 in sent order") << manyBody << many;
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

    // What was skipped or cut is said in one line; a clean list logs nothing.
    void categoriesCutAreLogged()
    {
        LogCapture log;
        const QByteArray clean = R"({"class":[{"type_name":"A"}]})";
        Api::categoriesFrom(QJsonDocument::fromJson(clean).object(), clean);
        QCOMPARE(log.count("Categories Cut: "), 0);
        QByteArray many = R"({"class":[)";
        for (int i = 0; i < 300; ++i)
            many += QByteArray(i ? "," : "") + (i == 0 ? "1" : R"({"type_name":"x"})");
        many += "]}";
        QCOMPARE(Api::categoriesFrom(QJsonDocument::fromJson(many).object(), many).size(), Api::kMaxCategories);
        QCOMPARE(log.lines(), QStringList{"Categories Cut: 300 in the answer, 1 unusable skipped, 200 kept"});
    }

    // The envelope decoding on bytes a server may send: a byte-order mark is skipped,
    // text that is not UTF-8 or not JSON is a decode error, a scalar is no envelope.
    void envelopeBytes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code"); // the envelope's code as text, "" = empty envelope
        QTest::addColumn<bool>("decodeError");

        QTest::newRow("plain") << QByteArray(R"({"code":1})") << "1" << false;
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF{\"code\":2}") << "2" << false;
        QTest::newRow("BOM and space") << QByteArray("\xEF\xBB\xBF \n{\"code\":3}") << "3" << false;
        QTest::newRow("two BOMs") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF{\"code\":4}") << "" << true;
        QTest::newRow("BOM alone") << QByteArray("\xEF\xBB\xBF") << "" << true;
        QTest::newRow("BOM before a scalar") << QByteArray("\xEF\xBB\xBF\x34\x32") << "" << false;
        QTest::newRow("latin-1 text value") << QByteArray("{\"code\":5,\"msg\":\"caf\xE9\"}") << "" << true;
        QTest::newRow("lone continuation byte in a key") << QByteArray("{\"\x80\":1}") << "" << true;
        QTest::newRow("truncated escape") << QByteArray("{\"k\\") << "" << true;
        QTest::newRow("NUL inside") << QByteArray("{\"code\":6}\0", 11) << "" << true;
        QTest::newRow("scalar with a bracket") << QByteArray("1]") << "" << true;
    }

    void envelopeBytes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(bool, decodeError);
        QString error;
        const QJsonObject envelope = Api::envelopeFrom(body, &error);
        QCOMPARE(envelope.isEmpty() ? QString() : JsonText::textForm(envelope.value("code")), code);
        QCOMPARE(!error.isNull(), decodeError);
    }

    // The order scanner on text no parser has checked: it returns what it can make
    // out and never reads outside the text (the sanitizer run checks the reads).
    void scannerOnAnyBytes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("elements");

        QTest::newRow("object") << QByteArray(R"({"b":1,"a":[2,3]})") << QStringList{"b", "a"} << 0;
        QTest::newRow("BOM before an object")
            << QByteArray("\xEF\xBB\xBF{\"b\":1,\"a\":2}") << QStringList{"b", "a"} << 0;
        QTest::newRow("BOM before an array") << QByteArray("\xEF\xBB\xBF[1,{\"x\":2}]") << QStringList{} << 2;
        QTest::newRow("escape at the end") << QByteArray("{\"k\\") << QStringList{} << 0;
        QTest::newRow("key without colon") << QByteArray(R"({"k")") << QStringList{} << 0;
        QTest::newRow("colon at the end") << QByteArray(R"({"k":)") << QStringList{"k"} << 0;
        QTest::newRow("missing value") << QByteArray(R"({"k": ,"j":1})") << QStringList{"k", "j"} << 0;
        QTest::newRow("unclosed string value") << QByteArray("{\"k\":\"abc") << QStringList{"k"} << 0;
        QTest::newRow("unclosed container") << QByteArray(R"({"k":[[[{)") << QStringList{"k"} << 0;
        QTest::newRow("array, trailing comma") << QByteArray("[1,") << QStringList{} << 1;
        QTest::newRow("array, escape at the end") << QByteArray("[\"\\") << QStringList{} << 1;
        QTest::newRow("array, comma first") << QByteArray("[,1]") << QStringList{} << 0;
        QTest::newRow("array of spaces") << QByteArray("[ 1 , 2 ]") << QStringList{} << 2;
        QTest::newRow("key not UTF-8") << QByteArray("{\"\xFF\":1,\"a\":2}") << QStringList{QString(), "a"} << 0;
        QTest::newRow("empty") << QByteArray() << QStringList{} << 0;
    }

    void scannerOnAnyBytes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        QFETCH(int, elements);
        // A copy of exactly the text's size, so a read past its end is a read past the buffer.
        const std::unique_ptr<char[]> exact(new char[std::max<qsizetype>(1, text.size())]);
        std::memcpy(exact.get(), text.constData(), text.size());
        const QByteArrayView view(exact.get(), text.size());
        QCOMPARE(JsonScan::objectKeys(view), keys);
        QCOMPARE(JsonScan::arrayElements(view).size(), elements);
        for (const QString &key : keys) {
            const QByteArrayView value = JsonScan::memberValue(view, key);
            QVERIFY(value.isEmpty()
                    || (value.data() >= view.data() && value.data() + value.size() <= view.data() + view.size()));
        }
        for (const QByteArrayView element : JsonScan::arrayElements(view))
            QVERIFY(element.data() >= view.data() && element.data() + element.size() <= view.data() + view.size());
    }

    void detail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typeError");

        QTest::newRow("first record") << QByteArray(R"({"list":[{"vod_name":"一"},{"vod_name":"二"}]})") << "一"
                                      << false;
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
        Api::getDetail(firstId, &context, [&](const QJsonObject &r, const QString &) {
            record = r;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(!record.value("vod_play_from").toString().isEmpty());

        done = false;
        Api::getDetail("no-such-title", &context, [&](const QJsonObject &r, const QString &) {
            record = r;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(record.isEmpty());
    }

    // An answer whose asker is gone is dropped, not delivered to a dead object, and
    // its request is ended.
    void answerAfterContextIsGoneIsDropped()
    {
        CatalogueFixture catalogue;
        catalogue.server->setDelay("config", 300);
        bool called = false;
        auto *context = new QObject;
        Api::getConfig(context, [&](const QJsonObject &) { called = true; });
        QTRY_COMPARE(catalogue.server->requestCount("config"), 1);
        delete context;
        QTRY_COMPARE(catalogue.server->closedByClient(), 1);
        QTest::qWait(500);
        QVERIFY(!called);
    }

    // A slow answer that keeps flowing is waited for; one that stops sending is
    // ended after the idle limit and reported like any failed request.
    void idleLimit_data()
    {
        QTest::addColumn<qint64>("stallAfterBytes");
        QTest::addColumn<bool>("answered");
        QTest::newRow("trickle to the end") << qint64(-1) << true;
        QTest::newRow("trickle, then silence") << qint64(40) << false;
    }

    void idleLimit()
    {
        QFETCH(qint64, stallAfterBytes);
        QFETCH(bool, answered);
        CatalogueFixture catalogue;
        Api::setIdleTimeoutMs(400);
        // Pieces every 150 ms: the whole answer takes far longer than the idle limit.
        catalogue.server->setTrickle("config", 24, 150, stallAfterBytes);
        LogCapture log;
        QObject context;
        QJsonObject config;
        const bool done
            = awaitResult<QJsonObject>([&](auto finish) { Api::getConfig(&context, finish); }, &config, 20000);
        Api::setIdleTimeoutMs(30000);
        QVERIFY(done);
        QCOMPARE(config.value("data").isObject(), answered);
        QCOMPARE(log.lines().filter("Network Error (config): no data received for 400 ms").size(), answered ? 0 : 1);
        if (!answered)
            QTRY_COMPARE(catalogue.server->closedByClient(), 1);
    }

    // Starting the next load of a scope ends the previous one's request: the server
    // sees its connection closed, and the old answer never arrives.
    void supersededLoadIsAborted()
    {
        CatalogueFixture catalogue;
        catalogue.server->setDelay("detail", 3000);
        LogCapture log;
        LoadScope loads;
        bool oldAnswered = false;
        Api::getDetail("1001", loads.next(), [&](const QJsonObject &, const QString &) { oldAnswered = true; });
        QTRY_COMPARE(catalogue.server->requestCount("detail"), 1);
        QCOMPARE(catalogue.server->closedByClient(), 0);

        catalogue.server->setDelay("detail", 0);
        QJsonObject record;
        bool newAnswered = false;
        Api::getDetail("1002", loads.next(), [&](const QJsonObject &r, const QString &) {
            record = r;
            newAnswered = true;
        });
        QTRY_COMPARE(catalogue.server->closedByClient(), 1);
        QTRY_VERIFY(newAnswered);
        QCOMPARE(JsonText::textForm(record.value("vod_id")), QString("1002"));
        QVERIFY(!oldAnswered);
        QVERIFY(!log.contains("Network Error"));

        // Destroying the scope (its owner going away) ends the current load too.
        catalogue.server->setDelay("config", 3000);
        {
            LoadScope closing;
            Api::getConfig(closing.next(), [&](const QJsonObject &) { oldAnswered = true; });
            QTRY_COMPARE(catalogue.server->requestCount("config"), 1);
        }
        QTRY_COMPARE(catalogue.server->closedByClient(), 2);
        QVERIFY(!oldAnswered);
    }

    // Answers far beyond the limit are ended while they stream in: the request fails
    // like any other, and the memory they could take stays bounded.
    void oversizedAnswers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("peakGrowthLimitKiB");
        // The 8 MiB kept plus what was in flight (this process also runs the server
        // of the first two); the whole answer would be 60 MB and more.
        QTest::newRow("60 MB answer") << "oversized" << qint64(40 * 1024);
        QTest::newRow("endless answer") << "endless" << qint64(40 * 1024);
        // Sent from other threads: the 8 MiB kept, the reply's 256 KiB buffer and
        // room for the allocator's rounding; nothing piles up while the interface
        // thread is busy.
        QTest::newRow("endless answer at full speed, busy interface") << "flood" << qint64(12 * 1024);
    }

    void oversizedAnswers()
    {
        QFETCH(QString, fault);
        QFETCH(qint64, peakGrowthLimitKiB);
        CatalogueFixture catalogue;
        if (fault == "oversized") {
            catalogue.server->setOversizedAnswer("videolist", 60000000);
        } else if (fault == "endless") {
            catalogue.server->setEndlessAnswer("videolist");
        } else {
            catalogue.server->setMode(CatalogueServer::Mode::Flood);
            catalogue.followServer();
        }
        LogCapture log;
        // The sender need not wait for the interface thread: keep it busy, as drawing
        // a screen does, while the answer pours in on the network thread.
        QTimer busy;
        if (fault == "flood") {
            QObject::connect(&busy, &QTimer::timeout, [] { QThread::msleep(40); });
            busy.start(10);
        }
        resetPeakMemory();
        const qint64 before = residentKiB("VmRSS:");
        const QJsonObject envelope = get("videolist", {}, 60000);
        busy.stop();
        const qint64 grown = residentKiB("VmHWM:") - before;
        QVERIFY(envelope.isEmpty());
        QCOMPARE(log.lines().filter("Network Error (videolist): answer larger than 8 MiB").size(), 1);
        QTRY_COMPARE(catalogue.server->closedByClient(), 1);
        // (Not under AddressSanitizer: it keeps freed memory resident in its quarantine.)
#if !defined(__SANITIZE_ADDRESS__) && !defined(SOLVANTO_ASAN)
        if (before > 0)
            QVERIFY2(grown < peakGrowthLimitKiB, qPrintable(QString("peak grew by %1 KiB").arg(grown)));
#else
        Q_UNUSED(grown);
        Q_UNUSED(peakGrowthLimitKiB);
#endif

        // The same server answers the next request normally.
        catalogue.server->clearFaults();
        catalogue.followServer();
        QVERIFY(get("videolist").value("list").isArray());
    }

    // A compressed answer that cannot be decoded fails with a reason on its log line;
    // Qt's own message leaves it empty for these.
    void decompressionErrorsNameAReason_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("gzip, not gzip") << QByteArray("gzip") << QByteArray("not compressed at all");
        QTest::newRow("deflate, garbage") << QByteArray("deflate") << QByteArray(64, '\xff');
        QTest::newRow("br, garbage") << QByteArray("br") << QByteArray(64, '\x01');
    }

    void decompressionErrorsNameAReason()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        CatalogueFixture catalogue;
        // The fixture writes the content type as given: a second header rides along.
        catalogue.server->setOverride("list", 200, body, "application/json\r\nContent-Encoding: " + encoding);
        LogCapture log;
        QVERIFY(get("list").isEmpty());
        const QStringList errors = log.lines().filter("Network Error (list): ");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith("Network Error (list): Decompression failed: "), qPrintable(errors.first()));
        const QString reason = errors.first().section("Decompression failed:", 1).trimmed();
        QVERIFY2(reason.contains(encoding), qPrintable(errors.first()));
    }

    // Qt sends at most six requests at a time to one host; the others wait in its
    // queue. One that waits there for its idle limit is given up, while the six
    // that keep receiving go on.
    void queuedRequestWaitsNoLongerThanItsIdleLimit()
    {
        CatalogueFixture catalogue;
        Api::setIdleTimeoutMs(1000);
        catalogue.server->setTrickle("config", 1, 200);
        LogCapture log;
        auto trickling = std::make_unique<QObject>();
        int configAnswers = 0;
        for (int i = 0; i < 6; ++i)
            Api::getConfig(trickling.get(), [&](const QJsonObject &) { ++configAnswers; });
        QTRY_COMPARE(catalogue.server->requestCount("config"), 6);

        QElapsedTimer waited;
        waited.start();
        QJsonObject queued;
        QObject context;
        const bool answered
            = awaitResult<QJsonObject>([&](auto done) { Api::get("list", {}, &context, done); }, &queued, 5000);
        const qint64 elapsed = waited.elapsed();
        Api::setIdleTimeoutMs(30000);
        QVERIFY2(answered, "a request queued behind six busy connections was never given up");
        QVERIFY(queued.isEmpty());
        QCOMPARE(catalogue.server->requestCount("list"), 0);
        QVERIFY2(elapsed >= 900, qPrintable(QString::number(elapsed)));
        QCOMPARE(log.lines().filter("Network Error (list): no data received for 1000 ms").size(), 1);
        QCOMPARE(configAnswers, 0);

        // Their owner going away frees the six connections; the next request goes out.
        trickling.reset();
        QTRY_COMPARE(catalogue.server->closedByClient(), 6);
        catalogue.server->clearFaults();
        QVERIFY(get("list").value("class").isArray());
    }

    // A title with 20 000 episodes from the local catalogue reaches the screens with 2 000.
    void hugeEpisodeList()
    {
        CatalogueFixture catalogue;
        catalogue.server->setEpisodeCount(20000);
        LogCapture log;
        QObject context;
        QJsonObject record;
        bool done = false;
        Api::getDetail("1004", &context, [&](const QJsonObject &r, const QString &) {
            record = r;
            done = true;
        });
        QTRY_VERIFY(done);
        QVector<PlaySources::Source> sources;
        QVERIFY(PlaySources::parseDetail(record, &sources));
        QCOMPARE(sources.size(), 1);
        QCOMPARE(sources.first().episodes.size(), PlaySources::kMaxEpisodes);
        QCOMPARE(sources.first().episodes.last().name, QString("第2000集"));
        QCOMPARE(log.lines().filter("Play Sources Cut: 20000 episodes in one source, the first 2000 kept").size(), 1);
    }
};

QTEST_MAIN(TestApi)
#include "tst_api.moc"
