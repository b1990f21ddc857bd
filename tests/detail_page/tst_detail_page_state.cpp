/*
 * Runs DetailPageState without any screen against a catalogue server whose "detail" answer is
 * replaced case by case. Each case sets the answer or its delay first, then the title id, then
 * calls start(), because the record arrives through the event loop and isLoading() tells when it
 * has been dealt with. The results are read from the state itself, from a spy on playRequested
 * and, for failures, from the captured log.
 */
#include "catalogue_fixture.h"
#include "detail_page_state.h"
#include "log_capture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray detailBody(const QByteArray &record)
{
    // The record is pasted in as it stands, so it has to be valid JSON already.
    return "{\"list\":[" + record + "]}";
}

QStringList labels(const DetailPageState &state)
{
    QStringList result;
    for (const QVariant &source : state.sources())
        result.append(source.toMap().value("label").toString());
    return result;
}

} // namespace

class TestDetailPageState : public QObject {
    Q_OBJECT

private slots:
    void sourcesTabsAndPlayRequests()
    {
        CatalogueFixture catalogue;
        // "$$$" parts the sources, "#" the episodes and "$" an episode's name from its address.
        // The third source therefore has five episodes, w1 to w5.
        catalogue.server->setOverride("detail", 200,
                                      detailBody(
                                          // (moc misreads '#' inside raw strings, hence the escaped quotes)
                                          "{\"vod_id\":9,\"vod_name\":\"四线\",\"vod_play_from\":\"a$$$b$$$c$$$d\","
                                          "\"vod_play_url\":\"1$u1$$$1$v1$$$1$w1#2$w2#3$w3#4$w4#5$w5$$$1$x1\"}"));
        DetailPageState state;
        state.setTitleId("9");
        QSignalSpy play(&state, &DetailPageState::playRequested);
        state.start();
        state.start(); // once per screen
        // The event loop has not run since start(), so the answer cannot have been handled yet.
        QVERIFY(state.isLoading());
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(catalogue.server->requestCount("detail"), 1);
        QVERIFY(state.hasDetail());
        // Labels come from the position, not from a, b, c, d: three fixed names, then index 3
        // gives 线路4.
        QCOMPARE(labels(state), QStringList({"主线路", "线路二", "线路三", "线路4"}));

        state.selectSource(2);
        QCOMPARE(state.episodes().size(), 5);
        state.play();
        state.playEpisode(4);
        QCOMPARE(play.count(), 2);
        QCOMPARE(play.at(0), QVariantList({"9", 2, 0}));
        QCOMPARE(play.at(1), QVariantList({"9", 2, 4}));
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasDetail");
        QTest::addColumn<int>("sources");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("no sources") << detailBody(R"({"vod_name":"x"})") << true << 0 << "";
        QTest::newRow("one source") << detailBody(R"({"vod_play_from":"a","vod_play_url":"1$u"})") << true << 1 << "";
        QTest::newRow("unknown title") << QByteArray(R"({"list":[]})") << false << 0 << "";
        QTest::newRow("not JSON") << QByteArray("oops") << false << 0 << "JSON Decode Error: ";
        QTest::newRow("malformed list") << QByteArray(R"({"list":"x"})") << false << 0 << "Fetch Detail Error: ";
        // The record still counts as a detail here; only its sources are lost, and the error is
        // logged.
        QTest::newRow("sources of the wrong type")
            << CatalogueServer::wrongTypeDetailBody() << true << 0 << "Fetch Detail Error: ";
    }

    // The play button works with or without sources; failures show the failure view.
    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, hasDetail);
        QFETCH(int, sources);
        QFETCH(QString, logLine);
        CatalogueFixture catalogue;
        catalogue.server->setOverride("detail", 200, body);
        LogCapture log;
        DetailPageState state;
        state.setTitleId("1");
        QSignalSpy play(&state, &DetailPageState::playRequested);
        state.start();
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(state.hasDetail(), hasDetail);
        QCOMPARE(state.sources().size(), sources);
        // An empty logLine means that the row makes no demand on the log.
        if (!logLine.isEmpty())
            QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        state.play();
        QCOMPARE(play.count(), 1);
        QCOMPARE(play.first(), QVariantList({"1", 0, 0}));
    }

    void answerAfterCloseIsDropped()
    {
        CatalogueFixture catalogue;
        // The 200 ms delay keeps the answer back while the state is deleted; the 400 ms wait below
        // then runs the event loop past the moment it would arrive.
        catalogue.server->setDelay("detail", 200);
        auto *state = new DetailPageState;
        state->setTitleId("1001");
        state->start();
        QTRY_COMPARE(catalogue.server->requestCount("detail"), 1);
        delete state;
        QTest::qWait(400); // the request in flight is dropped with nobody to take it
    }
};

QTEST_MAIN(TestDetailPageState)
#include "tst_detail_page_state.moc"
