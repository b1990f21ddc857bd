// The app on a Wayland session: started by runApp() exactly as `solvanto`
// starts, as a client of a headless Weston (under-weston.sh starts it and the
// demo catalogue, whose address arrives in SOLVANTO_SERVER), then driven from
// inside: the home screen, keys, the HLS stream's picture and a web episode.
// What reaches the screen is read back from the compositor with
// weston-screenshooter.
#include "app_main.h"
#include "home_page_state.h"
#include "item_search.h"
#include "platform/software_rendering.h"
#include "platform/video_player.h"
#include "platform/web_page_process.h"
#include "video_page_state.h"
#include "app/qml_modules.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFocusEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr char kWebSourceTitle[] = "1002"; // source 0: the HLS stream; source 1: web pages
const QColor kWebPageBackground(0x1b, 0x27, 0x35);

bool near(QRgb pixel, const QColor &expected, int tolerance = 24)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance
           && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// The share of sampled pixels inside `rect` that `test` accepts.
template<typename Test> double share(const QImage &image, const QRect &rect, Test test)
{
    int hits = 0;
    int samples = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 4) {
        for (int x = rect.left(); x <= rect.right(); x += 4) {
            ++samples;
            hits += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return samples ? double(hits) / samples : 0.0;
}

// A surface drawn with alpha below 255 lets what lies under it show through.
bool seeThrough(QRgb pixel)
{
    return qAlpha(pixel) < 255;
}

bool colourful(QRgb pixel)
{
    const int high = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
    const int low = qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
    return high - low > 80;
}

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

public:
    explicit TestWaylandSession(QQmlApplicationEngine &engine)
        : m_engine(engine)
    {
    }

private:
    QQmlApplicationEngine &m_engine;

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine.rootObjects().value(0)); }
    QQuickItem *navigation() const { return window()->findChild<QQuickItem *>(QStringLiteral("navigation")); }
    QQuickItem *top() const { return navigation()->property("currentItem").value<QQuickItem *>(); }
    int depth() const { return navigation()->property("depth").toInt(); }

    // A screen opened by the navigation's function of that name.
    QQuickItem *open(const char *function, const QVariant &titleId, const QVariant &sourceIndex = {})
    {
        QVariant pushed;
        if (sourceIndex.isValid())
            QMetaObject::invokeMethod(navigation(), function, Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, titleId),
                                      Q_ARG(QVariant, sourceIndex), Q_ARG(QVariant, 0));
        else
            QMetaObject::invokeMethod(navigation(), function, Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, titleId));
        return pushed.value<QQuickItem *>();
    }

    void closeAll()
    {
        while (depth() > 1)
            QMetaObject::invokeMethod(navigation(), "close");
    }

    // The item's rectangle on the output, in the screenshot's pixels (the
    // window fills the output from its corner).
    QRect onScreen(QQuickItem *item) const
    {
        const qreal ratio = window()->devicePixelRatio();
        const QRectF scene = item->mapRectToScene(item->boundingRect());
        return QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
    }

    // What the compositor shows, once the scene's latest frame has reached it.
    QImage screenshot(const QString &name)
    {
        bool swapped = false;
        const auto connection = connect(window(), &QQuickWindow::frameSwapped, this, [&] { swapped = true; });
        window()->update();
        const bool drawn = QTest::qWaitFor([&] { return swapped; }, 2000);
        disconnect(connection);
        if (!drawn) // a scene with nothing new to draw; the last frame stands
            qInfo("no new frame before the screenshot");
        QTest::qWait(100);

        QTemporaryDir dir;
        QProcess shooter;
        shooter.setWorkingDirectory(dir.path());
        shooter.setProcessChannelMode(QProcess::ForwardedChannels);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!QTest::qWaitFor([&] { return shooter.state() == QProcess::NotRunning; }, 10000)) {
            shooter.kill();
            shooter.waitForFinished();
            return {};
        }
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.png")});
        if (shooter.exitCode() != 0 || files.size() != 1)
            return {};
        QImage image(dir.filePath(files.first()));
        const QString keep = qEnvironmentVariable("WAYLAND_SHOT_DIR"); // for a look by eye
        if (!keep.isEmpty())
            image.save(keep + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image.convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    // A Wayland client, not XWayland, full-screen on the output.
    void startsAsANativeWaylandClient()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(qEnvironmentVariableIsEmpty("DISPLAY"));
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->screen()->size(), QSize(1920, 1080));
        QCOMPARE(window()->visibility(), QWindow::FullScreen);
        QTRY_COMPARE(window()->size(), window()->screen()->size());

        // Weston's headless back-end has no seat, so no keyboard focus ever
        // enters the window: it gets the focus-in event a seat's keyboard
        // would bring, and the keys below go to the window as a seat's would.
        QVERIFY(!window()->activeFocusItem());
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(window(), &focusIn);
        QVERIFY(window()->activeFocusItem());
    }

    // Weston's headless compositor takes shared-memory buffers only: OpenGL
    // would be llvmpipe's whatever the machine has, so the scene graph draws
    // with Qt's software renderer. The probe needs a session that answers.
    void sceneGraphDrawsWhatTheCompositorTakes()
    {
        QVERIFY(qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"));
        QCOMPARE(SoftwareRendering::waylandCompositor(), SoftwareRendering::Compositor::SharedMemoryOnly);
        QTRY_VERIFY(window()->rendererInterface());
        QCOMPARE(window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

        const QByteArray session = qgetenv("WAYLAND_DISPLAY");
        qputenv("WAYLAND_DISPLAY", "solvanto-no-such-compositor");
        const SoftwareRendering::Compositor absent = SoftwareRendering::waylandCompositor();
        qunsetenv("WAYLAND_DISPLAY");
        const SoftwareRendering::Compositor unset = SoftwareRendering::waylandCompositor();
        qputenv("WAYLAND_DISPLAY", session);
        QCOMPARE(absent, SoftwareRendering::Compositor::None);
        QCOMPARE(unset, SoftwareRendering::Compositor::None);
    }

    // The demo catalogue's rows with their cards, drawn over the whole output.
    void homeScreenShowsTheCatalogue()
    {
        QVERIFY(top());
        QCOMPARE(top()->objectName(), QStringLiteral("homePage"));
        auto *state = top()->property("state").value<HomePageState *>();
        QVERIFY(state);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading() && !state->rows().isEmpty(), 20000);
        QVERIFY(!state->hasError());
        QQuickItem *firstCard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((firstCard = findItem(top(), QStringLiteral("homeRow_0_card_0"))), 10000);
        QVERIFY(firstCard->isVisible());
        QVERIFY(window()->contentItem()->contains(
            window()->contentItem()->mapFromItem(firstCard, QPointF(firstCard->width() / 2, firstCard->height() / 2))));

        // The demo catalogue offers a newer version: its dialog shows over the
        // home screen, the arrows reach its "以后再说" and OK closes it.
        QPointer<QQuickItem> offer;
        QTRY_VERIFY_WITH_TIMEOUT(
            (offer = findItem(window()->contentItem(), QStringLiteral("updateTitle"))) && offer->isVisible(), 10000);
        const auto focused = [this] {
            QQuickItem *item = window()->activeFocusItem();
            return item ? item->objectName() : QString();
        };
        for (int i = 0; i < 4 && focused() != QStringLiteral("laterButton"); ++i)
            QTest::keyClick(window(), Qt::Key_Left);
        QCOMPARE(focused(), QStringLiteral("laterButton"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!offer || !offer->isVisible());
        QCOMPARE(depth(), 1);

        const QImage shot = screenshot(QStringLiteral("home"));
        QCOMPARE(shot.size(), QSize(1920, 1080));
        QCOMPARE(share(shot, shot.rect(), seeThrough), 0.0);
    }

    // Keys given to the window reach the screens: arrows move the focus among
    // the tiles and along a row, OK opens what has it, Escape goes back.
    void keysDriveTheScreens()
    {
        const auto focused = [this] {
            QQuickItem *item = window()->activeFocusItem();
            return item ? item->objectName() : QString();
        };
        // From the sidebar into the content, then down to a row of cards.
        const QRegularExpression card(QStringLiteral("^(homeRow_\\d+_card_)\\d+$"));
        for (int i = 0; i < 12 && !card.match(focused()).hasMatch(); ++i) {
            const bool inContent = focused().startsWith(QStringLiteral("homeRow_"))
                                   || focused().startsWith(QStringLiteral("hero"))
                                   || focused().startsWith(QStringLiteral("filter"));
            QTest::keyClick(window(), inContent ? Qt::Key_Down : Qt::Key_Right);
        }
        const QRegularExpressionMatch start = card.match(focused());
        QVERIFY2(start.hasMatch(), qPrintable(focused()));
        QTest::keyClick(window(), Qt::Key_Right);
        QTRY_VERIFY2(focused() != start.captured(0) && focused().startsWith(start.captured(1)), qPrintable(focused()));
        const QString next = focused();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(top()->objectName(), QStringLiteral("detailPage"));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(focused(), next);
    }

    // The demo's HLS stream from a title's play button: it plays, and its
    // moving picture reaches the compositor.
    void playsTheHlsStream()
    {
        QQuickItem *detail = open("openDetail", QString::fromLatin1(kWebSourceTitle));
        QVERIFY(detail);
        QQuickItem *play = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((play = findItem(detail, QStringLiteral("playButton"))) && play->isVisible(), 10000);
        play->forceActiveFocus();
        QVERIFY(play->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(top()->objectName(), QStringLiteral("videoPage"));
        auto *state = top()->property("videoState").value<VideoPageState *>();
        QVERIFY(state);
        QTRY_VERIFY_WITH_TIMEOUT(state->player(), 10000);
        QVERIFY(state->useVideoPlayer());
        VideoPlayer *player = state->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying() && player->position() > 0.5, 20000);
        const double position = player->position();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > position + 1.0, 10000);

        QQuickItem *picture = findItem(top(), QStringLiteral("videoView"));
        QVERIFY(picture);
        QQuickItem *view = picture->property("item").value<QQuickItem *>();
        QVERIFY(view);
        QCOMPARE(QByteArray(view->metaObject()->className()),
                 window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                     ? QByteArray("MpvSoftwareVideoItem")
                     : QByteArray("MpvVideoItem"));
        // The test picture is a colourful pattern with a moving part.
        const QRect area = onScreen(view).intersected(QRect(0, 0, 1920, 1080));
        QVERIFY(area.width() > 400 && area.height() > 200);
        const QImage first = screenshot(QStringLiteral("playing1"));
        QVERIFY(!first.isNull());
        QCOMPARE(share(first, first.rect(), seeThrough), 0.0);
        QVERIFY2(share(first, area, colourful) > 0.2,
                 qPrintable(QStringLiteral("%1 of the picture is colourful").arg(share(first, area, colourful))));
        QTest::qWait(1500);
        const QImage second = screenshot(QStringLiteral("playing2"));
        QVERIFY(!second.isNull());
        QVERIFY(first.copy(area) != second.copy(area));
        closeAll();
    }

    // Without X11 there is no window to embed the helper's in: the page of a
    // web episode is shown by a web view inside the app, and reaches the screen.
    void webEpisodeIsShownInProcess()
    {
        QQuickItem *video = open("openPlayer", QString::fromLatin1(kWebSourceTitle), 1);
        QVERIFY(video);
        auto *state = video->property("videoState").value<VideoPageState *>();
        QTRY_VERIFY_WITH_TIMEOUT(!state->webUrl().isEmpty(), 10000);
        QVERIFY(!state->useVideoPlayer());
        QQuickItem *loader = findItem(video, QStringLiteral("webView"));
        QVERIFY(loader);
        QObject *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = loader->property("item").value<QObject *>()), 20000);
        QVERIFY(!qobject_cast<WebPageProcess *>(page));
        QVERIFY(page->inherits("QQuickWebEngineView"));
        QCOMPARE(page->property("url").toUrl(), QUrl(state->webUrl()));
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("loading").toBool() && page->property("loadProgress").toInt() == 100,
                                 30000);
        QVERIFY(page->property("title").toString().startsWith(QStringLiteral("网页播放")));

        // The page's own background fills the middle of the view on the output.
        const QRect area = onScreen(qobject_cast<QQuickItem *>(page));
        const QRect middle(area.center() - QPoint(area.width() / 4, area.height() / 8),
                           QSize(area.width() / 2, area.height() / 4));
        const auto pageShown = [&] {
            const QImage shot = screenshot(QStringLiteral("web"));
            return !shot.isNull() && share(shot, middle, [](QRgb p) { return near(p, kWebPageBackground); }) > 0.5;
        };
        QDeadlineTimer deadline(20000);
        bool shown = false;
        while (!(shown = pageShown()) && !deadline.hasExpired())
            QTest::qWait(500);
        QVERIFY2(shown, "the page's background is not on the screen");
        closeAll();
    }
};

int main(int argc, char *argv[])
{
    // The app's own start-up with no options: the site comes from SOLVANTO_SERVER.
    static int appArgc = 1;
    static char *appArgv[] = {argv[0], nullptr};
    int status = 1;
    runApp(appArgc, appArgv, [&](QQmlApplicationEngine &engine) {
        TestWaylandSession test(engine);
        status = QTest::qExec(&test, argc, argv);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    return status;
}

#include "tst_wayland_session.moc"
