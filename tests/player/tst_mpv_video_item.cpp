#include "catalogue_server.h"
#include "platform/player_warmup.h"
#include "platform/software_rendering.h"
#include "platform/video_player.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// A 4:3 picture on grey: a 16:9 stream leaves black bars above and below it.
const QByteArray kScene = R"(
import QtQuick
import Solvanto.Player
Rectangle {
    width: 800; height: 600
    color: "#808080"
    VideoPicture { objectName: "video"; x: 80; y: 60; width: 640; height: 480 }
}
)";
const QRect kItem(80, 60, 640, 480);
const QRect kPicture(80, 120, 640, 360); // 640x360 letterboxed into kItem

bool near(QRgb pixel, QColor expected)
{
    const int tolerance = 60;
    return qAbs(qRed(pixel) - expected.red()) < tolerance && qAbs(qGreen(pixel) - expected.green()) < tolerance
           && qAbs(qBlue(pixel) - expected.blue()) < tolerance;
}

QPoint inPicture(double x, double y)
{
    return {kPicture.x() + int(x * kPicture.width()), kPicture.y() + int(y * kPicture.height())};
}

} // namespace

// The picture under a real X server, drawn with OpenGL or without, as the scene
// graph draws (QT_QUICK_BACKEND): what libmpv draws, where, which way up.
class TestMpvVideoItem : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dataDir;
    std::unique_ptr<CatalogueServer> m_server;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_item;

    void show(VideoPlayer *player) { m_item->setProperty("player", QVariant::fromValue(player)); }
    static bool software() { return SoftwareRendering::sceneGraphIsSoftware(); }

    QString served(const QString &path) const { return m_server->baseUrl().toString() + path; }

    QImage grab(const QString &name)
    {
        // What the X server shows: the software renderer's own grab paints
        // only what changed since its last frame.
        const QImage image = m_window->screen()->grabWindow(m_window->winId()).toImage();
        const QString dir = qEnvironmentVariable("PLAYER_GRAB_DIR");
        if (!dir.isEmpty()) // for a look at the picture by eye
            image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataDir.isValid());
        m_server = std::make_unique<CatalogueServer>(m_dataDir.filePath(QStringLiteral("catalogue")));
        QVERIFY(m_server->ensureMedia());
        QVERIFY(m_server->listen(0));
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    void init()
    {
        QQmlComponent component(&m_engine);
        component.setData(kScene, QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        root->setParentItem(m_window->contentItem());
        root->setParent(m_window.get());
        m_item = root->findChild<QQuickItem *>(QStringLiteral("video"));
        QVERIFY(m_item);
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void blackWithoutAPicture()
    {
        const QImage image = grab(QStringLiteral("empty"));
        QVERIFY(near(image.pixel(kItem.center()), Qt::black));
        QVERIFY(near(image.pixel(kItem.topLeft() + QPoint(5, 5)), Qt::black));
        QVERIFY(near(image.pixel(20, 20), QColor(0x80, 0x80, 0x80)));
    }

    // The test picture: black, yellow and white columns at the top, a colour
    // gradient band three quarters of the way down.
    void showsTheStreamUprightAndLetterboxed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("openFirst");
        QTest::newRow("hls, opened before it is shown") << QStringLiteral("/media/hls/index.m3u8") << true;
        QTest::newRow("mp4, shown before it is opened") << QStringLiteral("/media/clip.mp4") << false;
    }

    void showsTheStreamUprightAndLetterboxed()
    {
        QFETCH(QString, path);
        QFETCH(bool, openFirst);
        VideoPlayer player(false, nullptr);
        QSignalSpy ready(&player, &VideoPlayer::initialized);
        if (openFirst) {
            player.open(served(path));
            QTest::qWait(300);
            QCOMPARE(ready.count(), 0); // nowhere to draw yet: the load waits
            show(&player);
        } else {
            show(&player);
            player.open(served(path));
        }
        QVERIFY(ready.wait(20000));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 1.5, 10000);

        const QImage image = grab(QFileInfo(path).baseName());
        // (The exact centre is the edge between a blue and a yellow column.)
        QVERIFY(near(image.pixel(inPicture(0.55, 0.5)), Qt::yellow));
        QVERIFY(near(image.pixel(inPicture(0.55, 0.2)), Qt::yellow));
        QVERIFY(!near(image.pixel(inPicture(0.55, 0.8)), Qt::yellow));
        QVERIFY(near(image.pixel(inPicture(0.04, 0.2)), Qt::black));
        QVERIFY(near(image.pixel(inPicture(0.96, 0.2)), Qt::white));
        QVERIFY(near(image.pixel(kItem.x() + kItem.width() / 2, kItem.y() + 20), Qt::black));
        QVERIFY(near(image.pixel(kItem.x() + kItem.width() / 2, kItem.bottom() - 20), Qt::black));
        QVERIFY(near(image.pixel(20, 20), QColor(0x80, 0x80, 0x80)));
    }

    // Each picture shape, set while the 16:9 stream plays in the 4:3 item, as
    // this renderer draws it: the bar above the picture goes when the picture
    // is forced to 4:3, cropped to fill or stretched; cropping cuts off the
    // stream's black left edge, the others keep it.
    void pictureShapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("barAbove");
        QTest::addColumn<bool>("leftEdgeShown");
        QTest::newRow("original") << int(VideoPlayer::OriginalShape) << true << true;
        QTest::newRow("16:9") << int(VideoPlayer::Wide16x9Shape) << true << true;
        QTest::newRow("4:3") << int(VideoPlayer::Standard4x3Shape) << false << true;
        QTest::newRow("fill") << int(VideoPlayer::FillShape) << false << false;
        QTest::newRow("stretch") << int(VideoPlayer::StretchShape) << false << true;
    }

    void pictureShapes()
    {
        QFETCH(int, shape);
        QFETCH(bool, barAbove);
        QFETCH(bool, leftEdgeShown);
        VideoPlayer player(false, nullptr);
        QSignalSpy ready(&player, &VideoPlayer::initialized);
        show(&player);
        player.open(served(QStringLiteral("/media/clip.mp4")));
        QVERIFY(ready.wait(20000));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0.5, 10000);
        player.setPictureShape(VideoPlayer::PictureShape(shape));
        const QPoint aboveCentre(kItem.x() + int(kItem.width() * 0.55), kItem.y() + 20);
        const QPoint leftEdge(kItem.x() + 8, kItem.y() + 100);
        const auto drawn = [&] {
            const QImage image = grab(QStringLiteral("shape%1").arg(shape));
            return near(image.pixel(aboveCentre), Qt::black) == barAbove
                   && near(image.pixel(leftEdge), Qt::black) == leftEdgeShown;
        };
        QTRY_VERIFY_WITH_TIMEOUT(drawn(), 5000);
    }

    // The warm-up draws its synthetic frame once, lets go of its core, and a
    // second one (the next detail screen) makes no player at all. `running`
    // and `finished` tell the screen when to draw the rest of its warm-up and
    // when to stop drawing any of it.
    void warmupRunsOnceAndLetsGo()
    {
        const int before = MpvCore::liveCount();
        QVERIFY(!PlayerWarmup::done());
        if (software()) {
            // No OpenGL, nothing to compile: no player, and the screen draws none of it.
            PlayerWarmup warmup;
            warmup.setSize(QSizeF(16, 9));
            warmup.setParentItem(m_window->contentItem());
            QTest::qWait(800);
            QVERIFY(warmup.player() == nullptr);
            QVERIFY(!warmup.isRunning());
            QCOMPARE(MpvCore::liveCount(), before);
            return;
        }
        // As QML makes it: built first, then put into the window.
        auto *first = new PlayerWarmup;
        QSignalSpy runningChanges(first, &PlayerWarmup::runningChanged);
        QSignalSpy finishedChanges(first, &PlayerWarmup::finishedChanged);
        first->setParent(m_window.get());
        first->setSize(QSizeF(16, 9));
        first->setParentItem(m_window->contentItem());
        QVERIFY(!first->isRunning());
        QTRY_VERIFY(first->isRunning());
        QVERIFY(first->player() != nullptr);
        QVERIFY(!first->finished());
        QCOMPARE(MpvCore::liveCount(), before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(first->finished(), 20000);
        QVERIFY(PlayerWarmup::done());
        QVERIFY(!first->isRunning());
        QVERIFY(first->player() == nullptr);
        QCOMPARE(runningChanges.count(), 2);
        QCOMPARE(finishedChanges.count(), 1);
        QTRY_COMPARE(MpvCore::liveCount(), before);

        auto *second = new PlayerWarmup;
        QVERIFY(second->finished());
        QSignalSpy secondRunning(second, &PlayerWarmup::runningChanged);
        second->setParent(m_window.get());
        second->setSize(QSizeF(16, 9));
        second->setParentItem(m_window->contentItem());
        QTest::qWait(800);
        QVERIFY(second->player() == nullptr);
        QCOMPARE(secondRunning.count(), 0);
        QCOMPARE(MpvCore::liveCount(), before);
    }

    void teardownInEitherOrderReleasesTheCore_data()
    {
        QTest::addColumn<bool>("viewFirst");
        QTest::newRow("player first") << false;
        QTest::newRow("view first") << true;
    }

    void teardownInEitherOrderReleasesTheCore()
    {
        QFETCH(bool, viewFirst);
        const int before = MpvCore::liveCount();
        auto player = std::make_unique<VideoPlayer>(false, nullptr);
        QSignalSpy ready(player.get(), &VideoPlayer::initialized);
        show(player.get());
        player->open(served(QStringLiteral("/media/clip.mp4")));
        QVERIFY(ready.wait(20000));
        player->play();
        QTRY_VERIFY(player->position() > 0.5);
        QCOMPARE(MpvCore::liveCount(), before + 1);

        if (viewFirst) {
            delete m_item;
            player.reset();
        } else {
            player.reset();
            // The view lets go on its next frame, and shows black again.
            QTRY_VERIFY(near(grab(QStringLiteral("after")).pixel(kItem.center()), Qt::black));
        }
        QTRY_COMPARE(MpvCore::liveCount(), before);
    }
};

int main(int argc, char *argv[])
{
    SoftwareRendering::chooseSceneGraph();
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TestMpvVideoItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mpv_video_item.moc"
