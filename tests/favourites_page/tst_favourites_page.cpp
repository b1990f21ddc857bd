// The favourites screen on the navigation stack: the empty list, OK on a card,
// and the reload when the detail screen above it closes.
#include "catalogue_fixture.h"
#include "favourites_page_state.h"
#include "item_search.h"
#include "navigation_window.h"
#include "common/api.h"
#include "common/favourites.h"
#include "platform/preferences.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

class TestFavouritesPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CatalogueFixture> m_catalogue;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *navigation() const { return m_window->findChild<QQuickItem *>("navigation"); }
    int depth() const { return navigation()->property("depth").toInt(); }
    QQuickItem *top() const { return navigation()->property("currentItem").value<QQuickItem *>(); }

    QQuickItem *openFavourites()
    {
        QMetaObject::invokeMethod(navigation(), "openFavourites");
        return top();
    }

    static QQuickItem *card(QQuickItem *page, const QString &name)
    {
        for (QQuickItem *tile : itemsNamed(page, "favouriteTile")) {
            if (tile->property("name") == name)
                return tile;
        }
        return nullptr;
    }

    static void add(const QString &id)
    {
        static qint64 time = 1700000000000;
        QVERIFY(Favourites::add({{"vod_id", id}, {"vod_name", id}, {"vod_remarks", "HD"}}, id, ++time));
    }

private slots:
    void initTestCase()
    {
        // The detail screen opened from a card reads its title from a local catalogue.
        m_catalogue = std::make_unique<CatalogueFixture>();
        m_catalogue->server->setOverride("detail", 200, R"({"list":[{"vod_id":1,"vod_name":"影片"}]})");
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = openNavigationWindow(*m_engine, m_dir, 1600, 900);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void init()
    {
        Preferences::instance().setFilePath(m_dir.filePath(QString("prefs-%1.ini").arg(QTest::currentTestFunction())));
    }

    void cleanup()
    {
        while (depth() > 1)
            QMetaObject::invokeMethod(navigation(), "close");
    }

    void emptyList()
    {
        QQuickItem *page = openFavourites();
        QCOMPARE(page->objectName(), QString("favouritesPage"));
        QQuickItem *empty = findItem(page, "emptyText");
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->property("text").toString(), QString("还没有收藏的影片"));
        QVERIFY(itemsNamed(page, "favouriteTile").isEmpty());
    }

    // Newest first; OK on a card opens its title. When the detail screen closes
    // the list is read again: a title added meanwhile comes first, one taken out
    // goes, and the focused card stays focused, moved, not rebuilt.
    void okOpensTheTitleAndTheFocusLivesThroughReloads()
    {
        add("a");
        add("b");
        add("c");
        QQuickItem *page = openFavourites();
        QVERIFY(!findItem(page, "emptyText")->isVisible());
        auto *state = page->property("favouritesState").value<FavouritesPageState *>();
        QTRY_COMPARE(itemsNamed(page, "favouriteTile").size(), 3);
        QCOMPARE(state->countText(), QString("共 3 部影片"));
        QVERIFY(card(page, "c")->mapToScene({0, 0}).x() < card(page, "b")->mapToScene({0, 0}).x());
        QVERIFY(card(page, "b")->mapToScene({0, 0}).x() < card(page, "a")->mapToScene({0, 0}).x());

        QQuickItem *b = card(page, "b");
        const QPointF secondPlace = b->mapToScene({0, 0});
        const QPointF firstPlace = card(page, "c")->mapToScene({0, 0});
        b->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(depth(), 3);
        QCOMPARE(top()->objectName(), QString("detailPage"));
        QCOMPARE(top()->property("titleId").toString(), QString("b"));

        add("d");
        QVERIFY(Favourites::remove("c"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QCOMPARE(top(), page);
        QCOMPARE(state->count(), 3);
        QTRY_COMPARE(m_window->activeFocusItem(), b);
        QCOMPARE(card(page, "c"), nullptr);
        QTRY_COMPARE(card(page, "d")->mapToScene({0, 0}), firstPlace);
        QCOMPARE(b->mapToScene({0, 0}), secondPlace);
    }

    // Taken out with the detail screen's button, one after another: back on this
    // screen the card is gone and the focus is on a tile still shown, the back
    // button once the list is empty.
    void takenOutOnTheDetailScreen()
    {
        add("a");
        add("b");
        QQuickItem *page = openFavourites();
        QTRY_COMPARE(itemsNamed(page, "favouriteTile").size(), 2);
        card(page, "b")->forceActiveFocus();
        for (int left = 1; left >= 0; --left) {
            QTest::keyClick(m_window, Qt::Key_Return);
            QCOMPARE(depth(), 3);
            QTRY_VERIFY(findItem(top(), "favouriteButton"));
            findItem(top(), "favouriteButton")->forceActiveFocus();
            QTest::keyClick(m_window, Qt::Key_Return);
            QTest::keyClick(m_window, Qt::Key_Escape);
            QCOMPARE(top(), page);
            QCOMPARE(Favourites::read().size(), left);
            QTRY_COMPARE(itemsNamed(page, "favouriteTile").size(), left);
            QTRY_VERIFY(m_window->activeFocusItem());
            QQuickItem *focused = m_window->activeFocusItem();
            QCOMPARE(focused->objectName(), QString(left ? "favouriteTile" : "backButton"));
            QVERIFY(focused->isVisible());
        }
        QVERIFY(findItem(page, "emptyText")->isVisible());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestFavouritesPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_favourites_page.moc"
