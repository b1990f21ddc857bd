// The detail screen on the real navigation stack, offscreen, against the local
// catalogue: its three views, the source tabs, the fallbacks and the arrow keys.
#include "catalogue_fixture.h"
#include "item_search.h"
#include "navigation_window.h"
#include "detail_page_state.h"
#include "spatial_navigator.h"
#include "video_page_state.h"
#include "video_player.h"
#include "common/favourites.h"
#include "common/watch_history.h"
#include "platform/preferences.h"
#include "app/qml_modules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>
#include <QtTest>
#include <clocale>

namespace {

// A detail answer for title 9 with `sources` sources of `episodes` episodes each,
// plus any fields of `extra` (a null value removes the field).
QByteArray detailBody(int sources, int episodes, const QJsonObject &extra = {})
{
    // Both lists run in step: names[s] belongs to groups[s], since the two joined fields are
    // matched by position.
    QStringList names, groups;
    for (int s = 0; s < sources; ++s) {
        names.append(QString("src%1").arg(s));
        QStringList list;
        // The first arg() fills both places of %1, the second fills %2. With e = 1 and s = 0 the
        // name is 第2集 and the path ends in s0/e2.mp4, so episode numbers count from 1 and sources
        // from 0.
        for (int e = 0; e < episodes; ++e)
            list.append(QString("第%1集$http://127.0.0.1:1/s%2/e%1.mp4").arg(e + 1).arg(s));
        // 0x23 is '#', the separator between episodes, written as a number because moc stumbles
        // over that character in some strings.
        groups.append(list.join(QChar(0x23)));
    }
    QJsonObject record{
        {"vod_id", 9},        {"vod_name", "测试影片"},      {"vod_remarks", "更新至10集"}, {"vod_year", "2023"},
        {"vod_area", "大陆"}, {"type_name", "剧情"},         {"vod_score", "8.5"},          {"vod_director", "导演甲"},
        {"vod_actor", "A,B"}, {"vod_content", "<p>简介</p>"}};
    // Without sources the two play fields are absent altogether, not present and empty.
    if (sources > 0) {
        record.insert("vod_play_from", names.join("$$$"));
        record.insert("vod_play_url", groups.join("$$$"));
    }
    // Applied last, so a caller can replace even the play fields built above, as
    // continueFromHistory() does.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().isNull())
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
    return QJsonDocument(QJsonObject{{"list", QJsonArray{record}}}).toJson(QJsonDocument::Compact);
}

} // namespace

// All cases share one engine, one window and one server. A case opens the detail screen over the
// root screen and may leave further screens open; init() and cleanup() bring the shared parts back
// to a known state between cases.
class TestDetailPageView : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    QTemporaryDir m_dir;
    // Declared after the catalogue and the directory, so it is destroyed before them and the QML
    // screens go while both still exist.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    CatalogueServer &server() { return *m_catalogue->server; }
    QQuickItem *navigation() const { return m_window->findChild<QQuickItem *>("navigation"); }
    int depth() const { return navigation()->property("depth").toInt(); }
    // Read afresh on each call, because opening or closing a screen changes it. item() and
    // detailState() search below this item only, so with the player on top they no longer reach
    // the detail screen.
    QQuickItem *top() const { return navigation()->property("currentItem").value<QQuickItem *>(); }
    QQuickItem *item(const QString &name) const { return findItem(top(), name); }
    DetailPageState *detailState() const { return top()->findChild<DetailPageState *>(); }

    QQuickItem *openDetail(const QString &titleId = "9")
    {
        // The call runs directly, as both sides live in the same thread, so the new screen is
        // already on top when top() is read.
        QMetaObject::invokeMethod(navigation(), "openDetail", Q_ARG(QVariant, titleId));
        return top();
    }

    // Opens the detail screen of a crafted title and waits for its content.
    bool openLoaded(const QByteArray &body)
    {
        // The answer has to be in place before the screen opens, as opening it is what sends the
        // request.
        server().setOverride("detail", 200, body);
        openDetail();
        // Loading also ends when the answer is a failure. The play button exists only with
        // content, so looking for it tells the two apart and makes this return false.
        return QTest::qWaitFor([&] { return !detailState()->isLoading(); }) && item("playButton");
    }

    QQuickItem *focusedTile() const
    {
        QQuickItem *focused = m_window->activeFocusItem();
        // Null covers two cases: nothing has the focus, or something that is not a tile has it.
        return focused && SpatialNavigator::isTile(focused) ? focused : nullptr;
    }

    static QStringList tabLabels(QQuickItem *tabs)
    {
        QStringList labels;
        // Stops at the first index without a tab, so tabs must be numbered from 0 without gaps. A
        // row without tabs gives an empty list.
        for (int i = 0; QQuickItem *tab = findItem(tabs, QString("sourceTab%1").arg(i)); ++i)
            labels.append(findItem(tab, "label")->property("text").toString());
        return labels;
    }

private slots:
    void initTestCase()
    {
        // The application object exists by now and may have taken the locale from the environment.
        // This keeps the point as decimal separator for the C number functions, so that "8.5" is
        // not read as 8.
        std::setlocale(LC_NUMERIC, "C");
        // The player opened from here needs no picture.
        VideoPlayer::setHeadlessByDefault(true);
        m_catalogue = std::make_unique<CatalogueFixture>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The size checks below multiply their fractions by this 1280 x 720.
        m_window = openNavigationWindow(*m_engine, m_dir, 1280, 720);
        QVERIFY(m_window);
        m_window->requestActivate();
        // Items get active focus only in an active window, and the key and focus checks depend on
        // it.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void init()
    {
        // Qt Test calls init() before each data row too, not just once per function. That is why
        // the file name below carries the row's tag as well; for a function without rows the tag
        // is null and that part stays empty.
        server().clearFaults();
        // A store of its own for every case: no watch history unless a case writes one.
        Preferences::instance().setFilePath(m_dir.filePath(
            QString("prefs-%1-%2.ini").arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()))));
    }

    void cleanup()
    {
        // Runs after a failed check as well, so the number of open screens is not known:
        // tabThenPlay() may stop with the player still open at depth 3. Depth 1 is the root
        // screen, which stays.
        while (depth() > 1)
            QMetaObject::invokeMethod(navigation(), "close");
    }

    // A long episode list builds only the buttons in reach, and the arrows
    // still walk down into the rows not built yet.
    void longEpisodeListIsBuiltLazily()
    {
        QVERIFY(openLoaded(detailBody(1, 2000)));
        QCOMPARE(detailState()->episodeModel()->count(), 2000);
        // Items are laid out while the window is polished, so counting the buttons earlier could
        // find too few.
        QVERIFY(QQuickTest::qWaitForPolish(m_window));
        // Counts the buttons that exist at the moment of the call; the number changes while the
        // focus walks down.
        const auto built = [this] {
            QList<QQuickItem *> buttons;
            findItems(item("episodeGrid"), "episode", buttons);
            return buttons.size();
        };
        QVERIFY2(built() > 0 && built() < 300, qPrintable(QString::number(built())));

        // The keys go to the item with the focus, so the walk has to start inside the grid.
        findItem(item("episodeGrid"), "episode0")->forceActiveFocus();
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(m_window, Qt::Key_Down);
        QQuickItem *focused = focusedTile();
        QVERIFY(focused);
        // Cuts off the seven letters of "episode", so "episode120" gives 120. A tile of another
        // name would give 0 and fail too.
        QVERIFY2(focused->objectName().mid(7).toInt() > 100, qPrintable(focused->objectName()));
        // Thirty lines further down the count is still far from 2000, so the walk does not leave a
        // trail of built buttons behind it.
        QVERIFY(built() < 400);
    }

    // The spinner while the record is on its way, then the content laid out in
    // fractions of the window; no tile has the focus.
    void loadingThenContent()
    {
        server().setOverride("detail", 200, detailBody(2, 3));
        // Holds the answer back long enough for the loading view to be looked at.
        server().setDelay("detail", 200);
        openDetail();
        QVERIFY(item("detailLoading")->isVisible());
        QVERIFY(!item("detailFailure")->isVisible());
        // Missing, not merely hidden: openLoaded() relies on this.
        QVERIFY(!item("playButton"));

        QTRY_VERIFY(item("playButton"));
        QVERIFY(!item("detailLoading")->isVisible());
        QCOMPARE(item("detailTitle")->property("text").toString(), QString("测试影片"));
        QQuickItem *poster = item("detailPoster");
        // In numbers: the poster is 204.8 by 324, the left column 320 wide, and the title's 32.4
        // pixels are rounded to 32.
        QCOMPARE(poster->width(), 0.16 * 1280);
        QCOMPARE(poster->height(), 0.45 * 720);
        QCOMPARE(item("playButton")->width(), 0.16 * 1280);
        QCOMPARE(item("detailLeftColumn")->width(), 0.25 * 1280);
        QCOMPARE(item("detailTitle")->property("font").value<QFont>().pixelSize(), qRound(0.045 * 720));
        QVERIFY(!focusedTile());
    }

    // An empty answer: the failure text and nothing the arrows could reach.
    void failureHasNothingFocusable()
    {
        server().setOverride("detail", 200, "{\"list\":[]}");
        QQuickItem *page = openDetail();
        QTRY_VERIFY(!detailState()->isLoading());
        QQuickItem *failure = item("detailFailure");
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->property("text").toString(), QString("获取详情失败"));
        QVERIFY(SpatialNavigator::tilesUnder(page).isEmpty());
        // With no tile on the page the navigator has no target, so the key must leave the focus
        // where it was.
        QTest::keyClick(m_window, Qt::Key_Down);
        QVERIFY(!focusedTile());
    }

    void fallbacks_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("remarks missing") << QJsonObject{{"vod_remarks", QJsonValue::Null}} << "detailTag" << "高清";
        // A missing field gets the fallback text, but an empty one is shown empty. The synopsis
        // rows below make the same distinction.
        QTest::newRow("remarks empty") << QJsonObject{{"vod_remarks", ""}} << "detailTag" << "";
        QTest::newRow("score missing") << QJsonObject{{"vod_score", QJsonValue::Null}} << "detailScore" << "0.0";
        QTest::newRow("director missing") << QJsonObject{{"vod_director", QJsonValue::Null}} << "directorRow" << "未知";
        QTest::newRow("actors missing") << QJsonObject{{"vod_actor", QJsonValue::Null}} << "actorRow" << "未知";
        // Only the ASCII comma separates names; the full-width one stays inside "C，D".
        QTest::newRow("actors joined") << QJsonObject{{"vod_actor", "A,B,C，D"}} << "actorRow" << "A / B / C，D";
        // clang-format on
        // Tags removed, character references decoded.
        // clang-format off
        QTest::newRow("synopsis tags") << QJsonObject{{"vod_content", "<p>Hello<br/>world</p>&amp;"}}
                                       << "detailSynopsis" << "Helloworld&";
        QTest::newRow("synopsis missing") << QJsonObject{{"vod_content", QJsonValue::Null}} << "detailSynopsis" << "暂无介绍";
        QTest::newRow("synopsis empty") << QJsonObject{{"vod_content", ""}} << "detailSynopsis" << "";
        // Unlike the synopsis, the title keeps its tags and shows them as typed.
        QTest::newRow("markup stays text") << QJsonObject{{"vod_name", "<b>粗</b>"}} << "detailTitle" << "<b>粗</b>";
        // clang-format on
    }

    void fallbacks()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, itemName);
        QFETCH(QString, shown);
        QVERIFY(openLoaded(detailBody(1, 1, fields)));
        QQuickItem *text = item(itemName);
        // The director and actor rows hold a heading and a "value" item, and the text is in the
        // latter. The other names lead to the text item itself.
        if (QQuickItem *value = findItem(text, "value"))
            text = value;
        QCOMPARE(text->property("text").toString(), shown);
        // By default a QML Text guesses the format and would render "<b>粗</b>" in bold, so plain
        // text has to be set explicitly.
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // A remark far too long is cut in its badge: the badge, and the facts beside
    // it, stay on the screen.
    void longRemarksStayOnTheScreen()
    {
        QVERIFY(openLoaded(detailBody(1, 1, QJsonObject{{"vod_remarks", QString(500, u'更')}})));
        QQuickItem *badge = item("detailTagBadge");
        QQuickItem *row = item("detailInfoRow");
        QVERIFY(badge && row);
        const QRectF screen(QPointF(0, 0), m_window->size());
        // Mapped to scene coordinates, so the offsets of the parents count and the row can be
        // compared with the window's rectangle.
        const QRectF shown = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        QVERIFY2(screen.contains(shown), qPrintable(QString("the facts row reaches x = %1").arg(shown.right())));
        QVERIFY(badge->width() < screen.width() / 2);
        // Shows that the text was cut short and does not merely spill out of a narrow badge.
        QVERIFY(item("detailTag")->property("truncated").toBool());
    }

    void sourcesAndTabs_data()
    {
        QTest::addColumn<int>("sources");
        QTest::addColumn<bool>("episodesShown");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("no sources") << 0 << false << QStringList();
        // A single source shows its episodes but no tabs, as there is nothing to choose between.
        QTest::newRow("one source") << 1 << true << QStringList();
        QTest::newRow("four sources") << 4 << true << QStringList({"主线路", "线路二", "线路三", "线路4"});
    }

    void sourcesAndTabs()
    {
        QFETCH(int, sources);
        QFETCH(bool, episodesShown);
        QFETCH(QStringList, tabs);
        QVERIFY(openLoaded(detailBody(sources, 3)));
        QCOMPARE(item("episodesHeading")->isVisible(), episodesShown);
        QCOMPARE(item("episodeGrid")->isVisible(), episodesShown);
        QQuickItem *tabRow = item("sourceTabs");
        QCOMPARE(tabRow->isVisible(), !tabs.isEmpty());
        QCOMPARE(tabLabels(tabRow), tabs);
        // 0.045 * 720 + 12 makes 44.4: a share of the window height plus a fixed 12 pixels.
        if (!tabs.isEmpty())
            QCOMPARE(tabRow->property("height").toReal(), 0.045 * 720 + 12);
    }

    void focusParameters_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<qreal>("focusScale");
        // The values in the rows must have exactly the column's type: writing 25 in place of 25.0
        // would stop the test, as an int is not converted to qreal.
        QTest::addColumn<qreal>("radius");
        QTest::newRow("play") << "playButton" << 1.1 << 25.0;
        QTest::newRow("back") << "backButton" << 1.1 << 25.0;
        QTest::newRow("favourite") << "favouriteButton" << 1.1 << 25.0;
        QTest::newRow("tab") << "sourceTab1" << 1.1 << 20.0;
        QTest::newRow("episode") << "episode0" << 1.1 << 8.0;
    }

    void focusParameters()
    {
        QFETCH(QString, tile);
        QFETCH(qreal, focusScale);
        QFETCH(qreal, radius);
        // Two sources are the least that gives a sourceTab1.
        QVERIFY(openLoaded(detailBody(2, 2)));
        QCOMPARE(item(tile)->property("focusScale").toReal(), focusScale);
        QCOMPARE(item(tile)->property("borderRadius").toReal(), radius);
    }

    // The third tab, then the play button or the fifth episode: the player
    // opens at that source with the right episode, on top of the detail screen.
    void tabThenPlay_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("episode");
        QTest::newRow("play button") << "playButton" << 0;
        QTest::newRow("fifth episode") << "episode4" << 4;
    }

    void tabThenPlay()
    {
        QFETCH(QString, button);
        QFETCH(int, episode);
        QVERIFY(openLoaded(detailBody(4, 6)));
        // Kept to show after closing the player that the very same item is back, not a new screen.
        QQuickItem *detail = top();
        // Has to be attached now: once the player is on top, detailState() finds no detail state
        // to watch.
        QSignalSpy requests(detailState(), &DetailPageState::playRequested);
        item("sourceTab2")->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(detailState()->sourceIndex(), 2);
        // Choosing a tab only switches the source; the depth shows that no player was opened.
        QCOMPARE(depth(), 2);
        QVERIFY(findItem(item("sourceTab2"), "label")->property("color").value<QColor>() == QColor("white"));

        item(button)->forceActiveFocus();
        // Select here, Return above and Enter in backButtonCloses() all have to act as OK.
        QTest::keyClick(m_window, Qt::Key_Select);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.first(), QVariantList({"9", 2, episode}));
        QCOMPARE(depth(), 3);
        QQuickItem *player = top();
        QCOMPARE(player->objectName(), QString("videoPage"));
        QCOMPARE(player->property("titleId").toString(), QString("9"));
        QCOMPARE(player->property("sourceIndex").toInt(), 2);
        QCOMPARE(player->property("episodeIndex").toInt(), episode);

        // Back from the player: the screen as it was left.
        QMetaObject::invokeMethod(navigation(), "close");
        QCOMPARE(top(), detail);
        QCOMPARE(detailState()->sourceIndex(), 2);
    }

    // With a watch-history entry the play button continues its episode from the
    // stored position (an episode watched to its end from 0) and the episode's
    // button is marked; without one (or with an episode the record no longer
    // has) it plays the first episode as before.
    void continueFromHistory_data()
    {
        QTest::addColumn<int>("entrySource"); // -1: no entry
        QTest::addColumn<int>("entryEpisode");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("episode");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("below");
        // The clip is ten seconds long by its entry, and the position must lie in [from, below). A
        // start from 0 has to be seen before 3.0, which a wrong start at the stored 7 could not
        // meet.
        QTest::newRow("no entry") << -1 << 0 << 0 << "立即播放" << 0 << 0 << 0.0 << 3.0;
        QTest::newRow("middle of an episode") << 1 << 2 << 7 << "继续播放 · 第3集" << 1 << 2 << 7.0 << 10.5;
        // A stored position equal to the duration, 10 of 10, keeps the episode but starts it from
        // 0.
        QTest::newRow("watched to its end") << 1 << 2 << 10 << "继续播放 · 第3集" << 1 << 2 << 0.0 << 3.0;
        // Episode index 9 does not exist among four episodes, so the entry is ignored and the
        // first episode is offered.
        QTest::newRow("episode gone") << 0 << 9 << 7 << "立即播放" << 0 << 0 << 0.0 << 3.0;
    }

    void continueFromHistory()
    {
        QFETCH(int, entrySource);
        QFETCH(int, entryEpisode);
        QFETCH(int, stored);
        QFETCH(QString, text);
        QFETCH(int, source);
        QFETCH(int, episode);
        QFETCH(double, from);
        QFETCH(double, below);
        QVERIFY(server().ensureMedia());
        const QString clip = server().baseUrl().toString() + "/media/clip.mp4";
        QStringList groups;
        for (int s = 0; s < 2; ++s) {
            QStringList episodes;
            // Both sources use the same clip; the query part ?s=0 or ?s=1 keeps their addresses
            // apart.
            for (int e = 0; e < 4; ++e)
                episodes.append(QString("第%1集$%2?s=%3").arg(e + 1).arg(clip).arg(s));
            groups.append(episodes.join(QChar(0x23)));
        }
        // Written before the screen opens, because the button's text and the marked episode are
        // checked as soon as it has loaded.
        if (entrySource >= 0) {
            WatchHistory::Snapshot entry;
            entry.record = {{"vod_id", 9}, {"vod_name", "测试影片"}};
            entry.titleId = "9";
            entry.sourceIndex = entrySource;
            entry.episodeIndex = entryEpisode;
            entry.episodeName = QString("第%1集").arg(entryEpisode + 1);
            entry.positionSeconds = stored;
            entry.durationSeconds = 10;
            QVERIFY(WatchHistory::save(entry));
            // The position is kept in two places, in the entry and under a key made of title,
            // source and episode. Both get the same value, so they cannot contradict each other.
            QVERIFY(WatchHistory::storeProgress(WatchHistory::progressKey("9", entrySource, entryEpisode), stored));
        }
        QVERIFY(openLoaded(detailBody(2, 4, {{"vod_play_from", "a$$$b"}, {"vod_play_url", groups.join("$$$")}})));
        QQuickItem *play = item("playButton");
        QCOMPARE(findItem(play, "label")->property("text").toString(), text);
        // The grid shows the source watched, its episode marked.
        QList<int> marked;
        // The grid holds the episodes of the selected source only, so episode2 means the third
        // episode of that source.
        for (int e = 0; e < 4; ++e) {
            if (item(QString("episode%1").arg(e))->property("lastWatched").toBool())
                marked.append(e);
        }
        QCOMPARE(detailState()->sourceIndex(), source);
        // The expected mark follows from the button's text: 立即播放 goes with no mark, any other text
        // with the episode to be continued.
        QCOMPARE(marked, text == "立即播放" ? QList<int>() : QList<int>{episode});

        play->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(top()->objectName(), QString("videoPage"));
        auto *player = top()->findChild<VideoPageState *>();
        QTRY_COMPARE(player->sourceIndex(), source);
        QCOMPARE(player->episodeIndex(), episode);
        QTRY_VERIFY_WITH_TIMEOUT(player->playerReady(), 10000);
        // Reaching 0.5 while playing shows that playback really moves, also in the rows that start
        // from 0.
        QTRY_VERIFY_WITH_TIMEOUT(player->player()->isPlaying() && player->player()->position() >= 0.5, 5000);
        // Read once, so that both bounds judge the same moment while the clip plays on.
        const double position = player->player()->position();
        QVERIFY2(position >= from && position < below, qPrintable(QString::number(position)));
    }

    void backButtonCloses()
    {
        QVERIFY(openLoaded(detailBody(1, 1)));
        item("backButton")->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Enter);
        QCOMPARE(depth(), 1);
    }

    // OK on the favourite button adds the title to the favourites and again
    // takes it out; its text and heart follow, also when the screen opens anew.
    void favouriteButtonToggles()
    {
        QVERIFY(openLoaded(detailBody(1, 1)));
        // Looks the button up on each call, since closing and reopening the screen replaces it.
        const auto shows = [this](const QString &text, const QString &icon) {
            QQuickItem *button = item("favouriteButton");
            return button && findItem(button, "label")->property("text").toString() == text
                   && findItem(button, "icon")->property("name").toString() == icon;
        };
        QVERIFY(shows("收藏", "favorite_border"));
        // The first round adds the title and the second removes it. The second starts on the
        // screen reopened at the end of the first, so it also shows that a reopened button toggles
        // from the stored state.
        for (const bool added : {true, false}) {
            item("favouriteButton")->forceActiveFocus();
            QTest::keyClick(m_window, Qt::Key_Return);
            QCOMPARE(Favourites::contains("9"), added);
            QVERIFY(shows(added ? "已收藏" : "收藏", added ? "favorite" : "favorite_border"));
            // Changing the text and the icon must not cost the button its focus.
            QCOMPARE(focusedTile(), item("favouriteButton"));
            QMetaObject::invokeMethod(navigation(), "close");
            QVERIFY(openLoaded(detailBody(1, 1)));
            QVERIFY(shows(added ? "已收藏" : "收藏", added ? "favorite" : "favorite_border"));
        }
        QCOMPARE(Favourites::read().size(), 0);
    }

    // The arrows move by screen position: the three buttons above each other,
    // the tabs in a row, the episodes in their wrapped lines.
    void arrowKeys_data()
    {
        QTest::addColumn<QString>("from");
        // The keys are stored as int to match this column, and arrowKeys() turns them back into
        // Qt::Key.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("play down") << "playButton" << int(Qt::Key_Down) << "backButton";
        QTest::newRow("back up") << "backButton" << int(Qt::Key_Up) << "playButton";
        QTest::newRow("back down") << "backButton" << int(Qt::Key_Down) << "favouriteButton";
        QTest::newRow("favourite up") << "favouriteButton" << int(Qt::Key_Up) << "backButton";
        QTest::newRow("tab right") << "sourceTab0" << int(Qt::Key_Right) << "sourceTab1";
        QTest::newRow("tab left") << "sourceTab2" << int(Qt::Key_Left) << "sourceTab1";
        QTest::newRow("tab down") << "sourceTab0" << int(Qt::Key_Down) << "episode0";
        QTest::newRow("episode up") << "episode0" << int(Qt::Key_Up) << "sourceTab0";
        QTest::newRow("episode right") << "episode0" << int(Qt::Key_Right) << "episode1";
        // From the first episode of a line, left leaves the grid for the column of buttons.
        QTest::newRow("episode left to the buttons") << "episode0" << int(Qt::Key_Left) << "playButton";
    }

    void arrowKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        // Three sources provide sourceTab2, and forty episodes fill more than one line.
        QVERIFY(openLoaded(detailBody(3, 40)));
        item(from)->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key(key));
        QCOMPARE(focusedTile(), item(to));
    }

    // Down through the wrapped lines reaches the next line of episodes, below
    // and not beside the one it came from.
    void episodeLinesWrap()
    {
        QVERIFY(openLoaded(detailBody(1, 40)));
        QQuickItem *first = item("episode0");
        first->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Down);
        QQuickItem *below = focusedTile();
        QVERIFY(below && below != first);
        QVERIFY(below->objectName().startsWith("episode"));
        // The new tile must start below the bottom edge of the first one; a neighbour in the same
        // line would have the same y.
        QVERIFY(below->mapToScene({0, 0}).y() > first->mapToScene({0, 0}).y() + first->height());
        // The same x means that the focus went straight down and stayed in its column.
        QCOMPARE(below->mapToScene({0, 0}).x(), first->mapToScene({0, 0}).x());
    }
};

QTEST_MAIN(TestDetailPageView)
#include "tst_detail_page_view.moc"
