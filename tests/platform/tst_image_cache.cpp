// The network images' disk cache: a picture fetched once is served from the
// cache folder afterwards, also by a new manager (a new run of the app).
#include "catalogue_fixture.h"
#include "common/watch_history.h"
#include "image_cache.h"
#include "memory_trim.h"
#include "picture_header.h"
#include "pressure_probe.h"
#include "platform/preferences.h"
#include "update_util.h"
#include "app/qml_modules.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Image.status values (QQuickImageBase::Status).
enum { QQuickImageStatusNull, QQuickImageStatusReady, QQuickImageStatusLoading, QQuickImageStatusError };

struct Fetched {
    QByteArray body;
    bool fromCache = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

Fetched fetch(QNetworkAccessManager *manager, const QUrl &url)
{
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(url)));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        return {{}, false, QNetworkReply::TimeoutError};
    return {reply->readAll(), reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool(), reply->error()};
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    chunk += type;
    chunk += data;
    const QByteArray covered = chunk.mid(4);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(covered.constData()), uInt(covered.size())));
    QDataStream tail(&chunk, QIODevice::Append);
    tail << crc;
    return chunk;
}

// A black RGB PNG of width × height pixels, made without ever holding its rows:
// every row is zeros, so the image data is one run of zero bytes, compressed in
// pieces of 1 MiB that each stand alone (a full flush) and are repeated.
QByteArray blackPng(quint32 width, quint32 height)
{
    const qint64 rawBytes = qint64(height) * (1 + 3 * qint64(width)); // a filter byte per row
    constexpr qint64 kPiece = 1 << 20;
    const auto deflated = [](qint64 zeros, int flush) {
        z_stream stream{};
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        const QByteArray in(zeros, '\0');
        QByteArray out(deflateBound(&stream, uLong(zeros)) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.truncate(out.size() - stream.avail_out);
        deflateEnd(&stream);
        return out;
    };
    QByteArray idat("\x78\xda");
    const QByteArray piece = deflated(kPiece, Z_FULL_FLUSH);
    for (qint64 i = 0; i < rawBytes / kPiece; ++i)
        idat += piece;
    idat += deflated(rawBytes % kPiece, Z_FINISH);
    // Adler-32 of zeros: the sum of bytes stays 0, the sum of sums counts them.
    const quint32 adler = (quint32(rawBytes % 65521) << 16) | 1;
    QDataStream(&idat, QIODevice::Append) << adler;

    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly)
        << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat)
           + pngChunk("IEND", {});
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOLVANTO_ASAN 1
#endif
#endif

} // namespace

class TestImageCache : public QObject {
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
        source.replace("SERVER", catalogue.server->baseUrl().authority())
            .replace("DIR", dir)
            .replace("DATA", QString::fromLatin1(png.toBase64()));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        ImageCache factory;
        factory.install(&engine);
        // An Image, and the posters' rounded picture, which loads through the
        // engine's network manager; both report an Image's status values.
        for (const char *probe : {"import QtQuick\nImage { asynchronous: true; cache: false }",
                                  "import Solvanto.Widgets\nRoundedPicture { width: 8; height: 8 }"}) {
            QQmlComponent component(&engine);
            component.setData(probe, QUrl("qrc:/Solvanto/tests/ImageProbe.qml"));
            std::unique_ptr<QObject> image(component.create());
            QVERIFY2(image, qPrintable(component.errorString()));
            image->setProperty("source", source);
            const bool settled = QTest::qWaitFor(
                [&] {
                const int now = image->property("status").toInt();
                return now == QQuickImageStatusReady || now == QQuickImageStatusError;
                },
                5000);
            // Should a loader have opened the FIFO, release it so the test can end.
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            QVERIFY2(settled, probe);
            QCOMPARE(image->property("status").toInt(), status);
            QCOMPARE(writer, -1); // nobody had the FIFO open for reading
        }
    }

    // What a file's first bytes announce, against what Qt's own readers find.
    void pictureHeaders_data()
    {
        using V = PictureHeader::Verdict;
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QSize>("size");

        const QImage small(300, 420, QImage::Format_RGB32);
        for (const char *format : {"PNG", "JPG", "BMP"})
            QTest::addRow("%s from Qt", format) << encoded(small, format) << int(V::Fits) << QSize(300, 420);
        const QByteArray png = encoded(small, "PNG");
        QTest::newRow("PNG of 30000×30000")
            << blackPng(30000, 30000).left(64) << int(V::TooLarge) << QSize(30000, 30000);
        QTest::newRow("PNG of 4096×4096") << blackPng(4096, 4096).left(33) << int(V::Fits) << QSize(4096, 4096);
        QTest::newRow("PNG of 4097×4096") << blackPng(4097, 4096).left(33) << int(V::TooLarge) << QSize(4097, 4096);
        QTest::newRow("PNG cut inside its header") << png.left(20) << int(V::NeedMore) << QSize();
        QTest::newRow("PNG without IHDR first")
            << QByteArray(png).replace("IHDR", "IDAT") << int(V::Malformed) << QSize();
        QTest::newRow("PNG of width 0") << blackPng(0, 10).left(33) << int(V::Malformed) << QSize();

        // A JPEG whose frame header comes after 200 KB of other segments, and one whose
        // frame header announces 30000×30000.
        const QByteArray jpeg = encoded(small, "JPG");
        QByteArray segments;
        for (int i = 0; i < 4; ++i)
            segments += QByteArray("\xFF\xE1\xFF\xFF", 4) + QByteArray(0xFFFD, 'x');
        const QByteArray late = jpeg.left(2) + segments + jpeg.mid(2);
        QTest::newRow("JPEG with its size after 256 KB") << late << int(V::Fits) << QSize(300, 420);
        QTest::newRow("the same, cut before its size") << late.left(200000) << int(V::NeedMore) << QSize();
        const qsizetype frame = jpeg.indexOf("\xFF\xC0");
        QVERIFY(frame > 0);
        QByteArray huge = jpeg;
        huge.replace(frame + 5, 4, QByteArray("\x75\x30\x75\x30", 4));
        QTest::newRow("JPEG of 30000×30000") << huge << int(V::TooLarge) << QSize(30000, 30000);
        QTest::newRow("JPEG with pixels before its size")
            << QByteArray("\xFF\xD8\xFF\xDA\x00\x08", 6) << int(V::Malformed) << QSize();
        // 3084×3084 announced by a frame header of 12 bytes for 12 components: a
        // decoder refuses it and reads on, so it announces nothing.
        QTest::newRow("JPEG frame header not fitting its components")
            << QByteArray::fromBase64("/9gAAP/AAAwMDAwMDCwAAP////9/AAEADAwMDAwRUg==") << int(V::Malformed) << QSize();
        QTest::newRow("JPEG with a segment length 1")
            << QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6) << int(V::Malformed) << QSize();

        // A GIF of 300×420 with a global colour table of 2 colours and a comment before its image.
        const QByteArray gifScreen("GIF87a\x2C\x01\xA4\x01\x80\0\0\0\0\0\xFF\xFF\xFF", 19);
        const QByteArray gifComment("\x21\xFE\x03"
                                    "abc\0",
                                    7);
        const QByteArray gifImage("\x2C\0\0\0\0\x2C\x01\xA4\x01\0", 10);
        QTest::newRow("GIF") << gifScreen + gifComment + gifImage << int(V::Fits) << QSize(300, 420);
        QTest::newRow("GIF cut before its image") << gifScreen + gifComment << int(V::NeedMore) << QSize();
        QTest::newRow("GIF ending before any image") << gifScreen + gifComment + ";" << int(V::Malformed) << QSize();
        QTest::newRow("GIF screen 65535×65535")
            << QByteArray("GIF89a\xFF\xFF\xFF\xFF\0\0\0", 13) + gifImage << int(V::TooLarge) << QSize(65535, 65535);
        // A small screen whose image lies 65535 rows down: a decoder sizes the
        // picture by the image, 3072×65662.
        QTest::newRow("GIF image placed far outside its screen")
            << QByteArray::fromBase64("R0lGODlhAAwMDAwMDCwAAP////9/AAEAKAAAAAwMDAwMEVI=") << int(V::TooLarge)
            << QSize(65535, 65662);
        QByteArray bmp = encoded(small, "BMP");
        bmp.replace(22, 4, QByteArray("\x30\xF8\xFF\xFF", 4)); // height -2000: stored top row first
        QTest::newRow("BMP stored top down") << bmp.left(26) << int(V::Fits) << QSize(300, 2000);
        bmp.replace(18, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        QTest::newRow("BMP 2^31 wide") << bmp.left(26) << int(V::TooLarge) << QSize(1 << 30, 2000);
        // An icon whose one entry is a PNG of 30000×30000.
        QByteArray icon("\0\0\1\0\1\0", 6);
        icon += QByteArray("\0\0\0\0\1\0\x20\0", 8) + QByteArray("\0\0\0\0\x16\0\0\0", 8);
        icon += blackPng(30000, 30000).left(33);
        QTest::newRow("ICO holding a huge PNG") << icon << int(V::TooLarge) << QSize(30000, 30000);
        // An icon whose one entry is a 1×1 bitmap (height doubled for the mask).
        QByteArray tiny("\0\0\1\0\1\0", 6);
        tiny += QByteArray("\1\1\0\0\1\0\x20\0", 8) + QByteArray("\0\0\0\0\x16\0\0\0", 8);
        tiny += QByteArray("\x28\0\0\0\1\0\0\0\2\0\0\0", 12);
        QTest::newRow("ICO of one pixel") << tiny << int(V::Fits) << QSize(1, 1);
        QTest::newRow("ICO pointing into its directory")
            << QByteArray(icon).replace(18, 1, "\x02") << int(V::Malformed) << QSize();
        QTest::newRow("not a picture") << QByteArray("<html>") << int(V::Unknown) << QSize();
        QTest::newRow("nothing yet") << QByteArray() << int(V::NeedMore) << QSize();
    }

    void pictureHeaders()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, verdict);
        QFETCH(QSize, size);
        const PictureHeader::Result result = PictureHeader::inspect(head);
        QCOMPARE(int(result.verdict), verdict);
        if (size.isValid())
            QCOMPARE(result.size, size);
        // Where Qt reads the whole file, it finds the same size.
        QBuffer buffer(&head);
        buffer.open(QIODevice::ReadOnly);
        const QSize qtSize = QImageReader(&buffer).size();
        if (verdict == int(PictureHeader::Verdict::Fits) && qtSize.isValid())
            QCOMPARE(qtSize, size);
        // What is refused: too large or unreadable, or no size by the end of the file.
        QCOMPARE(PictureHeader::refuses(result, head.size(), true),
                 verdict != int(PictureHeader::Verdict::Fits) && verdict != int(PictureHeader::Verdict::Unknown));
    }

    // What a hostile server can send, in one shape: each attack ends in its
    // expected state (a picture in Error, the update dialog with its buttons on
    // the screen, a playback position under a short key that reads back), the
    // process's peak memory grows by less than the row's bound, and a timer on
    // the interface thread is never 200 ms late through work of that thread
    // (PressureProbe: time it waited for a processor on a busy machine is not
    // counted). Once a picture's item is gone,
    // what its download held goes back to the system (the heap is trimmed).
    void hostileServer_data()
    {
        QTest::addColumn<QString>("kind"); // image, poster, update or title id
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("idleLimitMs");
        QTest::addColumn<qint64>("peakBoundMiB");
        QTest::addColumn<bool>("trimmed"); // the heap is trimmed once the picture's item is gone
        const QString image = "image", poster = "poster";
        // Refused at its header; decoded, it would keep a processor busy for a minute.
        for (const QString &kind : {image, poster})
            QTest::addRow("30000×30000 PNG, %s", qPrintable(kind))
                << kind << "/posters/huge.png" << 30000 << qint64(16) << false;
        // Cut at 10 MiB as it arrives, not by the idle limit: the reply's buffer
        // never holds much more.
        for (const QString &kind : {image, poster})
            QTest::addRow("200 MB picture without a length, %s", qPrintable(kind))
                << kind << "/posters/endless.png" << 30000 << qint64(40) << true;
        // Stops after 100 KB: aborted at the idle limit.
        for (const QString &kind : {image, poster})
            QTest::addRow("picture that stops sending, %s", qPrintable(kind))
                << kind << "/posters/stalled.png" << 1000 << qint64(16) << false;
        // A config answer with a 1 000-digit version and a 1 MB description.
        // clang-format off
        QTest::newRow("1 MB update text") << "update" << "" << 0 << qint64(64) << false;
        // clang-format on
        // Played and stored as the player does, on the store's writer thread.
        // clang-format off
        QTest::newRow("100 KB title id") << "title id" << "" << 0 << qint64(16) << false;
        // clang-format on
    }

    void hostileServer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(int, idleLimitMs);
        QFETCH(qint64, peakBoundMiB);
        QFETCH(bool, trimmed);
        CatalogueFixture catalogue;
        const QByteArray huge = blackPng(30000, 30000);
        QVERIFY(huge.size() < ImageCache::kMaxPictureBytes); // under the download limit
        QDir(catalogue.dataDir.path()).mkpath("posters");
        QFile file(catalogue.dataDir.filePath("posters/huge.png"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(huge) == huge.size());
        file.close();
        catalogue.server->setStreamedPicture("/posters/endless.png", 200ll * 1000 * 1000);
        catalogue.server->setStreamedPicture("/posters/stalled.png", 1000 * 1000, 100 * 1000);
        const QString version = "9." + QString(1000, u'9');
        QString description;
        while (description.size() < 1000 * 1000 / 3) // three bytes a character in UTF-8
            description += QString(40, u'很') + u'\n';
        const QJsonObject config{{"data", QJsonObject{{"app_version", version},
                                                      {"app_download_url", "https://example.com/app.dmg"},
                                                      {"app_update_desc", description}}}};
        catalogue.server->setOverride("config", 200, QJsonDocument(config).toJson(QJsonDocument::Compact));
        ImageCache::setIdleLimitMs(idleLimitMs);
        const QString appVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion("1.0.0");
        QTemporaryDir store;
        const QString storeBefore = Preferences::instance().filePath();
        Preferences::instance().setFilePath(store.filePath("preferences.ini"));
        const auto restore = qScopeGuard([&] {
            ImageCache::setIdleLimitMs(0);
            QCoreApplication::setApplicationVersion(appVersion);
            Preferences::instance().setFilePath(storeBefore);
        });

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        ImageCache factory;
        factory.install(&engine);
        QQmlComponent windowComponent(&engine);
        windowComponent.setData("import QtQuick\nWindow { width: 1280; height: 720; visible: true\n"
                                "Item { objectName: \"home\"; anchors.fill: parent } }",
                                QUrl());
        std::unique_ptr<QObject> window(windowComponent.create());
        QVERIFY2(window, qPrintable(windowComponent.errorString()));
        auto *home = window->findChild<QQuickItem *>("home");
        QVERIFY(home);
        std::unique_ptr<QObject> picture;
        if (kind == "image" || kind == "poster") {
            QQmlComponent component(&engine);
            component.setData(kind == "image"
                                  ? "import QtQuick\nImage { asynchronous: true; cache: false; sourceSize.width: 1920 }"
                                  : "import Solvanto.Widgets\nRoundedPicture { width: 300; height: 420 }",
                              QUrl("qrc:/Solvanto/tests/ImageProbe.qml"));
            picture.reset(component.create());
            QVERIFY2(picture, qPrintable(component.errorString()));
        }
        const QString titleId(100 * 1024, u'7');

        std::optional<PressureProbe> probe;
        probe.emplace();
        QElapsedTimer clock;
        clock.start();
        std::function<bool()> reached;
        if (picture) {
            picture->setProperty("source", catalogue.server->baseUrl().toString() + path);
            reached = [&] { return picture->property("status").toInt() == QQuickImageStatusError; };
        } else if (kind == "update") {
            UpdateUtil::checkUpdate(home);
            reached = [&] {
                QObject *dialog = home->findChild<QObject *>("updateDialog");
                return dialog && dialog->property("opened").toBool();
            };
        } else {
            WatchHistory::Snapshot snapshot;
            snapshot.record = QJsonObject{{"vod_id", titleId}, {"vod_name", QString(100 * 1024, u'名')}};
            snapshot.titleId = titleId;
            snapshot.positionSeconds = 600;
            Preferences::instance().inBackground([snapshot] {
                WatchHistory::storeProgress(WatchHistory::progressKey(snapshot.titleId, 0, 0),
                                            snapshot.positionSeconds);
                WatchHistory::save(snapshot);
            });
            reached = [&] { return WatchHistory::resumePosition(WatchHistory::progressKey(titleId, 0, 0)) == 600; };
        }
        QTRY_VERIFY_WITH_TIMEOUT(reached(), 15000);
        const qint64 endedMs = clock.elapsed();
        QTest::qWait(100); // what follows the state, drawn or written
        const qint64 grown = probe->peakGrowthKiB();
        const qint64 busyMs = probe->longestBusyMs();
        qInfo("%s: ended after %lld ms, peak %lld KiB above the start, interface thread late by at most %lld ms, "
              "%lld ms of it working",
              QTest::currentDataTag(), endedMs, grown, probe->longestLateMs(), busyMs);
        probe.reset();
        QVERIFY2(busyMs < 200, qPrintable(QString("the interface thread was held %1 ms").arg(busyMs)));
        // Nothing waits for a picture's whole length or a decode.
        QVERIFY2(endedMs < 10000, qPrintable(QString("%1 ms").arg(endedMs)));
#if !defined(__SANITIZE_ADDRESS__) && !defined(SOLVANTO_ASAN)
        if (grown >= 0)
            QVERIFY2(grown < peakBoundMiB * 1024, qPrintable(QString("peak grew by %1 KiB").arg(grown)));
#else
        Q_UNUSED(grown);
        Q_UNUSED(peakBoundMiB);
#endif

        if (picture) {
            // Asked once; what was refused is not kept for the next start either.
            QCOMPARE(catalogue.server->requestLog().filter(path).size(), 1);
            // The 10 MiB a download held is freed; the heap is then trimmed, so it
            // goes back to the system instead of staying resident.
            const int trimsBefore = MemoryTrim::trimsDone();
            picture.reset();
            if (trimmed)
                QTRY_VERIFY_WITH_TIMEOUT(MemoryTrim::trimsDone() > trimsBefore, 8000);
        } else if (kind == "update") {
            QObject *dialog = home->findChild<QObject *>("updateDialog");
            QCOMPARE(dialog->findChild<QQuickItem *>("updateTitle")->property("text").toString(),
                     "发现新版本 V" + version.left(UpdateUtil::kMaxVersionChars));
            const QRectF screen(0, 0, home->width(), home->height());
            for (const char *name : {"laterButton", "updateButton"}) {
                auto *button = dialog->findChild<QQuickItem *>(name);
                QVERIFY2(
                    button && screen.contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))),
                    name);
            }
        } else {
            const QString key = WatchHistory::progressKey(titleId, 0, 0);
            QVERIFY(key.startsWith("progress#") && key.size() < 100);
            QVERIFY(Preferences::instance().contains(key));
            Preferences::instance().sync();
            QVERIFY(QFileInfo(Preferences::instance().filePath()).size() < 8 * 1024);
        }
    }

    // Qt sends six requests at a time to one host and queues the others: a
    // picture queued behind six that went quiet is given up at its own idle
    // limit, counted from its start, before it ever reaches the server.
    void queuedPictureWaitsNoLongerThanItsIdleLimit()
    {
        CatalogueFixture catalogue;
        ImageCache factory;
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        const auto restore = qScopeGuard([] { ImageCache::setIdleLimitMs(0); });
        std::vector<std::unique_ptr<QNetworkReply>> quiet;
        for (int i = 0; i < 6; ++i) {
            const QString path = QString("/posters/quiet%1.png").arg(i);
            catalogue.server->setStreamedPicture(path, 1000 * 1000, 1000);
            quiet.emplace_back(manager->get(QNetworkRequest(QUrl(catalogue.server->baseUrl().toString() + path))));
        }
        QTRY_COMPARE(catalogue.server->requestLog().filter("/posters/quiet").size(), 6);

        ImageCache::setIdleLimitMs(1000);
        catalogue.server->setStreamedPicture("/posters/queued.png", 1000 * 1000);
        std::unique_ptr<QNetworkReply> queued(
            manager->get(QNetworkRequest(QUrl(catalogue.server->baseUrl().toString() + "/posters/queued.png"))));
        QVERIFY2(QTest::qWaitFor([&] { return queued->isFinished(); }, 5000),
                 "a picture queued behind six quiet ones was never given up");
        QVERIFY(queued->error() != QNetworkReply::NoError);
        QCOMPARE(catalogue.server->requestLog().filter("/posters/queued.png").size(), 0);
        for (const auto &reply : quiet)
            QVERIFY(!reply->isFinished());
    }

    void loadableAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("loadable");
        QTest::newRow("http") << QUrl("http://h/p.png") << true;
        QTest::newRow("https") << QUrl("https://h/p.png") << true;
        QTest::newRow("HTTPS") << QUrl("HTTPS://h/p.png") << true;
        QTest::newRow("app resource") << QUrl("qrc:/Solvanto/Core/assets/images/logo.png") << true;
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
