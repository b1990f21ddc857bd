// The network images' disk cache: a picture fetched once is served from the
// cache folder afterwards, also by a new manager (a new run of the app).
#include "catalogue_fixture.h"
#include "image_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <memory>

namespace {

struct Fetched
{
    QByteArray body;
    bool fromCache = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

Fetched fetch(QNetworkAccessManager *manager, const QUrl &url)
{
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(url)));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        return {{}, false, QNetworkReply::TimeoutError};
    return {reply->readAll(), reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool(),
            reply->error()};
}

} // namespace

class TestImageCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(ImageCache::prepareStorage(), QString()); }

    void secondFetchComesFromTheDisk()
    {
        CatalogueFixture catalogue;
        const QUrl poster(catalogue.server->baseUrl().toString() + "/posters/1001.png");
        ImageCache factory;

        std::unique_ptr<QNetworkAccessManager> first(factory.create(nullptr));
        const Fetched fresh = fetch(first.get(), poster);
        QCOMPARE(fresh.error, QNetworkReply::NoError);
        QVERIFY(fresh.body.startsWith("\x89PNG"));
        QVERIFY(!fresh.fromCache);
        const int requests = catalogue.server->requestLog().filter("/posters/1001.png").size();
        QCOMPARE(requests, 1);

        // Same manager, then a new one as after a restart: no request reaches the server.
        for (QNetworkAccessManager *manager : {first.get(), factory.create(first.get())}) {
            const Fetched again = fetch(manager, poster);
            QCOMPARE(again.error, QNetworkReply::NoError);
            QVERIFY(again.fromCache);
            QCOMPARE(again.body, fresh.body);
        }
        QCOMPARE(catalogue.server->requestLog().filter("/posters/1001.png").size(), requests);
        QVERIFY(!QDir(ImageCache::directory()).isEmpty());
    }

    // A picture the server does not have is not kept: it is asked for again.
    void failuresAreNotCached()
    {
        CatalogueFixture catalogue;
        const QUrl missing(catalogue.server->baseUrl().toString() + "/posters/missing.png");
        ImageCache factory;
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        QVERIFY(fetch(manager.get(), missing).error != QNetworkReply::NoError);
        QVERIFY(fetch(manager.get(), missing).error != QNetworkReply::NoError);
        QCOMPARE(catalogue.server->requestLog().filter("/posters/missing.png").size(), 2);
    }
};

QTEST_MAIN(TestImageCache)
#include "tst_image_cache.moc"
