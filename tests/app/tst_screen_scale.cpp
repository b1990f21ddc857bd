// The whole interface at the screen sizes people own: the real home, detail and
// player screens laid out at 720p, 1080p, 1440p, 4K and 16:10 keep the layout of
// a 1080p screen, scaled by the window's height / 1080; every tile the arrow keys
// reach lies inside the window; a resized window keeps its focused card in view.
#include "catalogue_fixture.h"
#include "item_search.h"
#include "display_scale.h"
#include "home_page_state.h"
#include "platform/preferences.h"
#include "video_player.h"
#include "app/qml_modules.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the layout is checked by, in logical pixels (the stage's).
struct Facts {
    QRectF sidebar;
    QRectF firstCard;
    qreal heroTitleSize = 0;
    QRectF playButton;
    qreal progressBarHeight = 0;
};

bool near(const QRectF &a, const QRectF &b, qreal tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance
           && qAbs(a.width() - b.width()) <= tolerance && qAbs(a.height() - b.height()) <= tolerance;
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestScreenScale : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QTemporaryDir m_dir;
    QQuickWindow *m_window = nullptr;
    Facts m_reference; // at 1920×1080

    QQuickItem *stage() const { return findItem(m_window->contentItem(), "stage"); }
    QQuickItem *navigation() const { return findItem(m_window->contentItem(), "navigation"); }
    QQuickItem *top() const { return navigation()->property("currentItem").value<QQuickItem *>(); }
    int depth() const { return navigation()->property("depth").toInt(); }
    QQuickItem *item(const QString &name) const { return findItem(top(), name); }

    QRectF logical(QQuickItem *item) const
    {
        return stage()->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
    }
    QRectF onWindow(QQuickItem *item) const
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    bool resizeTo(const QSize &size)
    {
        m_window->resize(size);
        return QTest::qWaitFor([&] {
            return m_window->size() == size
                   && qFuzzyCompare(stage()->scale(), size.height() / DisplayScale::kDesignHeight)
                   && qFuzzyCompare(stage()->height(), DisplayScale::kDesignHeight);
        });
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(m_window, key);
        QTest::qWait(30);
    }

    // The focused tile's rectangle on the window, without its focus growth.
    QRectF focusedOnWindow() const
    {
        QQuickItem *focused = m_window->activeFocusItem();
        return focused ? onWindow(focused) : QRectF();
    }

    // Walks the keys; after each one the focused tile lies inside the window.
    void walkStaysInside(const QList<Qt::Key> &keys)
    {
        const QRectF window(QPointF(0, 0), QSizeF(m_window->size()));
        for (const Qt::Key key : keys) {
            press(key);
            QTRY_VERIFY(m_window->activeFocusItem());
            // Scrolling follows the focus with a short animation.
            QTRY_VERIFY2(window.adjusted(-1, -1, 1, 1).contains(focusedOnWindow()),
                         qPrintable(m_window->activeFocusItem()->objectName() + " at " + rectText(focusedOnWindow())
                                    + " outside " + rectText(window)));
        }
    }

    // Calls one of the navigation's open functions; the screen it pushed.
    QQuickItem *open(const char *function, const QVariant &a, const QVariant &b = {}, const QVariant &c = {})
    {
        const int before = depth();
        if (b.isValid())
            QMetaObject::invokeMethod(navigation(), function, Q_ARG(QVariant, a), Q_ARG(QVariant, b),
                                      Q_ARG(QVariant, c));
        else
            QMetaObject::invokeMethod(navigation(), function, Q_ARG(QVariant, a));
        return depth() == before + 1 ? top() : nullptr;
    }

    // The home section scrolled back to its top and its first row to its start.
    void homeAtTheStart()
    {
        for (const char *view : {"homeScroll", "homeRow_0_list"})
            QMetaObject::invokeMethod(item(view), "positionViewAtBeginning");
    }

    void back()
    {
        const int before = depth();
        press(Qt::Key_Escape);
        QTRY_COMPARE(depth(), before - 1);
    }

private slots:
    void initTestCase()
    {
        VideoPlayer::setHeadlessByDefault(true);
        Preferences::instance().setFilePath(m_dir.filePath("prefs.ini"));
        m_catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(m_catalogue->server->ensureMedia());
        // No update dialog over the screens under test.
        m_catalogue->server->setOfferedAppVersion(QStringLiteral(SOLVANTO_VERSION));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath("qrc:/");
        m_engine->load(QUrl("qrc:/Solvanto/MyApp.qml"));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        m_window->showNormal();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(resizeTo(QSize(1920, 1080)));
        QTRY_VERIFY_WITH_TIMEOUT(item("homeRow_0_card_0"), 10000);
    }

    void layoutScales_data()
    {
        QTest::addColumn<QSize>("size");
        // 1080p first: its figures are the reference of the others.
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("2560x1440") << QSize(2560, 1440);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
        QTest::newRow("1920x1200 (16:10)") << QSize(1920, 1200);
    }

    void layoutScales()
    {
        QFETCH(QSize, size);
        const qreal factor = size.height() / 1080.0;
        QVERIFY(resizeTo(size));
        // Extra width goes to the content: the stage is as wide as the window allows.
        QCOMPARE(stage()->width(), size.width() / factor);

        // Home: sidebar, first card of the first row, the hero's title.
        QQuickItem *home = top();
        QVERIFY(home);
        press(Qt::Key_Escape); // the home screen ignores back
        QCOMPARE(top(), home);
        QTRY_VERIFY(item("homeRow_0_card_0"));
        homeAtTheStart();
        Facts facts;
        facts.sidebar = logical(item("sidebar"));
        facts.firstCard = logical(item("homeRow_0_card_0"));
        QQuickItem *heroTitle = item("heroTitle");
        QVERIFY(heroTitle);
        facts.heroTitleSize = heroTitle->property("font").value<QFont>().pixelSize();
        // Drawn at its final size: a glyph box as tall as the scaled text.
        QVERIFY(qAbs(onWindow(heroTitle).height() - heroTitle->height() * factor) < 1);

        // A walk into the rows and along one.
        walkStaysInside({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                         Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                         Qt::Key_Left, Qt::Key_Up});

        // Detail screen of the first title.
        const QString titleId = home->findChild<HomePageState *>()->heroRecord().value("vod_id").toVariant().toString();
        QVERIFY(!titleId.isEmpty());
        QVERIFY(open("openDetail", titleId));
        QTRY_VERIFY_WITH_TIMEOUT(item("playButton") && item("playButton")->isVisible(), 10000);
        facts.playButton = logical(item("playButton"));
        walkStaysInside({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down,
                         Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up});
        back();

        // Player screen, on the demo's HLS stream.
        QVERIFY(open("openPlayer", titleId, 0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(item("progressBar"), 10000);
        facts.progressBarHeight = logical(item("progressBar")).height();
        QVERIFY(qAbs(onWindow(item("progressBar")).height() - facts.progressBarHeight * factor) < 0.01);
        walkStaysInside({Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
        back();

        if (size == QSize(1920, 1080)) {
            // The sizes a 1080p screen shows them at.
            QCOMPARE(facts.sidebar.width(), 130.0);
            QCOMPARE(facts.heroTitleSize, 60.0);
            m_reference = facts;
            return;
        }
        QVERIFY(m_reference.progressBarHeight > 0);
        // The same logical layout; on the window, the 1080p one times the factor.
        QVERIFY2(near(facts.sidebar, m_reference.sidebar, 0.5), qPrintable(rectText(facts.sidebar)));
        QVERIFY2(near(facts.firstCard, m_reference.firstCard, 0.5), qPrintable(rectText(facts.firstCard)));
        QCOMPARE(facts.heroTitleSize, m_reference.heroTitleSize);
        QCOMPARE(facts.progressBarHeight, m_reference.progressBarHeight);
        const QRectF sidebarOnWindow = onWindow(item("sidebar"));
        QVERIFY(qAbs(sidebarOnWindow.width() - 130 * factor) < 0.5);
        // The detail screen sizes itself by its width and height: the same at 16:9.
        if (size.width() * 9 == size.height() * 16)
            QVERIFY2(near(facts.playButton, m_reference.playButton, 0.5), qPrintable(rectText(facts.playButton)));
        else
            QCOMPARE(facts.playButton.height(), m_reference.playButton.height());
    }

    // A window resized while a card has the focus keeps it focused and in view.
    void resizeKeepsTheFocusedCard()
    {
        QVERIFY(resizeTo(QSize(1920, 1080)));
        QTRY_VERIFY(item("homeRow_0_card_0"));
        QQuickItem *home = top();
        homeAtTheStart();
        // A card of the first row, then four along it.
        QTRY_VERIFY(item("homeRow_0_card_1"));
        item("homeRow_0_card_1")->forceActiveFocus();
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Right);
        QQuickItem *card = m_window->activeFocusItem();
        QCOMPARE(card->objectName(), QString("homeRow_0_card_5"));

        for (const QSize size : {QSize(1280, 720), QSize(960, 720), QSize(2560, 1080), QSize(1366, 768)}) {
            m_window->resize(size);
            QTRY_COMPARE(m_window->size(), size);
            QCOMPARE(top(), home);
            QCOMPARE(m_window->activeFocusItem(), card);
            const QRectF window(QPointF(0, 0), QSizeF(size));
            QTRY_VERIFY2(
                window.adjusted(-1, -1, 1, 1).contains(onWindow(card)),
                qPrintable(QString("%1x%2: %3").arg(size.width()).arg(size.height()).arg(rectText(onWindow(card)))));
        }
    }
};

QTEST_MAIN(TestScreenScale)
#include "tst_screen_scale.moc"
