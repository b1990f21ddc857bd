// The search screen: its history rules, searching as the user types with
// overlapping answers, and the screen itself in an offscreen window.
#include "item_search.h"
#include "catalogue_fixture.h"
#include "common/json_text.h"
#include "common/search_history.h"
#include "log_capture.h"
#include "platform/preferences.h"
#include "search_page_state.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The `wd` of every videolist request the server received, in order.
QStringList sentKeywords(const CatalogueServer &server)
{
    QStringList keywords;
    for (const QString &request : server.requestLog()) {
        const QUrlQuery query(request.mid(request.indexOf('?') + 1));
        if (query.queryItemValue("ac") == "videolist")
            keywords.append(query.queryItemValue("wd", QUrl::FullyDecoded));
    }
    return keywords;
}

QStringList resultNames(const SearchPageState &state)
{
    QStringList names;
    for (const QJsonValue &record : state.resultRecords())
        names.append(record.toObject().value("vod_name").toString());
    return names;
}

bool allContain(const QStringList &names, const QString &keyword)
{
    for (const QString &name : names) {
        if (!name.contains(keyword, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// Waits until the client has seen `count` answers in all since the spy was made.
bool awaitAnswers(QSignalSpy &answers, int count)
{
    return QTest::qWaitFor([&] { return answers.count() >= count; }, 5000);
}

QStringList numbered(int count)
{
    QStringList keywords;
    for (int i = 0; i < count; ++i)
        keywords.append(QString("k%1").arg(i));
    return keywords;
}

const char *kHarness = R"(
import QtQuick
import Solvanto

Window {
    width: 1280
    height: 720
    visible: true

    Navigation {
        objectName: "navigation"
        anchors.fill: parent
        initialScreen: "qrc:/Solvanto/Search/SearchPage.qml"
    }
}
)";

} // namespace

class TestSearchPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { Preferences::instance().setFilePath(m_dir.filePath("prefs.ini")); }

    void init() { SearchHistory::clear(); }

    // Submitting a keyword, through the state, into the store and back from disk.
    void historyRules_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("existing moves to the front")
            << QStringList{"x", "abc", "y"} << "abc" << QStringList{"abc", "x", "y"};
        QTest::newRow("new goes first") << QStringList{"x"} << "y" << QStringList{"y", "x"};
        QStringList dropped = numbered(9);
        dropped.prepend("new");
        QTest::newRow("full drops the last") << numbered(10) << "new" << dropped;
        QStringList moved = numbered(10);
        moved.move(5, 0);
        QTest::newRow("full, existing keeps ten") << numbered(10) << "k5" << moved;
        QTest::newRow("case matters") << QStringList{"abc"} << "Abc" << QStringList{"Abc", "abc"};
        QTest::newRow("blanks as typed") << QStringList{"x"} << "  " << QStringList{"  ", "x"};
        QTest::newRow("padded as typed") << QStringList{"a b"} << " a b " << QStringList{" a b ", "a b"};
        QTest::newRow("commas and quotes") << QStringList{} << "a,\"b\"" << QStringList{"a,\"b\""};
        QTest::newRow("empty ignored") << QStringList{"x"} << "" << QStringList{"x"};
        QTest::newRow("first save") << QStringList{} << "abc" << QStringList{"abc"};
    }
    void historyRules()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, keyword);
        QFETCH(QStringList, expected);
        if (!stored.isEmpty())
            SearchHistory::write(stored);

        SearchPageState state;
        state.loadHistory();
        QCOMPARE(state.history(), stored);
        state.saveHistory(keyword);
        QCOMPARE(state.history(), expected);

        Preferences::instance().sync();
        Preferences::instance().setFilePath(Preferences::instance().filePath()); // read from disk anew
        QCOMPARE(SearchHistory::read(), expected);
    }

    // Opening a result before the screen's own read of the history keeps the stored entries.
    void saveBeforeTheFirstReadKeepsStoredEntries()
    {
        SearchHistory::write({"x", "y"});
        SearchPageState state;
        state.saveHistory("z");
        QCOMPARE(SearchHistory::read(), QStringList({"z", "x", "y"}));
        state.loadHistory();
        QCOMPARE(state.history(), QStringList({"z", "x", "y"}));
    }

    void typingSearchesEveryChangeAndKeepsTheHistory()
    {
        CatalogueFixture catalogue;
        SearchHistory::write({"old"});
        SearchPageState state;
        state.loadHistory();
        QSignalSpy historyChanged(&state, &SearchPageState::historyChanged);
        LogCapture log;

        state.setKeyword("a");
        QVERIFY(state.searching());
        state.setKeyword("ab");
        state.setKeyword("abc");
        QTRY_VERIFY(!state.searching());

        // Every change asks; the requests of the keywords typed over are
        // aborted, so only the last one has to reach the server.
        QCOMPARE(log.count("Requesting API: videolist"), 3);
        QCOMPARE(sentKeywords(*catalogue.server).last(), QString("abc"));
        const QUrlQuery last = catalogue.query();
        QCOMPARE(last.queryItemValue("pg"), QString("1"));
        QCOMPARE(last.queryItemValue("by"), QString("time"));
        QCOMPARE(last.queryItemValue("num"), QString("25"));
        QCOMPARE(historyChanged.count(), 0);
        QCOMPARE(SearchHistory::read(), QStringList{"old"});
    }

    // Answers arriving in any order: the results and the indicator follow the current keyword.
    void overlappingAnswersFollowTheCurrentKeyword_data()
    {
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("secondDelay");
        QTest::newRow("earlier answer comes last") << 800 << 0;
        QTest::newRow("earlier answer comes first") << 0 << 800;
    }
    void overlappingAnswersFollowTheCurrentKeyword()
    {
        QFETCH(int, firstDelay);
        QFETCH(int, secondDelay);
        CatalogueFixture catalogue;
        SearchPageState state;
        QSignalSpy answers(Api::network(), &QNetworkAccessManager::finished);

        catalogue.server->setDelay("videolist", firstDelay);
        state.setKeyword("星");
        QTRY_COMPARE(catalogue.server->requestCount("videolist"), 1);
        catalogue.server->setDelay("videolist", secondDelay);
        state.setKeyword("星河");
        QTRY_COMPARE(catalogue.server->requestCount("videolist"), 2);

        QVERIFY(awaitAnswers(answers, 1));
        // Whichever came first: only the answer to "星河" may end the search.
        QCOMPARE(state.searching(), firstDelay > secondDelay ? false : true);
        QVERIFY(awaitAnswers(answers, 2));
        QVERIFY(!state.searching());
        const QStringList names = resultNames(state);
        QVERIFY(!names.isEmpty());
        QVERIFY2(allContain(names, "星河"), qPrintable(names.join(',')));
        QCOMPARE(state.keyword(), QString("星河"));
    }

    void emptyingTheFieldClearsAtOnce()
    {
        CatalogueFixture catalogue;
        SearchPageState state;
        QCOMPARE(state.emptyMessage(), QString("想看点什么呢？"));
        state.setKeyword("星河");
        QTRY_VERIFY(!state.resultRecords().isEmpty());

        catalogue.server->setDelay("videolist", 500);
        QSignalSpy answers(Api::network(), &QNetworkAccessManager::finished);
        state.setKeyword("星河传");
        QTRY_COMPARE(catalogue.server->requestCount("videolist"), 2);
        state.setKeyword("");
        QVERIFY(!state.searching());
        QVERIFY(state.resultRecords().isEmpty());
        QCOMPARE(state.emptyMessage(), QString("想看点什么呢？"));
        // The answer still on its way for the old keyword changes nothing.
        QVERIFY(awaitAnswers(answers, 1));
        QVERIFY(state.resultRecords().isEmpty());
        QVERIFY(!state.searching());
        QCOMPARE(catalogue.server->requestCount("videolist"), 2); // no request for ""
    }

    void nothingFoundKeepsTheKeyword()
    {
        CatalogueFixture catalogue;
        SearchPageState state;
        state.setKeyword("没有这样的片名");
        QTRY_VERIFY(!state.searching());
        QVERIFY(state.resultRecords().isEmpty());
        QCOMPARE(state.emptyMessage(), QString("未找到相关视频"));
    }

    // A failed request or a malformed list leaves the previous results and ends the search.
    void failuresKeepThePreviousResults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("server error") << 500 << QByteArray("oops") << QString();
        QTest::newRow("no list") << 200 << QByteArray(R"({"code":1})") << QString();
        QTest::newRow("list not a list") << 200 << QByteArray(R"({"list":{"a":1}})")
                                         << QString("Search Error: TypeError: list is not an array");
    }
    void failuresKeepThePreviousResults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        CatalogueFixture catalogue;
        LogCapture log;
        SearchPageState state;
        state.setKeyword("星河");
        QTRY_VERIFY(!state.resultRecords().isEmpty());
        const QJsonArray before = state.resultRecords();

        catalogue.server->setOverride("videolist", status, body);
        state.setKeyword("星河2");
        QVERIFY(state.searching());
        QTRY_VERIFY(!state.searching());
        QCOMPARE(state.resultRecords(), before);
        QCOMPARE(log.count("Search Error: "), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
    }

    void historyEntrySearchesOnceInPlace()
    {
        CatalogueFixture catalogue;
        SearchHistory::write({"Nova", "星河"});
        SearchPageState state;
        state.loadHistory();
        state.useHistoryEntry("星河");
        QCOMPARE(state.keyword(), QString("星河"));
        QTRY_VERIFY(!state.searching());
        QCOMPARE(sentKeywords(*catalogue.server), QStringList{"星河"});
        QCOMPARE(state.history(), QStringList({"Nova", "星河"}));

        // Opening one of its results saves it again, which moves it to the front.
        QVERIFY(!state.resultRecords().isEmpty());
        state.saveHistory(state.keyword());
        QCOMPARE(state.history(), QStringList({"星河", "Nova"}));
        QCOMPARE(SearchHistory::read(), QStringList({"星河", "Nova"}));
    }

    void clearRemovesTheStoredKey()
    {
        SearchHistory::write({"a", "b"});
        SearchPageState state;
        state.loadHistory();
        state.clearHistory();
        QVERIFY(state.history().isEmpty());
        QVERIFY(!Preferences::instance().contains("search_history"));
        SearchPageState reopened;
        reopened.loadHistory();
        QVERIFY(reopened.history().isEmpty());
    }

    // The screen closed while a search was on its way: the answer is dropped.
    void answerAfterCloseIsDropped()
    {
        CatalogueFixture catalogue;
        catalogue.server->setDelay("videolist", 200);
        QSignalSpy answers(Api::network(), &QNetworkAccessManager::finished);
        auto *state = new SearchPageState;
        state->setKeyword("星河");
        QTRY_COMPARE(catalogue.server->requestCount("videolist"), 1);
        delete state;
        QVERIFY(awaitAnswers(answers, 1));
    }

    // The screen in a window: focus in the field, typing, the arrows, Enter and a result.
    void screenInAWindow()
    {
        CatalogueFixture catalogue;
        SearchHistory::write({"Nova"});
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        engine.loadData(kHarness);
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *page = window->findChild<QQuickItem *>("searchPage");
        auto *state = page->property("searchState").value<SearchPageState *>();
        auto *field = window->findChild<QQuickItem *>("keywordField");
        auto *message = window->findChild<QQuickItem *>("emptyMessage");
        auto *header = window->findChild<QQuickItem *>("historyHeader");
        QVERIFY(state && field && message && header);

        // Opened: the field takes the focus; the stored history shows.
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), QString("想看点什么呢？"));
        QVERIFY(header->isVisible());

        for (const char key : QByteArray("Nova"))
            QTest::keyClick(window, key);
        QCOMPARE(state->keyword(), QString("Nova"));
        QTRY_VERIFY(!state->searching());
        QTRY_VERIFY(!itemsNamed(window->contentItem(), "resultTile").isEmpty());
        QVERIFY(!message->isVisible());

        // Left moves the cursor inside the text; Down leaves the field for the history.
        QTest::keyClick(window, Qt::Key_Left);
        QVERIFY(field->hasActiveFocus());
        // Down leaves the field for the first history entry, not for "清除" nearer by.
        QTest::keyClick(window, Qt::Key_Down);
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY(focused && focused->property("tvFocusable").toBool());
        QCOMPARE(focused->objectName(), QString("historyEntry"));
        QCOMPARE(focused->parentItem()->property("keyword").toString(), QString("Nova"));

        // With the remote alone: Up from the history goes back into the field,
        // and a second keyword can be typed and searched.
        while (window->activeFocusItem() != field) {
            QQuickItem *before = window->activeFocusItem();
            QTest::keyClick(window, Qt::Key_Up);
            QVERIFY2(window->activeFocusItem() != before, "Up did not reach the keyword field");
        }
        field->setProperty("cursorPosition", 4);
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, 'e');
        QCOMPARE(state->keyword(), QString("Nove"));
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, 'a');
        QCOMPARE(state->keyword(), QString("Nova"));
        QTRY_VERIFY(!state->searching());

        // Back in the field with the cursor at the end, Right reaches the results.
        field->forceActiveFocus();
        field->setProperty("cursorPosition", 4);
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(window->activeFocusItem()->objectName(), QString("resultTile"));

        // Enter on a result saves the keyword and opens its title's detail
        // screen, by the text form of the record's id; Back returns here.
        QQuickItem *result = window->activeFocusItem();
        QStringList resultIds;
        for (const QJsonValue &record : state->resultRecords())
            resultIds.append(JsonText::textForm(record.toObject().value("vod_id")));
        QVERIFY(!result->property("titleId").toString().isEmpty());
        QVERIFY(resultIds.contains(result->property("titleId").toString()));
        QObject *navigation = window->findChild<QObject *>("navigation");
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(SearchHistory::read(), QStringList{"Nova"});
        QCOMPARE(navigation->property("depth").toInt(), 2);
        auto *detail = navigation->property("currentItem").value<QQuickItem *>();
        QCOMPARE(detail->objectName(), QString("detailPage"));
        QCOMPARE(detail->property("titleId").toString(), result->property("titleId").toString());
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(navigation->property("depth").toInt(), 1);

        // Submitting a new keyword from the field saves it; emptying the field shows the invitation.
        field->forceActiveFocus();
        field->setProperty("text", "Echo");
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(SearchHistory::read(), QStringList({"Echo", "Nova"}));
        // A remote's OK key submits too.
        field->setProperty("text", "星河");
        QTest::keyClick(window, Qt::Key_Select);
        QCOMPARE(SearchHistory::read(), QStringList({"星河", "Echo", "Nova"}));
        QCOMPARE(window->activeFocusItem(), field);
        field->setProperty("text", "");
        QVERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), QString("想看点什么呢？"));

        // Activating a history entry fills the field. The list inserts the new
        // entries in place: their delegates come with the next layout.
        QTRY_COMPARE(itemsNamed(window->contentItem(), "historyEntry").size(), 3);
        auto entries = itemsNamed(window->contentItem(), "historyEntry");
        QQuickItem *nova = nullptr;
        for (QQuickItem *entry : entries) {
            if (entry->parentItem()->property("keyword").toString() == "Nova")
                nova = entry;
        }
        QVERIFY(nova);
        QMetaObject::invokeMethod(nova, "tapped");
        QCOMPARE(field->property("text").toString(), QString("Nova"));
        QCOMPARE(state->keyword(), QString("Nova"));

        // "清除" asks first, with "取消" focused: OK there keeps the history.
        auto *clear = window->findChild<QQuickItem *>("clearHistoryButton");
        auto *dialog = page->findChild<QObject *>("clearHistoryDialog");
        QVERIFY(clear && dialog);
        clear->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(window->activeFocusItem()->objectName(), QString("cancelClearButton"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(header->isVisible());
        QCOMPARE(SearchHistory::read().size(), 3);
        QCOMPARE(window->activeFocusItem(), clear);
        // Confirmed, it removes the history section; the focus goes back to the field.
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(window->activeFocusItem()->objectName(), QString("confirmClearButton"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!header->isVisible());
        QVERIFY(!Preferences::instance().contains("search_history"));
        QCOMPARE(window->activeFocusItem(), field);
    }
};

QTEST_MAIN(TestSearchPage)
#include "tst_search_page.moc"
