// The home screen's views in the real app window (offscreen), against the
// local catalogue: what shows in which state, and how the arrow keys move
// through the sidebar, the rows, the grid, the filter bar and the pages.
#include "catalogue_fixture.h"
#include "home_layout.h"
#include "home_page_state.h"
#include "item_search.h"
#include "log_capture.h"
#include "pressure_probe.h"
#include "spatial_navigator.h"
#include "video_page_state.h"
#include "video_player.h"
#include "app/qml_modules.h"
#include "common/watch_history.h"
#include "platform/preferences.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace {

// Whether `item` lies wholly inside `view`'s visible part.
bool inView(QQuickItem *item, QQuickItem *view)
{
    const QRectF r = view->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
    return r.top() >= -0.5 && r.bottom() <= view->height() + 0.5 && r.left() >= -0.5
           && r.right() <= view->width() + 0.5;
}

// JSON written with single quotes, for readable bodies.
QByteArray json(QByteArray text)
{
    return text.replace('\'', '"');
}

} // namespace

class TestHomePageView : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QTemporaryDir m_dir;

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first()); }
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }
    QQuickItem *home() const { return item("homePage"); }
    HomePageState *state() const { return home()->property("state").value<HomePageState *>(); }
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    QString text(const QString &name) const { return item(name)->property("text").toString(); }

    // The name of the focused element: the focused item's, or its nearest named ancestor's.
    QString focused() const
    {
        for (QQuickItem *i = window()->activeFocusItem(); i; i = i->parentItem()) {
            if (!i->objectName().isEmpty())
                return i->objectName();
        }
        return {};
    }
    bool focusedTile() const
    {
        QQuickItem *i = window()->activeFocusItem();
        return i && i->property("tvFocusable").toBool();
    }

    void press(Qt::Key key) { QTest::keyClick(window(), key); }

    // Loaded, and the views have built their first delegates (at the next
    // polish after the data arrived).
    bool waitReady() const
    {
        return QTest::qWaitFor([this] { return !state()->isLoading() && built(); }, 10000)
               && QQuickTest::qWaitForPolish(window());
    }
    bool built() const
    {
        if (state()->hasError() || state()->selectedSectionId() < 0)
            return true;
        QList<QQuickItem *> cards;
        if (state()->selectedSectionId() == 0) {
            findItems(home(), "homeRow_", cards);
            return state()->rows().isEmpty() || !cards.isEmpty();
        }
        findItems(home(), "gridCard_", cards);
        return state()->videoRecords().isEmpty() || !cards.isEmpty();
    }
    int sectionIndex(const QString &name) const
    {
        const QJsonArray sections = state()->sectionRecords();
        for (int i = 0; i < sections.size(); ++i) {
            if (sections.at(i).toObject().value("type_name").toString() == name)
                return i;
        }
        return -1;
    }
    // Selects a section through the sidebar: focus on its entry, then OK.
    bool openSection(const QString &name)
    {
        QQuickItem *entry = item("section_" + name);
        if (!entry)
            return false;
        const QList<QQuickItem *> tiles = entry->childItems();
        tiles.first()->forceActiveFocus();
        press(Qt::Key_Return);
        return waitReady();
    }
    // A successful initial load, and the update check's request it starts.
    bool reload()
    {
        const int configRequests = m_catalogue->server->requestCount("config");
        state()->initData();
        return waitReady() && !state()->hasError()
               && QTest::qWaitFor([&] { return m_catalogue->server->requestCount("config") == configRequests + 2; });
    }

private slots:
    void initTestCase()
    {
        m_catalogue = std::make_unique<CatalogueFixture>();
        // No update dialog over the screen under test (one test asks for it).
        m_catalogue->server->setOfferedAppVersion(QStringLiteral(SOLVANTO_VERSION));
        // An empty store (no watch history) of its own; players opened from
        // the home screen need no picture.
        Preferences::instance().setFilePath(m_dir.filePath("prefs.ini"));
        VideoPlayer::setHeadlessByDefault(true);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath("qrc:/");
        m_engine->load(QUrl("qrc:/Solvanto/MyApp.qml"));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QVERIFY(home());
        // At the start: the home entry alone, the connecting view, no tile focused.
        QCOMPARE(state()->sectionRecords().size(), 1);
        QVERIFY(shown("connectingView"));
        QVERIFY(!shown("homeContent"));
        QVERIFY(waitReady());
        QVERIFY(!state()->hasError());
    }

    void cleanup()
    {
        m_catalogue->server->clearFaults();
        m_catalogue->followServer();
        if (state()->selectedIndex() != 0)
            QVERIFY(openSection("首页"));
    }

    void nothingFocusedWhenShown()
    {
        QVERIFY(!focusedTile());
        QVERIFY(!shown("connectingView"));
        QVERIFY(shown("homeContent"));
    }

    void sidebarListsSectionsAndMarksTheSelected()
    {
        QStringList names;
        for (const QJsonValue &section : state()->sectionRecords())
            names << section.toObject().value("type_name").toString();
        QCOMPARE(names,
                 QStringList({"首页", "电影", "电视剧", "综艺", "动漫", "纪录片", "搜索", "历史", "收藏", "关于"}));
        for (const QString &name : names)
            QCOMPARE(item("section_" + name)->property("selected").toBool(), name == "首页");

        QVERIFY(openSection("电视剧"));
        QCOMPARE(item("section_电视剧")->property("selected").toBool(), true);
        QCOMPARE(item("section_首页")->property("selected").toBool(), false);
        // The focus stays on the entry; the mark and the focus are independent.
        press(Qt::Key_Down);
        QCOMPARE(focused(), QString("section_综艺"));
        QCOMPARE(item("section_电视剧")->property("selected").toBool(), true);
    }

    void heroAndRowsShowTheHomeState()
    {
        const QJsonObject hero = state()->heroRecord();
        QVERIFY(!hero.isEmpty());
        QCOMPARE(text("heroTitle"), hero.value("vod_name").toString());
        QCOMPARE(text("heroScore"), hero.value("vod_score").toVariant().toString());
        // 70 % of the screen, in the interface's logical pixels.
        QCOMPARE(item("heroInfo")->height(), qRound(home()->height() * 0.7));
        QVERIFY(shown("heroBackground"));
        QVERIFY(!shown("pageSpinner"));
        QVERIFY(!shown("cornerSpinner"));

        const auto &rows = state()->rows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.first().first, QString("正在热播"));
        // The first row is near the top; its first card shows its title.
        QVERIFY(item("homeRow_0"));
        QQuickItem *card = item("homeRow_0_card_0");
        QVERIFY(card);
        QCOMPARE(card->width(), 280.0);
        QCOMPARE(card->height(), 220.0);
        QCOMPARE(findItem(card, "cardName")->property("text").toString(),
                 rows.first().second.first().toObject().value("vod_name").toString());
    }

    // Into the content from the sidebar, along a row, and back.
    void arrowsMoveBetweenSidebarAndRows()
    {
        // The section as it opens: scrolled to the top, rows built.
        QQuickItem *scroll = item("homeScroll");
        scroll->setProperty("contentY", scroll->property("originY"));
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        // No tile focused: the first arrow goes to the top-left tile.
        home()->forceActiveFocus();
        press(Qt::Key_Down);
        QCOMPARE(focused(), QString("section_首页"));
        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("heroPlayButton"));
        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("heroDetailButton"));
        press(Qt::Key_Down);
        QVERIFY2(focused().startsWith("homeRow_0_card_"), qPrintable(focused()));
        for (int i = 0; i < 3 && focused() != "homeRow_0_card_0"; ++i)
            press(Qt::Key_Left);
        QCOMPARE(focused(), QString("homeRow_0_card_0"));
        press(Qt::Key_Down);
        QCOMPARE(focused(), QString("homeRow_1_card_0"));
        QVERIFY(inView(item("homeRow_1_card_0"), item("homeScroll")));
        press(Qt::Key_Left);
        QVERIFY2(focused().startsWith("section_"), qPrintable(focused()));
    }

    // A home section opened anew builds its first screen only; once the focus
    // comes into it, the row below and the cards past the right edge are built
    // too, and the arrows reach them.
    void freshHomeBuildsAheadForTheFocus()
    {
        QVERIFY(openSection("电影"));
        QVERIFY(openSection("首页"));
        QCOMPARE(focused(), QString("section_首页"));
        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("heroPlayButton"));
        QVERIFY(item("homeScroll")->property("buildAhead").toBool());
        press(Qt::Key_Down);
        QVERIFY2(focused().startsWith("homeRow_0_card_"), qPrintable(focused()));
        press(Qt::Key_Down);
        QVERIFY2(focused().startsWith("homeRow_1_card_"), qPrintable(focused()));
        QVERIFY(inView(item(focused()), item("homeScroll")));
        // Along the row to its last card, past the window's edge.
        const QString last = QString("homeRow_1_card_%1").arg(state()->rows().at(1).second.size() - 1);
        for (int i = 0; i < 12 && focused() != last; ++i)
            press(Qt::Key_Right);
        QCOMPARE(focused(), last);
        QVERIFY(inView(item(last), item("homeRow_1_list")));
    }

    // Right along a row past the window's edge scrolls the row sideways.
    void rowScrollsWithTheFocus()
    {
        item("homeRow_0_card_0")->forceActiveFocus();
        QQuickItem *list = item("homeRow_0_list");
        const int cards = state()->rows().first().second.size();
        for (int i = 1; i < cards; ++i) {
            press(Qt::Key_Right);
            QCOMPARE(focused(), QString("homeRow_0_card_%1").arg(i));
            QVERIFY(inView(item(focused()), list));
        }
        QVERIFY(list->property("contentX").toReal() > 0);
    }

    // Moving the focus rebuilds nothing: the same cards before and after.
    void focusMoveKeepsTheCards()
    {
        // Settled with the row at its start and the first two cards in view.
        QQuickItem *list = item("homeRow_0_list");
        list->setProperty("contentX", -20);
        QMetaObject::invokeMethod(list, "forceLayout");
        item("homeRow_0_card_1")->forceActiveFocus();
        SpatialNavigator::scrollIntoView(item("homeRow_0_card_1"));
        QVERIFY(inView(item("homeRow_0_card_0"), item("homeScroll")));
        QVERIFY(inView(item("homeRow_0_card_1"), item("homeScroll")));
        // Rows brought into reach by the scroll are built over a few frames.
        QList<QQuickItem *> before;
        for (QList<QQuickItem *> previous = {nullptr}; before != previous;) {
            previous = before;
            before.clear();
            QVERIFY(QQuickTest::qWaitForPolish(window()));
            QTest::qWait(50);
            findItems(home(), "homeRow_", before);
        }
        QList<QPointer<QQuickItem>> guarded(before.begin(), before.end());

        press(Qt::Key_Left);
        QCOMPARE(focused(), QString("homeRow_0_card_0"));
        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("homeRow_0_card_1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QList<QQuickItem *> after;
        findItems(home(), "homeRow_", after);
        QCOMPARE(after, before);
        for (const QPointer<QQuickItem> &card : guarded)
            QVERIFY(card);
    }

    // Down the grid of a category, across rows that did not exist yet, into
    // the pagination row.
    void downTheGridIntoThePages()
    {
        QVERIFY(openSection("电影"));
        QQuickItem *grid = item("categoryGrid");
        QVERIFY(grid);
        const int columns = grid->property("columns").toInt();
        const int titles = state()->videoRecords().size();
        QCOMPARE(titles, 25);
        const int lastRowStart = (titles - 1) / columns * columns;
        QVERIFY2(!item(QString("gridCard_%1").arg(lastRowStart)), "the last row is built only when in reach");

        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("gridCard_0"));
        for (int index = columns; index < titles; index += columns) {
            press(Qt::Key_Down);
            QCOMPARE(focused(), QString("gridCard_%1").arg(index));
            QVERIFY(inView(item(focused()), grid));
        }
        QVERIFY(grid->property("contentY").toReal() > grid->property("originY").toReal());
        press(Qt::Key_Down);
        QCOMPARE(focused(), QString("previousPageButton"));
        QVERIFY(inView(item("previousPageButton"), grid));
    }

    // Into the sidebar from the content, the focus lands on the selected
    // section's entry, wherever the way in starts.
    void leftLandsOnTheSelectedEntry_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("from");
        // clang-format off
        QTest::newRow("first filter chip") << "纪录片" << "filterItem_order_全部";
        QTest::newRow("first card") << "综艺" << "gridCard_0";
        QTest::newRow("hero button") << "首页" << "heroPlayButton";
        // clang-format on
    }

    void leftLandsOnTheSelectedEntry()
    {
        QFETCH(QString, section);
        QFETCH(QString, from);
        QVERIFY(openSection(section));
        QTRY_VERIFY(item(from));
        QQuickItem *start = item(from);
        if (!start->property("tvFocusable").toBool())
            start = start->childItems().first();
        start->forceActiveFocus();
        SpatialNavigator::scrollIntoView(start);
        press(Qt::Key_Left);
        QCOMPARE(focused(), "section_" + section);
        // Inside the sidebar the arrows go on from there as usual.
        press(Qt::Key_Down);
        QVERIFY2(focused().startsWith("section_") && focused() != "section_" + section, qPrintable(focused()));
    }

    // Left from anywhere in the grid's column leads back to the sidebar.
    void leftFromTheCategoryReachesTheSidebar()
    {
        QVERIFY(openSection("电影"));
        item("gridCard_0")->forceActiveFocus();
        press(Qt::Key_Left);
        QVERIFY2(focused().startsWith("section_"), qPrintable(focused()));

        item("previousPageButton")->forceActiveFocus();
        SpatialNavigator::scrollIntoView(item("previousPageButton"));
        press(Qt::Key_Left);
        QVERIFY2(focused().startsWith("gridCard_") || focused().startsWith("section_"), qPrintable(focused()));
        press(Qt::Key_Left);
        QVERIFY2(focused().startsWith("section_"), qPrintable(focused()));
    }

    void pagination_data()
    {
        QTest::addColumn<QByteArray>("pageCount");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");

        QTest::newRow("one page") << QByteArray("1") << "第 1 / 1 页" << false << false;
        // Counts no page can have read as one.
        QTest::newRow("no pages") << QByteArray("0") << "第 1 / 1 页" << false << false;
        QTest::newRow("beyond an int") << QByteArray("99999999999") << "第 1 / 1 页" << false << false;
        QTest::newRow("seven pages, as text") << QByteArray("'7'") << "第 1 / 7 页" << false << true;
    }

    void pagination()
    {
        QFETCH(QByteArray, pageCount);
        QFETCH(QString, label);
        QFETCH(bool, previous);
        QFETCH(bool, next);

        QVERIFY(openSection("电影"));
        m_catalogue->server->setOverride(
            "videolist", 200,
            json("{'code':1,'page':1,'pagecount':" + pageCount + ",'list':[{'vod_id':1,'vod_name':'A'}]}"));
        state()->applyFilter("order", "time");
        QVERIFY(waitReady());
        QCOMPARE(text("pageIndicator"), label);
        QCOMPARE(item("previousPageButton")->property("active").toBool(), previous);
        QCOMPARE(item("nextPageButton")->property("active").toBool(), next);

        // A disabled button takes the focus; pressing it fetches nothing.
        m_catalogue->server->clearRequestLog();
        item("previousPageButton")->forceActiveFocus();
        press(Qt::Key_Return);
        QCOMPARE(focused(), QString("previousPageButton"));
        QCOMPARE(state()->isLoading(), false);
        QCOMPARE(state()->currentPage(), 1);
    }

    // A section or page without titles says so in place of the grid, and the
    // pages read "第 1 / 1 页"; a page with titles has no such notice.
    void emptyPage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("empty");
        // clang-format off
        QTest::newRow("no titles, no pages") << json("{'code':1,'pagecount':0,'list':[]}") << true;
        QTest::newRow("no titles, no count") << json("{'code':1,'list':[]}") << true;
        QTest::newRow("no list") << json("{'code':1,'pagecount':0}") << true;
        QTest::newRow("null list") << json("{'code':1,'pagecount':0,'list':null}") << true;
        QTest::newRow("one title") << json("{'code':1,'pagecount':1,'list':[{'vod_id':1,'vod_name':'A'}]}") << false;
        // clang-format on
    }

    void emptyPage()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, empty);
        QVERIFY(openSection("电影"));
        QVERIFY(state()->pageCount() > 1);
        m_catalogue->server->setOverride("videolist", 200, body);
        state()->applyFilter("year", "1980");
        QVERIFY(waitReady());
        QVERIFY(!shown("errorView"));
        QCOMPARE(shown("emptyNotice"), empty);
        QCOMPARE(text("emptyNotice"), QString("这里还没有内容"));
        QCOMPARE(shown("gridCard_0"), !empty);
        QCOMPARE(text("pageIndicator"), QString("第 1 / 1 页"));
        // The notice stands between the filters and the pages, centred.
        QQuickItem *notice = item("emptyNotice");
        QQuickItem *grid = item("categoryGrid");
        if (empty)
            QVERIFY(qAbs(grid->mapFromItem(notice, QPointF(notice->width() / 2, 0)).x() - grid->width() / 2) < 1);
        m_catalogue->server->clearFaults();
        state()->applyFilter("year", "");
        QVERIFY(waitReady());
    }

    // While the categories load, the focus sits on "首页"; the entries that
    // arrive around it leave it there, and the arrows go on from it.
    void sidebarFocusSurvivesTheCategories()
    {
        m_catalogue->server->setDelay("list", 400);
        state()->initData();
        QCOMPARE(state()->sectionRecords().size(), 1);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QQuickItem *homeTile = item("section_首页")->childItems().first();
        homeTile->forceActiveFocus();

        QVERIFY(waitReady());
        QCOMPARE(state()->sectionRecords().size(), 10);
        QCOMPARE(item("section_首页")->childItems().first(), homeTile);
        QCOMPARE(window()->activeFocusItem(), homeTile);
        press(Qt::Key_Down);
        QCOMPARE(focused(), QString("section_电影"));
    }

    // "上一页" back to page 1: the page is replaced in place, and the focus
    // stays on a tile that is on screen; Up goes on to the last row shown.
    void previousPageLeavesTheFocusVisible()
    {
        QVERIFY(openSection("电影"));
        QQuickItem *grid = item("categoryGrid");
        state()->nextPage();
        QVERIFY(waitReady());
        QQuickItem *previous = item("previousPageButton");
        previous->forceActiveFocus();
        SpatialNavigator::scrollIntoView(previous);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QList<QQuickItem *> found;
        findItems(grid, "gridCard_", found);
        QMap<QString, QPointer<QQuickItem>> cardsBefore;
        for (QQuickItem *card : std::as_const(found))
            cardsBefore.insert(card->objectName(), card);

        press(Qt::Key_Return);
        QCOMPARE(state()->currentPage(), 1);
        QVERIFY(waitReady());
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QQuickItem *focusedItem = window()->activeFocusItem();
        QVERIFY(focusedItem && focusedItem->property("tvFocusable").toBool());
        QVERIFY(focusedItem->isVisible());
        QVERIFY2(inView(focusedItem, grid), qPrintable(focused()));
        // The cards were updated, not rebuilt.
        QList<QQuickItem *> cardsAfter;
        findItems(grid, "gridCard_", cardsAfter);
        int kept = 0;
        for (QQuickItem *card : std::as_const(cardsAfter)) {
            const QPointer<QQuickItem> before = cardsBefore.value(card->objectName());
            if (before) {
                QCOMPARE(card, before.data());
                ++kept;
            }
        }
        QVERIFY(kept > 0);

        press(Qt::Key_Up);
        QVERIFY2(focused().startsWith("gridCard_"), qPrintable(focused()));
        QVERIFY(inView(window()->activeFocusItem(), grid));
    }

    // Down from a filter chip with nothing right under it: the nearest chip of
    // the next row, not the grid below.
    void downFromAChipReachesTheNextRow()
    {
        QVERIFY(openSection("电影"));
        QQuickItem *chip = item("filterItem_area_大陆")->childItems().first();
        QQuickItem *shortRowEnd = item("filterItem_order_按热度");
        // A chip right of the short row's end, yet near it.
        QQuickItem *from = nullptr;
        for (const QString &name : QStringList{"香港", "台湾", "美国", "韩国"}) {
            QQuickItem *candidate = item("filterItem_area_" + name);
            if (candidate->mapToScene(QPointF(0, 0)).x()
                > shortRowEnd->mapToScene(QPointF(shortRowEnd->width(), 0)).x()) {
                from = candidate;
                break;
            }
        }
        QVERIFY(chip && from);
        from->childItems().first()->forceActiveFocus();
        press(Qt::Key_Down);
        QCOMPARE(focused(), QString("filterItem_order_按热度"));
    }

    // A failed page shows the error view in place of the section; retry loads
    // that section again, and its titles show.
    void failedPageShowsTheErrorView()
    {
        QVERIFY(openSection("电影"));
        m_catalogue->server->setOverride("videolist", 200, "<html>not json</html>");
        state()->applyFilter("year", "2023");
        QVERIFY(waitReady());
        QVERIFY(state()->contentFailed());
        QVERIFY(shown("errorView"));
        QVERIFY(!shown("pageIndicator"));

        m_catalogue->server->clearFaults();
        const int configRequests = m_catalogue->server->requestCount("config");
        item("retryButton")->forceActiveFocus();
        press(Qt::Key_Return);
        QVERIFY(waitReady());
        QVERIFY(!state()->contentFailed());
        QVERIFY(!shown("errorView"));
        QVERIFY(shown("gridCard_0"));
        QCOMPARE(state()->selectedYear(), QString("2023"));
        // Only the section was loaded again, not the site.
        QCOMPARE(m_catalogue->server->requestCount("config"), configRequests);
        state()->applyFilter("year", "");
        QVERIFY(waitReady());
    }

    // A later page that fails keeps the section and its pages on screen with a
    // line saying why: "上一页" is reachable and leads back, a retry loads the
    // page; afterwards the focus is on a visible tile that does something. A
    // first page that fails shows the error view, whose retry does the same.
    void failedPageStaysEscapable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("escape");
        QTest::newRow("page 3, 上一页") << 3 << "previous";
        QTest::newRow("page 3, retry") << 3 << "retry";
        QTest::newRow("page 3, the section again") << 3 << "section";
        QTest::newRow("page 1, retry") << 1 << "retry";
    }

    void failedPageStaysEscapable()
    {
        QFETCH(int, page);
        QFETCH(QString, escape);
        QVERIFY(openSection("电影"));
        const int pages = state()->pageCount();
        QVERIFY(pages >= 3);
        for (int i = 2; i < page; ++i) {
            state()->nextPage();
            QVERIFY(waitReady());
        }
        QQuickItem *next = item(page > 1 ? "nextPageButton" : "filterItem_year_全部");
        next->forceActiveFocus();
        SpatialNavigator::scrollIntoView(next);
        m_catalogue->server->setOverride("videolist", 503, "{}");
        if (page > 1)
            press(Qt::Key_Return);
        else
            state()->applyFilter("year", "2023");
        QVERIFY(waitReady());
        QVERIFY(state()->contentFailed());
        QCOMPARE(state()->currentPage(), page);
        const QString retry = page > 1 ? "pageRetryButton" : "retryButton";
        if (page > 1) {
            QVERIFY(!shown("errorView"));
            QVERIFY(shown("pageError"));
            QCOMPARE(text("pageErrorReason"), QString("服务器出错（HTTP 503），请稍后重试"));
            QCOMPARE(text("pageIndicator"), QString("第 %1 / %2 页").arg(page).arg(pages));
            QCOMPARE(state()->videoModel()->count(), 25); // the page before stays
            QCOMPARE(focused(), QString("nextPageButton"));
            press(Qt::Key_Left);
            QCOMPARE(focused(), QString("previousPageButton"));
            QVERIFY(item("previousPageButton")->property("active").toBool());
        } else {
            QVERIFY(shown("errorView"));
            QCOMPARE(focused(), retry);
        }

        m_catalogue->server->clearFaults();
        if (escape == "previous") {
            press(Qt::Key_Return);
            QVERIFY(waitReady());
            QCOMPARE(state()->currentPage(), page - 1);
        } else if (escape == "section") {
            QVERIFY(openSection("电影"));
            QCOMPARE(state()->currentPage(), 1);
        } else {
            item(retry)->forceActiveFocus();
            press(Qt::Key_Return);
            QVERIFY(waitReady());
            QCOMPARE(state()->currentPage(), page);
        }
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QVERIFY(!state()->contentFailed());
        QVERIFY(!shown("errorView") && !shown("pageError"));
        QVERIFY(state()->videoModel()->count() > 0);
        QQuickItem *focusedItem = window()->activeFocusItem();
        QVERIFY(focusedItem && focusedItem->property("tvFocusable").toBool() && focusedItem->isVisible());
        QVERIFY2(focusedItem->property("active").isNull() || focusedItem->property("active").toBool(),
                 qPrintable(focused()));
        if (!focused().startsWith("section_"))
            QVERIFY2(inView(focusedItem, item("categoryGrid")), qPrintable(focused()));
        state()->applyFilter("year", "");
        QVERIFY(waitReady());
    }

    // "下一页" keeps the focus and the scroll position, and shows the new page.
    void nextPageKeepsTheFocus()
    {
        QVERIFY(openSection("电影"));
        QQuickItem *next = item("nextPageButton");
        QQuickItem *grid = item("categoryGrid");
        const int pages = state()->pageCount();
        QVERIFY(pages > 2);
        next->forceActiveFocus();
        SpatialNavigator::scrollIntoView(next);
        const qreal scrolled = grid->property("contentY").toReal();
        const QString firstBefore = state()->videoRecords().first().toObject().value("vod_name").toString();

        press(Qt::Key_Return);
        QCOMPARE(state()->currentPage(), 2);
        QVERIFY(shown("cornerSpinner"));
        QVERIFY(!shown("pageSpinner"));
        QVERIFY(waitReady());
        QCOMPARE(item("nextPageButton"), next);
        QCOMPARE(focused(), QString("nextPageButton"));
        QCOMPARE(text("pageIndicator"), QString("第 2 / %1 页").arg(pages));
        QCOMPARE(item("previousPageButton")->property("active").toBool(), true);
        QCOMPARE(grid->property("contentY").toReal(), scrolled);
        // The cards in reach show the second page's titles.
        QList<QQuickItem *> cards;
        findItems(grid, "gridCard_", cards);
        QVERIFY(!cards.isEmpty());
        for (QQuickItem *card : cards) {
            const int index = card->objectName().mid(int(strlen("gridCard_"))).toInt();
            QCOMPARE(findItem(card, "cardName")->property("text").toString(),
                     state()->videoRecords().at(index).toObject().value("vod_name").toString());
        }
        QVERIFY(state()->videoRecords().first().toObject().value("vod_name").toString() != firstBefore);
    }

    // Switching categories shows the page spinner over the previous hero.
    void categorySwitchShowsThePageSpinner()
    {
        QVERIFY(openSection("电影"));
        state()->selectSection(sectionIndex("综艺"));
        QVERIFY(shown("pageSpinner"));
        QVERIFY(shown("heroBackground"));
        QVERIFY(!shown("cornerSpinner"));
        QVERIFY(waitReady());
        QVERIFY(!shown("pageSpinner"));
    }

    void filterRows_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("with sub-categories")
            << "A" << QStringList({"filterRow_subType", "filterRow_year", "filterRow_area", "filterRow_order"});
        QTest::newRow("without") << "B" << QStringList({"filterRow_year", "filterRow_area", "filterRow_order"});
    }

    void filterRows()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, rows);

        m_catalogue->server->setOverride(
            "list", 200,
            json("{'code':1,'list':[],'class':[{'type_id':1,'type_name':'A','type_pid':0},"
                 "{'type_id':2,'type_name':'B','type_pid':0},{'type_id':6,'type_name':'A1','type_pid':1}]}"));
        QVERIFY(reload());
        QVERIFY(openSection(section));
        QList<QQuickItem *> shownRows;
        findItems(item("filterBar"), "filterRow_", shownRows);
        QStringList names;
        for (QQuickItem *row : shownRows)
            names << row->objectName();
        QCOMPARE(names, rows);

        m_catalogue->server->clearFaults();
        QVERIFY(reload());
    }

    // Into the filter bar with the arrows; a choice keeps the focus on it.
    void filterChoiceKeepsTheFocus()
    {
        QVERIFY(openSection("电影"));
        item("gridCard_0")->forceActiveFocus();
        press(Qt::Key_Up);
        QVERIFY2(focused().startsWith("filterItem_order_"), qPrintable(focused()));
        item("filterItem_order_全部")->childItems().first()->forceActiveFocus();
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("filterItem_order_按热度"));
        QQuickItem *chosen = item("filterItem_order_按热度");
        QCOMPARE(chosen->property("selected").toBool(), false);

        press(Qt::Key_Return);
        QCOMPARE(state()->selectedOrder(), QString("hits"));
        QVERIFY(waitReady());
        QCOMPARE(item("filterItem_order_按热度"), chosen);
        QCOMPARE(focused(), QString("filterItem_order_按热度"));
        QCOMPARE(chosen->property("selected").toBool(), true);
        QCOMPARE(item("filterItem_order_按时间")->property("selected").toBool(), false);

        press(Qt::Key_Up);
        QVERIFY2(focused().startsWith("filterItem_area_"), qPrintable(focused()));
        state()->applyFilter("order", "time");
        QVERIFY(waitReady());
    }

    void aboutPage_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("site");

        // clang-format off
        QTest::newRow("no site")
                << json("{'code':1,'data':{'app_name':'Solvanto','app_version':'1.0.0','app_site_url':''}}")
                << "Solvanto" << "版本号：v1.0.0" << "";
        QTest::newRow("with a site")
                << json("{'code':1,'data':{'app_name':'<b>站</b>','app_version':2.5,'app_site_url':'https://tv.example'}}")
                << "<b>站</b>" << "版本号：v2.5" << "https://tv.example";
        // clang-format on
    }

    void aboutPage()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QString, site);

        m_catalogue->server->setOverride("config", 200, config);
        QVERIFY(reload());
        m_catalogue->server->clearRequestLog();
        QVERIFY(openSection("关于"));
        QVERIFY(shown("aboutPage"));
        QVERIFY(!shown("homeContent"));
        QCOMPARE(m_catalogue->server->requestLog().filter("/api.php"), QStringList());
        QCOMPARE(text("aboutName"), name);
        QCOMPARE(text("aboutVersion"), version);
        QCOMPARE(shown("aboutSiteBox"), !site.isEmpty());
        QCOMPARE(text("aboutSite"), site);
        QVERIFY(!focusedTile() || focused().startsWith("section_"));

        m_catalogue->server->clearFaults();
        QVERIFY(openSection("首页"));
        QVERIFY(reload());
    }

    // A refused connection shows the error view beside the sidebar; retry
    // brings back the connecting view and then the content.
    void errorViewAndRetry()
    {
        // As at a start against a dead server: nothing loaded yet.
        QVERIFY(openSection("电影"));
        m_catalogue->server->setMode(CatalogueServer::Mode::Refuse);
        QVERIFY(openSection("首页"));
        QVERIFY(state()->rows().isEmpty() && state()->videoRecords().isEmpty());
        state()->initData();
        QVERIFY(waitReady());
        QVERIFY(state()->hasError());
        QVERIFY(shown("errorView"));
        QVERIFY(!shown("homeContent"));
        QVERIFY(shown("sidebar"));
        QCOMPARE(state()->sectionRecords().size(), 1);

        m_catalogue->server->clearFaults();
        item("section_首页")->childItems().first()->forceActiveFocus();
        press(Qt::Key_Right);
        QCOMPARE(focused(), QString("retryButton"));
        press(Qt::Key_Return);
        QVERIFY(shown("connectingView"));
        QVERIFY(!shown("errorView"));
        QVERIFY(waitReady());
        QVERIFY(!state()->hasError());
        QVERIFY(shown("homeContent"));
        QCOMPARE(state()->sectionRecords().size(), 10);
    }

    // The error view says what happened, by its cause, and its retry button
    // has the focus as it appears: OK tries again at once.
    void errorTextByCause_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("reason");

        const QString timeout = "连接 API 服务器超时，请检查您的网络设置";
        const QString unreadable = "服务器返回的内容无法识别";
        // clang-format off
        QTest::newRow("no answer in time") << "silent" << "start" << timeout;
        QTest::newRow("connect never completes") << "stall" << "start" << timeout;
        QTest::newRow("refused") << "refuse" << "start" << "无法连接到服务器，请检查地址和网络";
        QTest::newRow("HTTP 500") << "500" << "start" << "服务器出错（HTTP 500），请稍后重试";
        QTest::newRow("the text closed") << "closed" << "start" << unreadable;
        QTest::newRow("not JSON") << "html" << "start" << unreadable;
        QTest::newRow("category page, HTTP 502") << "502" << "page" << "服务器出错（HTTP 502），请稍后重试";
        // clang-format on
    }

    void errorTextByCause()
    {
        QFETCH(QString, fault);
        QFETCH(QString, failing);
        QFETCH(QString, reason);
        CatalogueServer *server = m_catalogue->server.get();
        const QString action = failing == "start" ? "list" : "videolist";
        if (failing == "page")
            QVERIFY(openSection("电影"));
        if (fault == "silent") {
            server->setMode(CatalogueServer::Mode::Silent);
            state()->setConnectTimeoutMs(300);
        } else if (fault == "stall") {
            // The first request gives up at its connect limit; one queued behind
            // it waits for the screen's own limit.
            server->setMode(CatalogueServer::Mode::Stall);
            m_catalogue->followServer();
            Api::setConnectTimeoutMs(300);
            state()->setConnectTimeoutMs(600);
        } else if (fault == "refuse") {
            server->setMode(CatalogueServer::Mode::Refuse);
        } else if (fault == "closed") {
            server->setOverride(action, 200, "closed", "text/plain");
        } else if (fault == "html") {
            server->setOverride(action, 200, "<html><body>maintenance</body></html>", "text/html");
        } else {
            server->setOverride(action, fault.toInt(), "{}");
        }
        item("section_首页")->childItems().first()->forceActiveFocus();
        if (failing == "start")
            state()->initData();
        else
            state()->applyFilter("year", "2023");
        QVERIFY(QTest::qWaitFor([&] { return shown("errorView"); }, 5000));
        QCOMPARE(text("errorReason"), reason);
        QCOMPARE(focused(), QString("retryButton"));

        state()->setConnectTimeoutMs(20000);
        Api::setConnectTimeoutMs(10000);
        server->clearFaults();
        m_catalogue->followServer();
        press(Qt::Key_Return);
        QVERIFY(waitReady());
        QVERIFY(!shown("errorView"));
        QCOMPARE(state()->sectionRecords().size(), 10);
        if (failing == "page") {
            QVERIFY(shown("gridCard_0"));
            state()->applyFilter("year", "");
            QVERIFY(waitReady());
        }
    }

    // Each successful load asks for a newer version; one offered shows the
    // update dialog over the home screen.
    void successfulLoadChecksForAnUpdate()
    {
        // One config request for the load, one for the update check.
        QVERIFY(reload());
        QTest::qWait(100);
        QVERIFY(!home()->findChild<QObject *>("updateDialog"));

        m_catalogue->server->setOfferedAppVersion("99.0");
        QVERIFY(reload());
        QTRY_VERIFY(home()->findChild<QObject *>("updateDialog"));
        QPointer<QObject> dialog = home()->findChild<QObject *>("updateDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog);
        m_catalogue->server->setOfferedAppVersion(QStringLiteral(SOLVANTO_VERSION));
    }

    // A hostile server, as the screen meets it: what it may cost in memory and in
    // time on the interface thread is bounded, and the screen ends in a usable state.
    void hostileServer_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("peakGrowthLimitKiB");
        QTest::newRow("config with 100 000 areas") << "areas" << qint64(64 * 1024);
        QTest::newRow("endless answer at full speed") << "flood" << qint64(64 * 1024);
        QTest::newRow("trickling start-up, three retries") << "trickle" << qint64(64 * 1024);
    }

    void hostileServer()
    {
        QFETCH(QString, fault);
        QFETCH(qint64, peakGrowthLimitKiB);
        CatalogueServer *server = m_catalogue->server.get();
        if (fault == "areas")
            server->setOverride("config", 200, CatalogueServer::manyAreasConfigBody(100000));
        const int closedBefore = server->closedByClient();
        LogCapture log;
        std::optional<PressureProbe> probe;
        probe.emplace();

        if (fault == "areas") {
            QVERIFY(reload());
            QVERIFY(openSection("电影"));
        } else if (fault == "flood") {
            server->setMode(CatalogueServer::Mode::Flood);
            m_catalogue->followServer();
            QVERIFY(openSection("电影"));
        } else {
            server->setTrickle("", 1, 200);
            state()->setConnectTimeoutMs(400);
            for (int attempt = 0; attempt < 4; ++attempt) {
                state()->initData();
                QVERIFY(QTest::qWaitFor([&] { return state()->hasError(); }, 5000));
                QVERIFY(shown("errorView"));
            }
            server->clearFaults();
            state()->setConnectTimeoutMs(20000);
            state()->initData();
            QVERIFY(waitReady());
        }
        const qint64 lateMs = probe->longestLateMs();
        const qint64 busyMs = probe->longestBusyMs();
        const qint64 grownKiB = probe->peakGrowthKiB();
        probe.reset();
        qInfo("%s: peak %lld KiB above the start, interface thread late by at most %lld ms, %lld ms of it working",
              QTest::currentDataTag(), grownKiB, lateMs, busyMs);

        QVERIFY2(busyMs < 200, qPrintable(QString("the interface thread was blocked for %1 ms").arg(busyMs)));
        if (grownKiB >= 0)
            QVERIFY2(grownKiB < peakGrowthLimitKiB, qPrintable(QString("peak grew by %1 KiB").arg(grownKiB)));

        if (fault == "areas") {
            QCOMPARE(log.lines().filter("Filter Options Cut: 100000 areas in the answer, the first 100 kept").size(),
                     1);
            Rows::FilterRow areaRow;
            for (const Rows::FilterRow &row : state()->filterRowModel()->rows()) {
                if (row.kind == "area")
                    areaRow = row;
            }
            QCOMPARE(areaRow.choices.size(), 101);
            QVERIFY(areaRow.items);
            QCOMPARE(areaRow.items->count(), 101);
            // Only the choices in sight exist; the line scrolls to the others.
            QList<QQuickItem *> chips;
            findItems(item("filterBar"), "filterItem_area_", chips);
            QVERIFY2(!chips.isEmpty() && chips.size() < 60, qPrintable(QString::number(chips.size())));
            QVERIFY(item("filterItem_area_地区1"));
        } else if (fault == "flood") {
            QCOMPARE(log.lines().filter("Network Error (videolist): answer larger than 8 MiB").size(), 1);
            QVERIFY(state()->contentFailed());
            QVERIFY(shown("errorView"));
            QTRY_COMPARE(server->closedByClient(), closedBefore + 1);
        } else {
            // The three retries and the last one each ended the try before.
            QTRY_VERIFY(server->closedByClient() >= closedBefore + 8);
            QVERIFY(!state()->hasError());
            QVERIFY(shown("homeContent"));
            QCOMPARE(state()->sectionRecords().size(), 10);
            QVERIFY(!log.contains("Network Error"));
        }
        server->clearFaults();
        m_catalogue->followServer();
        QVERIFY(openSection("首页"));
        QVERIFY(reload());
    }

    // OK on a card, in a home row or in a category's grid, or on either of the
    // hero's buttons, opens its title's detail screen, once, on top of the home screen.
    void cardOpensItsDetail_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("card");
        // clang-format off
        QTest::newRow("home row") << "首页" << "homeRow_0_card_0";
        QTest::newRow("category grid") << "电影" << "gridCard_0";
        QTest::newRow("hero play button") << "首页" << "heroPlayButton";
        QTest::newRow("hero detail button") << "首页" << "heroDetailButton";
        // clang-format on
    }
    void cardOpensItsDetail()
    {
        QFETCH(QString, section);
        QFETCH(QString, card);
        QVERIFY(openSection(section));
        const QJsonArray titles = card.startsWith("hero") ? QJsonArray{state()->heroRecord()}
                                  : section == "首页"     ? state()->rows().first().second
                                                          : state()->videoRecords();
        QVERIFY(!titles.isEmpty());
        QTRY_VERIFY(item(card));
        QQuickItem *navigation = item("navigation");
        QCOMPARE(navigation->property("depth").toInt(), 1);
        item(card)->forceActiveFocus();
        press(Qt::Key_Return);
        QCOMPARE(navigation->property("depth").toInt(), 2);
        auto *detail = navigation->property("currentItem").value<QQuickItem *>();
        QCOMPARE(detail->objectName(), QString("detailPage"));
        QCOMPARE(detail->property("titleId").toString(),
                 titles.first().toObject().value("vod_id").toVariant().toString());
        QMetaObject::invokeMethod(navigation, "close");
        QCOMPARE(navigation->property("depth").toInt(), 1);
        QVERIFY(openSection("首页"));
    }

    // OK on a card opens its title only when its record has an id: 0 and "0"
    // are ids; a missing, null or object id gives a card that does nothing.
    void cardWithoutAnIdDoesNothing_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("id"); // vod_id as JSON; empty: no vod_id at all
        QTest::addColumn<QString>("opens"); // the detail screen's title id; empty: nothing opens
        // clang-format off
        QTest::newRow("grid, missing") << "电影" << QByteArray() << "";
        QTest::newRow("grid, null") << "电影" << QByteArray("null") << "";
        QTest::newRow("grid, object") << "电影" << QByteArray("{'a':1}") << "";
        QTest::newRow("grid, 0") << "电影" << QByteArray("0") << "0";
        QTest::newRow("grid, '0'") << "电影" << QByteArray("'0'") << "0";
        QTest::newRow("grid, '12'") << "电影" << QByteArray("'12'") << "12";
        QTest::newRow("home row, missing") << "首页" << QByteArray() << "";
        QTest::newRow("home row, 0") << "首页" << QByteArray("0") << "0";
        // clang-format on
    }
    void cardWithoutAnIdDoesNothing()
    {
        QFETCH(QString, section);
        QFETCH(QByteArray, id);
        QFETCH(QString, opens);
        const QByteArray record = "{'vod_name':'T'" + (id.isEmpty() ? QByteArray() : ",'vod_id':" + id) + "}";
        m_catalogue->server->setOverride("videolist", 200, json("{'code':1,'pagecount':1,'list':[" + record + "]}"));
        QString card = "gridCard_0";
        if (section == "首页") {
            QVERIFY(reload());
            card = "homeRow_0_card_0";
        } else {
            QVERIFY(openSection(section));
            state()->applyFilter("order", "time");
            QVERIFY(waitReady());
        }
        QTRY_VERIFY(item(card));
        QQuickItem *navigation = item("navigation");
        QCOMPARE(navigation->property("depth").toInt(), 1);
        item(card)->forceActiveFocus();
        press(Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(navigation->property("depth").toInt(), opens.isEmpty() ? 1 : 2);
        if (!opens.isEmpty()) {
            QCOMPARE(navigation->property("currentItem").value<QQuickItem *>()->property("titleId").toString(), opens);
            QMetaObject::invokeMethod(navigation, "close");
        }
        m_catalogue->server->clearFaults();
        if (section == "首页")
            QVERIFY(reload());
    }

    // The search, history and favourites entries open their own screens; the home screen
    // keeps its selected section under them.
    void sectionOpensItsScreen_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("screen");
        // clang-format off
        QTest::newRow("search") << "搜索" << "searchPage";
        QTest::newRow("history") << "历史" << "historyPage";
        QTest::newRow("favourites") << "收藏" << "favouritesPage";
        // clang-format on
    }
    void sectionOpensItsScreen()
    {
        QFETCH(QString, section);
        QFETCH(QString, screen);
        QQuickItem *navigation = item("navigation");
        const int selected = state()->selectedIndex();
        QVERIFY(openSection(section));
        QCOMPARE(navigation->property("depth").toInt(), 2);
        QCOMPARE(navigation->property("currentItem").value<QQuickItem *>()->objectName(), screen);
        QCOMPARE(state()->selectedIndex(), selected);
        QMetaObject::invokeMethod(navigation, "close");
        QCOMPARE(navigation->property("depth").toInt(), 1);
    }

    // "继续观看": absent with an empty history; with two titles watched, the
    // first row after the hero, newest first, each card with its episode and
    // progress. OK plays the entry's episode at once from its position; when
    // the player closes, the row is read again and the card, now first (its
    // title was watched last), keeps the focus.
    void continueWatchingRow()
    {
        QQuickItem *navigation = item("navigation");
        QVERIFY(!shown("continueRow"));
        QVERIFY(!item("continueRow_card_0"));

        QVERIFY(m_catalogue->server->ensureMedia());
        const struct {
            int id;
            int source;
            int episode;
            qint64 position;
        } watched[] = {{1004, 0, 2, 7}, {1003, 1, 0, 6}};
        for (const auto &title : watched) {
            WatchHistory::Snapshot entry;
            entry.record = {{"vod_id", title.id}, {"vod_name", QString("片%1").arg(title.id)}};
            entry.titleId = QString::number(title.id);
            entry.sourceIndex = title.source;
            entry.episodeIndex = title.episode;
            entry.episodeName = QString("第%1集").arg(title.episode + 1, 2, 10, QChar('0'));
            entry.positionSeconds = title.position;
            entry.durationSeconds = 10;
            QVERIFY(WatchHistory::save(entry));
            QVERIFY(WatchHistory::storeProgress(WatchHistory::progressKey(entry.titleId, title.source, title.episode),
                                                title.position));
        }
        // The history screen closing brings the row.
        QVERIFY(openSection("历史"));
        QMetaObject::invokeMethod(navigation, "close");
        QTRY_VERIFY(shown("continueRow"));
        QVERIFY(QQuickTest::qWaitForPolish(window()));

        QQuickItem *scroll = item("homeScroll");
        // The row grew the header above the rows: with the focus in the
        // sidebar the view stays at its top, the hero whole.
        QTRY_COMPARE(scroll->property("contentY").toReal(), scroll->property("originY").toReal());
        const auto top = [scroll](QQuickItem *of) { return scroll->mapFromItem(of, QPointF(0, 0)).y(); };
        QQuickItem *hero = item("heroInfo");
        QQuickItem *row = item("continueRow");
        QTRY_VERIFY(item("homeRow_0"));
        QVERIFY(top(row) >= top(hero) + hero->height() - 0.5);
        QVERIFY(top(item("homeRow_0")) >= top(row) + row->height() - 0.5);
        const QString cardNames[] = {"片1003", "片1004"};
        const QString captions[] = {"第01集", "第03集"};
        for (int i = 0; i < 2; ++i) {
            QQuickItem *card = item(QString("continueRow_card_%1").arg(i));
            QVERIFY(card);
            QCOMPARE(findItem(card, "cardName")->property("text").toString(), cardNames[i]);
            QCOMPARE(findItem(card, "cardCaption")->property("text").toString(), captions[i]);
            QQuickItem *fill = findItem(card, "progressFill");
            QCOMPARE(fill->width(), fill->parentItem()->width() * (i == 0 ? 6 / 10.0 : 7 / 10.0));
        }
        QVERIFY(!item("continueRow_card_2"));

        // OK on the older title: the player, on its episode, from its position.
        QPointer<QQuickItem> opened = item("continueRow_card_1");
        opened->forceActiveFocus();
        press(Qt::Key_Return);
        QCOMPARE(navigation->property("depth").toInt(), 2);
        QQuickItem *player = navigation->property("currentItem").value<QQuickItem *>();
        QCOMPARE(player->objectName(), QString("videoPage"));
        QCOMPARE(player->property("titleId").toString(), QString("1004"));
        auto *playback = player->findChild<VideoPageState *>();
        QTRY_VERIFY_WITH_TIMEOUT(playback->playerReady(), 10000);
        QCOMPARE(playback->sourceIndex(), 0);
        QCOMPARE(playback->episodeIndex(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(playback->player()->isPlaying() && playback->player()->position() >= 0.5, 5000);
        QVERIFY2(playback->player()->position() >= 7, qPrintable(QString::number(playback->player()->position())));

        // Closed: the title moved to the front, its card still focused.
        QMetaObject::invokeMethod(navigation, "close");
        QTRY_COMPARE(item("continueRow_card_0")->property("titleId").toString(), QString("1004"));
        // The same card, moved rather than rebuilt.
        QCOMPARE(item("continueRow_card_0"), opened.data());
        QTRY_COMPARE(focused(), QString("continueRow_card_0"));
        QVERIFY(inView(item("continueRow_card_0"), scroll));

        // Emptied again, the row goes.
        WatchHistory::clear();
        QVERIFY(openSection("历史"));
        QMetaObject::invokeMethod(navigation, "close");
        QTRY_VERIFY(!shown("continueRow"));
    }

    void gridColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tileWidth");

        QTest::newRow("1200") << 1200.0 << 5 << 224.0;
        QTest::newRow("1210") << 1210.0 << 6 << 185.0;
        QTest::newRow("exactly one") << 240.0 << 1 << 240.0;
        QTest::newRow("narrow") << 100.0 << 1 << 100.0;
        QTest::newRow("empty") << 0.0 << 1 << 0.0;
    }

    void gridColumns()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, tileWidth);

        QCOMPARE(HomeLayout::gridColumns(width), columns);
        QCOMPARE(HomeLayout::gridTileWidth(width), tileWidth);
    }

    // The window's width decides the grid's columns: 130 px of sidebar and 60
    // of margins leave 1200 or 1210 px for the tiles.
    void gridFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tileWidth");

        QTest::newRow("1390") << 1390 << 5 << 224.0;
        QTest::newRow("1400") << 1400 << 6 << 185.0;
    }

    void gridFollowsTheWindowWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, columns);
        QFETCH(qreal, tileWidth);

        const QSize original = window()->size();
        // A full-screen window keeps the screen's size. 1080 px high, one
        // logical pixel is one pixel of the window.
        window()->showNormal();
        window()->resize(windowWidth, 1080);
        QTRY_COMPARE(home()->width(), qreal(windowWidth));
        QVERIFY(openSection("电影"));
        QQuickItem *grid = item("categoryGrid");
        QVERIFY(grid);
        QCOMPARE(grid->property("columns").toInt(), columns);
        QTRY_VERIFY(item("gridCard_0"));
        QCOMPARE(item("gridCard_0")->width(), tileWidth);
        // The last card of the first row and the first of the second.
        QQuickItem *lastInRow = item(QString("gridCard_%1").arg(columns - 1));
        QQuickItem *nextRow = item(QString("gridCard_%1").arg(columns));
        QVERIFY(lastInRow && nextRow);
        QCOMPARE(grid->mapFromItem(nextRow, QPointF()).x(), 30.0);
        QCOMPARE(grid->mapFromItem(lastInRow, QPointF()).x(), 30.0 + (columns - 1) * (tileWidth + 20));
        QCOMPARE(nextRow->height(), tileWidth / 0.58);
        window()->resize(original);
        window()->showFullScreen();
    }
};

QTEST_MAIN(TestHomePageView)
#include "tst_home_page_view.moc"
