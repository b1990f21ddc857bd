// Pictures cut to rounded corners: cropped to fill their size around the
// middle, corners transparent, and the item's status as an Image's.
#include "rounded_picture.h"
#include "app/qml_modules.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Left half red, right half blue: the crop shows which part was kept.
QByteArray halves(QSize size, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// Writes `data` to `name` in `dir`; the file's path, or "" when it cannot be written.
QString fileWith(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

std::unique_ptr<RoundedPicture> pictureOf(QQmlEngine &engine, QSize size)
{
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import Solvanto.Widgets\nRoundedPicture { width: %1; height: %2; radius: 8 }")
                          .arg(size.width())
                          .arg(size.height())
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<RoundedPicture> picture(qobject_cast<RoundedPicture *>(component.create()));
    if (!picture)
        qWarning().noquote() << component.errorString();
    return picture;
}

} // namespace

class TestRoundedPicture : public QObject {
    Q_OBJECT

private slots:
    // Each cut keeps the middle of the picture: both halves, red left of blue.
    void cutsToSizeAroundTheMiddle_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("size");
        // A wide picture loses its sides, a tall one its top and bottom.
        QTest::newRow("wide into square") << QSize(400, 100) << QSize(60, 60);
        QTest::newRow("tall into wide") << QSize(100, 400) << QSize(80, 40);
        // A small one is enlarged to cover.
        QTest::newRow("small enlarged") << QSize(20, 30) << QSize(100, 150);
        // Much wider than the cut: only the middle, where the halves meet.
        QTest::newRow("panorama") << QSize(1000, 50) << QSize(50, 50);
    }

    void cutsToSizeAroundTheMiddle()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, size);
        const QImage cut = RoundedPicture::cutOut(halves(picture), size, 10);
        QCOMPARE(cut.size(), size);
        const int y = size.height() / 2;
        QCOMPARE(QColor(cut.pixel(size.width() / 4, y)), QColor(Qt::red));
        QCOMPARE(QColor(cut.pixel(size.width() * 3 / 4, y)), QColor(Qt::blue));
        // Opaque along the edges' middles, transparent in the very corners.
        QCOMPARE(qAlpha(cut.pixel(0, y)), 255);
        QCOMPARE(qAlpha(cut.pixel(size.width() / 2, 0)), 255);
        for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                    QPoint(size.width() - 1, size.height() - 1)})
            QCOMPARE(qAlpha(cut.pixel(corner)), 0);
    }

    void unreadableOrEmptyGivesNoPicture()
    {
        QVERIFY(RoundedPicture::cutOut("not a picture", QSize(50, 50), 8).isNull());
        QVERIFY(RoundedPicture::cutOut(QByteArray(), QSize(50, 50), 8).isNull());
        QVERIFY(RoundedPicture::cutOut(halves(QSize(40, 40)), QSize(0, 50), 8).isNull());
        // A JPEG is decoded straight at the reduced size and cut all the same.
        QCOMPARE(RoundedPicture::cutOut(halves(QSize(800, 800), "JPG"), QSize(40, 40), 8).size(), QSize(40, 40));
    }

    // A picture whose header announces more than the pixel limit is not decoded;
    // a cut no longer wanted stops at the decoder's next read.
    void refusedOrCancelledGivesNoPicture()
    {
        QByteArray huge = halves(QSize(300, 300));
        huge.replace(16, 8, QByteArray("\0\0\x75\x30\0\0\x75\x30", 8)); // IHDR: 30000×30000
        QVERIFY(RoundedPicture::cutOut(huge, QSize(50, 50), 8).isNull());
        const QByteArray picture = halves(QSize(400, 400));
        std::atomic<bool> cancelled{true};
        QVERIFY(RoundedPicture::cutOut(picture, QSize(50, 50), 8, &cancelled).isNull());
        cancelled = false;
        QCOMPARE(RoundedPicture::cutOut(picture, QSize(50, 50), 8, &cancelled).size(), QSize(50, 50));
    }

    // The status as an Image's: Null without a source, Loading, then Ready or
    // Error; a new source replaces the picture.
    void statusFollowsTheSource()
    {
        QTemporaryDir dir;
        const QString good = fileWith(dir, QStringLiteral("good.png"), halves(QSize(90, 120)));
        const QString broken = fileWith(dir, QStringLiteral("broken.png"), "GIF89a and then nothing");
        QVERIFY(!good.isEmpty() && !broken.isEmpty());

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const std::unique_ptr<RoundedPicture> picture = pictureOf(engine, QSize(60, 80));
        QVERIFY(picture);
        QCOMPARE(picture->status(), RoundedPicture::Null);

        picture->setSource(QUrl::fromLocalFile(good));
        QCOMPARE(picture->status(), RoundedPicture::Loading);
        QTRY_COMPARE(picture->status(), RoundedPicture::Ready);

        picture->setSource(QUrl::fromLocalFile(broken));
        QTRY_COMPARE(picture->status(), RoundedPicture::Error);
        picture->setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))));
        QTRY_COMPARE(picture->status(), RoundedPicture::Error);
        picture->setSource(QUrl());
        QCOMPARE(picture->status(), RoundedPicture::Null);
    }

    // A picture made again (a card rebuilt as its row scrolls back) shows the
    // cut at once, without reading the file; at a new size it is cut again from
    // the file kept in memory. The file is gone from the disk by then.
    void pictureMadeAgainShowsAtOnce()
    {
        QTemporaryDir dir;
        const QString path = fileWith(dir, QStringLiteral("poster.png"), halves(QSize(90, 120)));
        QVERIFY(!path.isEmpty());

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        auto first = pictureOf(engine, QSize(60, 80));
        QVERIFY(first);
        first->setSource(QUrl::fromLocalFile(path));
        QTRY_COMPARE(first->status(), RoundedPicture::Ready);
        first.reset();
        QVERIFY(QFile::remove(path));

        auto again = pictureOf(engine, QSize(60, 80));
        QVERIFY(again);
        again->setSource(QUrl::fromLocalFile(path));
        QCOMPARE(again->status(), RoundedPicture::Ready);

        auto larger = pictureOf(engine, QSize(120, 160));
        QVERIFY(larger);
        larger->setSource(QUrl::fromLocalFile(path));
        QCOMPARE(larger->status(), RoundedPicture::Loading);
        QTRY_COMPARE(larger->status(), RoundedPicture::Ready);
    }
};

QTEST_MAIN(TestRoundedPicture)
#include "tst_rounded_picture.moc"
