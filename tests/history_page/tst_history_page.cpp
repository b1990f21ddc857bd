// The watch-history screen: reading the stored history (also malformed),
// the tiles' texts and progress, clearing, and the screen in a window.
#include "item_search.h"
#include "common/api.h"
#include "common/watch_history.h"
#include "history_page_state.h"
#include "platform/preferences.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace {

// Builds a stored entry that is a quarter watched (300 of 1200 seconds). The callers leave the
// time at its default, so their entries tie on it and the order of the tiles can come only from
// the order stored. The id is a QJsonValue so that a test can pass a number, a text or null.
QJsonObject entry(const QJsonValue &id, const QString &name, qint64 time = 1700000000000)
{
    return {{"vod_id", id},       {"vod_name", name},       {"vod_pic", ""},    {"vod_remarks", ""},
            {"time", time},       {"position", 300},        {"duration", 1200}, {"source_index", 0},
            {"episode_index", 0}, {"episode_name", "第1集"}};
}

// Writes the list straight under the history's key, past WatchHistory, so a test decides the exact
// order and content. It replaces whatever was stored before.
void storeHistory(const QJsonArray &entries)
{
    Preferences::instance().setText("watch_history", QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

// Ids count up from 1000 beside the names: titles(12) runs from id 1000, "片0", to id 1011, "片11".
// The window test relies on this when it expects "片2" to open title 1002.
QJsonArray titles(int count)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(entry(1000 + i, QString("片%1").arg(i)));
    return entries;
}

QStringList tileNames(const HistoryPageState &state)
{
    QStringList names;
    for (const Rows::HistoryTile &tile : state.tiles())
        names.append(tile.name);
    return names;
}

// Takes UTC, so the expected local texts below do not pass through the same conversion that they
// check.
qint64 utcMs(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

// The root must be a Window, because the tests cast the first root object to QQuickWindow, and the
// objectName is what they find the stack by. The history page is the initial screen, so a depth of
// 1 means that nothing was opened above it.
const char *kHarness = R"(
import QtQuick
import Solvanto

Window {
    width: 1600
    height: 900
    visible: true

    Navigation {
        objectName: "navigation"
        anchors.fill: parent
        initialScreen: "qrc:/Solvanto/History/HistoryPage.qml"
    }
}
)";

} // namespace

// The tests share one preferences file through the Preferences singleton. Each stores the history
// it needs and then builds a fresh state or window to read it, so none depends on what an earlier
// test left in the list.
class TestHistoryPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the first init(), so the clearing done there already works on
        // the temporary file.
        Preferences::instance().setFilePath(m_dir.filePath("prefs.ini"));
        // The detail screen, where it is built, asks the catalogue: keep that off any real server.
        Api::setBaseUrl(QUrl("http://127.0.0.1:9"));
    }

    // Runs before each test function and again before each data row. It clears the history alone:
    // other keys, such as the progress stored by the clearing test, stay in the file.
    void init() { WatchHistory::clear(); }

    void startsLoadingThenShowsTheStoredOrder()
    {
        storeHistory(titles(12));
        HistoryPageState state;
        // Twelve entries are stored already, yet the state is loading and counts 0: constructing
        // it does not read the store, loadHistory() does.
        QVERIFY(state.isLoading());
        QCOMPARE(state.countText(), QString("共 0 条记录"));
        state.loadHistory();
        QVERIFY(!state.isLoading());
        QCOMPARE(state.count(), 12);
        QCOMPARE(state.countText(), QString("共 12 条记录"));
        QCOMPARE(tileNames(state).first(), QString("片0"));
        QCOMPARE(tileNames(state).last(), QString("片11"));
        QCOMPARE(state.entries().size(), 12);
    }

    void nothingStored()
    {
        HistoryPageState state;
        state.loadHistory();
        QVERIFY(!state.isLoading());
        QCOMPARE(state.count(), 0);
        QCOMPARE(state.countText(), QString("共 0 条记录"));
    }

    // Values the player never writes read as an empty history or an empty field, never a crash.
    void malformedStoredValues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("not JSON") << "[{" << QStringList{} << QStringList{};
        QTest::newRow("an object") << R"({"vod_name":"a"})" << QStringList{} << QStringList{};
        QTest::newRow("a number") << "42" << QStringList{} << QStringList{};
        // Non-objects are skipped without losing the object after them. Its time of 0 is a real
        // time, the epoch, shown as 08:00 in UTC+8, and not a missing one.
        QTest::newRow("elements that are not entries")
            << R"([1, "x", null, {"vod_name":"a","time":0}])" << QStringList{"a"} << QStringList{"1-1 08:00"};
        // A missing time, a text, null and a number far beyond 64 bits each leave the time blank,
        // but the entry keeps its tile.
        QTest::newRow("no time, odd times")
            << R"([{"vod_name":"a"},{"vod_name":"b","time":"1700000000000"},{"vod_name":"c","time":null},{"vod_name":"d","time":1e300}])"
            << QStringList{"a", "b", "c", "d"} << QStringList{"", "", "", ""};
        // An object without a name still makes a tile, so one empty name is expected here and not
        // an empty list.
        QTest::newRow("nothing but an id") << R"([{"vod_id":7}])" << QStringList{""} << QStringList{""};
    }
    void malformedStoredValues()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        QFETCH(QStringList, times);
        // Stored as raw text, since storeHistory() could not write the rows that are not valid
        // JSON arrays.
        Preferences::instance().setText("watch_history", stored);
        HistoryPageState state;
        state.loadHistory();
        QVERIFY(!state.isLoading());
        QCOMPARE(tileNames(state), names);
        QStringList shownTimes;
        for (const Rows::HistoryTile &tile : state.tiles())
            shownTimes.append(tile.timeText);
        QCOMPARE(shownTimes, times);
    }

    void watchedFraction_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("fraction");
        QTest::newRow("a quarter") << R"({"position":300,"duration":1200})" << 0.25;
        QTest::newRow("duration 0") << R"({"position":300,"duration":0})" << 0.0;
        QTest::newRow("no duration") << R"({"position":300})" << 0.0;
        QTest::newRow("no position") << R"({"duration":1200})" << 0.0;
        // 1500 / 1200 would be 1.25; the fraction stops at 1.0 so that the bar cannot outgrow its
        // track.
        QTest::newRow("past the end shows full") << R"({"position":1500,"duration":1200})" << 1.0;
        QTest::newRow("at the end") << R"({"position":1200,"duration":1200})" << 1.0;
        QTest::newRow("texts count as missing") << R"({"position":"300","duration":"1200"})" << 0.0;
        QTest::newRow("negative duration") << R"({"position":300,"duration":-5})" << 0.0;
    }
    void watchedFraction()
    {
        QFETCH(QString, entry);
        QFETCH(double, fraction);
        // QCOMPARE allows doubles a tiny relative difference, but against 0.0 nothing but zero
        // passes.
        QCOMPARE(HistoryPageState::watchedFraction(QJsonDocument::fromJson(entry.toUtf8()).object()), fraction);
    }

    // Local time; the suite runs in Asia/Shanghai (UTC+8, no daylight saving).
    void formatTime_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        // 01:05 UTC is 09:05 local: the month and the day go without a leading zero, the hour
        // keeps it.
        QTest::newRow("7 March, 09:05") << utcMs(2024, 3, 7, 1, 5) << "3-7 09:05";
        QTest::newRow("25 December, 21:30") << utcMs(2023, 12, 25, 13, 30) << "12-25 21:30";
        // 16:00 UTC on 31 December is already the next day locally, so the day, the month and the
        // year all turn over.
        QTest::newRow("midnight on 1 January") << utcMs(2023, 12, 31, 16, 0) << "1-1 00:00";
        QTest::newRow("the epoch") << qint64(0) << "1-1 08:00";
        // 59999 ms on top of 23:59 local is 23:59:59.999; rounding up would show "11-1 00:00"
        // instead.
        QTest::newRow("seconds are dropped") << utcMs(2024, 10, 31, 15, 59) + 59999 << "10-31 23:59";
    }
    void formatTime()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(HistoryPageState::formatTime(milliseconds), text);
    }

    void clearingRemovesOnlyTheHistory()
    {
        storeHistory(titles(3));
        // A progress value for id 1000, which is also in the stored history: clearing the list
        // must not take it along.
        Preferences::instance().setInteger("progress_1000_0_0", 300);
        HistoryPageState state;
        state.loadHistory();
        // The spy is attached after loading, so the count of 1 below covers the clearing alone.
        QSignalSpy changed(&state, &HistoryPageState::historyListChanged);
        state.clearHistory();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.count(), 0);
        QCOMPARE(state.countText(), QString("共 0 条记录"));
        QVERIFY(!Preferences::instance().contains("watch_history"));
        QCOMPARE(Preferences::instance().integer("progress_1000_0_0"), std::optional<qint64>(300));
        // A second state reads the store again, which shows that the clearing was not just in the
        // first one's memory.
        HistoryPageState reopened;
        reopened.loadHistory();
        QCOMPARE(reopened.count(), 0);
    }

    // OK on a tile opens the detail screen of its title, by the id's text;
    // a tile whose entry has no id opens nothing.
    void okOnATileOpensItsTitle_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("opened");
        // The opened text is the number's decimal form. A null QString, as in the last row, marks
        // an entry that must open nothing.
        QTest::newRow("number") << QJsonValue(123) << QString("123");
        QTest::newRow("text") << QJsonValue("a/b 1") << QString("a/b 1");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    }
    void okOnATileOpensItsTitle()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QString, opened);
        // The entry under test comes second: if OK went to the first tile instead, title 1 would
        // open and the row would fail.
        storeHistory({entry(1, "first"), entry(id, "second")});
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        engine.loadData(kHarness);
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject *navigation = window->findChild<QObject *>("navigation");
        auto *page = navigation->property("currentItem").value<QQuickItem *>();
        QTRY_COMPARE(itemsNamed(page, "historyTile").size(), 2);
        QQuickItem *second = nullptr;
        for (QQuickItem *tile : itemsNamed(page, "historyTile")) {
            if (tile->property("name") == "second")
                second = tile;
        }
        QVERIFY(second);
        // Key events go to the item with active focus, so the tile must have it before the key is
        // sent.
        second->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Return);
        if (opened.isNull()) {
            QCOMPARE(navigation->property("depth").toInt(), 1);
            QCOMPARE(navigation->property("currentItem").value<QQuickItem *>(), page);
        } else {
            QCOMPARE(navigation->property("depth").toInt(), 2);
            auto *detail = navigation->property("currentItem").value<QQuickItem *>();
            QCOMPARE(detail->objectName(), QString("detailPage"));
            QCOMPARE(detail->property("titleId").toString(), opened);
        }
    }

    // The screen on the navigation stack: the grid, a tile's activation, the
    // reload when the screen above it closes, and clearing.
    void screenInAWindow()
    {
        storeHistory(titles(12));
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        engine.loadData(kHarness);
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject *navigation = window->findChild<QObject *>("navigation");

        auto *page = navigation->property("currentItem").value<QQuickItem *>();
        QVERIFY(page);
        auto *state = page->property("historyState").value<HistoryPageState *>();
        QVERIFY(state && !state->isLoading());
        QCOMPARE(page->findChild<QQuickItem *>("countText")->property("text").toString(), QString("共 12 条记录"));
        QVERIFY(page->findChild<QQuickItem *>("clearButton")->isVisible());

        // Five tiles a row, newest first: rows of 5, 5 and 2.
        QTRY_COMPARE(itemsNamed(page, "historyTile").size(), 12);
        // Scene positions from before the reload, by name; the first one is compared again once
        // the tiles have moved.
        QMap<QString, QPointF> place;
        for (QQuickItem *tile : itemsNamed(page, "historyTile"))
            place[tile->property("name").toString()] = tile->mapToScene(QPointF(0, 0));
        QCOMPARE(place["片1"].y(), place["片0"].y());
        QCOMPARE(place["片4"].y(), place["片0"].y());
        QVERIFY(place["片1"].x() > place["片0"].x());
        QVERIFY(place["片5"].y() > place["片4"].y());
        QCOMPARE(place["片5"].x(), place["片0"].x());
        QVERIFY(place["片10"].y() > place["片9"].y());
        QCOMPARE(place["片11"].y(), place["片10"].y());
        QCOMPARE(place["片10"].x(), place["片0"].x());

        // A quarter watched: the bar is filled to a quarter.
        QQuickItem *fill = itemsNamed(page, "progressFill").first();
        // Whichever fill comes first will do, as all twelve entries hold 300 of 1200.
        QCOMPARE(fill->width(), fill->parentItem()->width() * 0.25);

        // Activating the third tile opens its title's detail screen.
        QQuickItem *third = nullptr;
        for (QQuickItem *tile : itemsNamed(page, "historyTile")) {
            if (tile->property("name") == "片2")
                third = tile;
        }
        // Reached with the remote: OK on the focused tile.
        third->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Return);

        // The detail screen opened on top, once; meanwhile that title was watched, and
        // closing the screen above brings it to the front.
        QCOMPARE(navigation->property("depth").toInt(), 2);
        QCOMPARE(navigation->property("currentItem").value<QQuickItem *>()->property("titleId").toString(),
                 QString("1002"));
        // The same twelve titles with "片2" taken from index 2 and put in front. The new list must
        // be stored before the close below, because closing is what makes the page read it.
        QJsonArray watched = titles(12);
        watched.removeAt(2);
        watched.prepend(entry(1002, "片2"));
        storeHistory(watched);
        QMetaObject::invokeMethod(navigation, "close");
        QCOMPARE(tileNames(*state).first(), QString("片2"));
        QCOMPARE(state->count(), 12);
        // The reload moved the tile, it did not rebuild it: the focus is still
        // on it, now first, and the next arrow goes on from there.
        QTRY_COMPARE(window->activeFocusItem(), third);
        QTRY_COMPARE(third->mapToScene(QPointF(0, 0)), place["片0"]);
        // The new order is 片2, 片0, 片1, so one step right from the moved tile lands on "片0". Had
        // the focus stayed with the old third place, the step would end elsewhere.
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(window->activeFocusItem()->property("name").toString(), QString("片0"));

        // Clearing: the empty text, no clear button, a count of 0.
        QMetaObject::invokeMethod(page->findChild<QQuickItem *>("clearButton"), "tapped");
        QVERIFY(page->findChild<QQuickItem *>("emptyText")->isVisible());
        QVERIFY(!page->findChild<QQuickItem *>("clearButton")->isVisible());
        QCOMPARE(page->findChild<QQuickItem *>("countText")->property("text").toString(), QString("共 0 条记录"));
    }
};

// The zone is set before the application and the tests exist, because the expected texts of
// formatTime and malformedStoredValues hold in UTC+8 only.
int main(int argc, char **argv)
{
    // A fixed zone for the local-time texts, before anything reads the clock.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    QGuiApplication app(argc, argv);
    TestHistoryPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_history_page.moc"
