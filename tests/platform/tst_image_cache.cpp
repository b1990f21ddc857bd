// The network images' disk cache: a picture fetched once is served from the
// cache folder afterwards, also by a new manager (a new run of the app).
#include "catalogue_fixture.h"
#include "image_cache.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Image.status values (QQuickImageBase::Status).
enum { QQuickImageStatusNull, QQuickImageStatusReady, QQuickImageStatusLoading, QQuickImageStatusError };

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

Q_IMPORT_QML_PLUGIN(SolvantoPlugin)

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

    // Every Image of an engine set up by install(): pictures come from http and https
    // only; any other address ends in the error state (the screens show their
    // placeholder) without the file system being touched, and a picture larger than
    // the limit is not decoded.
    void onlyWebPicturesLoad_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("status");
        QTest::newRow("http poster") << "http://SERVER/posters/1001.png" << int(QQuickImageStatusReady);
        QTest::newRow("http picture over the size limit") << "http://SERVER/big.png" << int(QQuickImageStatusError);
        QTest::newRow("file: picture") << "file://DIR/picture.png" << int(QQuickImageStatusError);
        QTest::newRow("file: FIFO") << "file://DIR/fifo.png" << int(QQuickImageStatusError);
        QTest::newRow("bare path of the FIFO") << "DIR/fifo.png" << int(QQuickImageStatusError);
        QTest::newRow("FILE: in capitals") << "FILE://DIR/picture.png" << int(QQuickImageStatusError);
        QTest::newRow("qrc: outside the app") << "qrc:/etc/picture.png" << int(QQuickImageStatusError);
        QTest::newRow("data:") << "data:image/png;base64,DATA" << int(QQuickImageStatusError);
        QTest::newRow("ftp:") << "ftp://127.0.0.1/picture.png" << int(QQuickImageStatusError);
        QTest::newRow("http without a host") << "http:DIR/picture.png" << int(QQuickImageStatusError);
    }

    void onlyWebPicturesLoad()
    {
        QFETCH(QString, source);
        QFETCH(int, status);
        CatalogueFixture catalogue;
        const QString dir = catalogue.dataDir.path();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QVERIFY(picture.save(dir + "/picture.png"));
        QFile big(dir + "/big.png");
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(png);
        big.resize(ImageCache::kMaxPictureBytes + 1024);
        big.close();
        const QByteArray fifo = QFile::encodeName(dir + "/fifo.png");
        QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
        source.replace("SERVER", catalogue.server->baseUrl().authority()).replace("DIR", dir)
            .replace("DATA", QString::fromLatin1(png.toBase64()));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        ImageCache factory;
        factory.install(&engine);
        // An Image, and the posters' rounded picture, which loads through the
        // engine's network manager; both report an Image's status values.
        for (const char *probe : {"import QtQuick\nImage { asynchronous: true; cache: false }",
                                  "import Solvanto\nRoundedPicture { width: 8; height: 8 }"}) {
            QQmlComponent component(&engine);
            component.setData(probe, QUrl("qrc:/Solvanto/tests/ImageProbe.qml"));
            std::unique_ptr<QObject> image(component.create());
            QVERIFY2(image, qPrintable(component.errorString()));
            image->setProperty("source", source);
            const bool settled = QTest::qWaitFor([&] {
                const int now = image->property("status").toInt();
                return now == QQuickImageStatusReady || now == QQuickImageStatusError;
            }, 5000);
            // Should a loader have opened the FIFO, release it so the test can end.
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            QVERIFY2(settled, probe);
            QCOMPARE(image->property("status").toInt(), status);
            QCOMPARE(writer, -1); // nobody had the FIFO open for reading
        }
    }

    void loadableAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("loadable");
        QTest::newRow("http") << QUrl("http://h/p.png") << true;
        QTest::newRow("https") << QUrl("https://h/p.png") << true;
        QTest::newRow("HTTPS") << QUrl("HTTPS://h/p.png") << true;
        QTest::newRow("app resource") << QUrl("qrc:/Solvanto/assets/images/logo.png") << true;
        QTest::newRow("resource climbing out") << QUrl("qrc:/Solvanto/../etc/x.png") << false;
        QTest::newRow("other resource") << QUrl("qrc:/x.png") << false;
        QTest::newRow("resource with a host") << QUrl("qrc://h/Solvanto/x.png") << false;
        QTest::newRow("file") << QUrl("file:///etc/passwd") << false;
        QTest::newRow("relative") << QUrl("p.png") << false;
        QTest::newRow("image provider") << QUrl("image://provider/p") << false;
        QTest::newRow("javascript") << QUrl("javascript:alert(1)") << false;
    }

    void loadableAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, loadable);
        QCOMPARE(ImageCache::isLoadable(url), loadable);
        QCOMPARE(ImageCache::isFetchable(url), loadable && url.scheme().toLower().startsWith("http"));
    }
};

QTEST_MAIN(TestImageCache)
#include "tst_image_cache.moc"
