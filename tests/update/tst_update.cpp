// The update check: version comparison, reading the offer, the check against
// the local catalogue, the dialog's buttons and the link launcher's schemes.
#include "catalogue_fixture.h"
#include "log_capture.h"
#include "pressure_probe.h"
#include "update_util.h"
#include "app/qml_modules.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Stands in for the system's handler of links.
class LinkReceiver : public QObject {
    Q_OBJECT
public:
    // Links in the order they arrived. init() empties the list, so each test counts from zero.
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name "open" given in initTestCase and calls it with
    // the link. A rename has to be made in both places.
    void open(const QUrl &url) { opened.append(url); }
};

namespace {

// Refused schemes are watched as well as http and https: a link that slipped through then lands in
// LinkReceiver, where the tests count it, instead of starting a program on the machine.
const QStringList kWatchedSchemes{"http", "https", "ftp", "file", "javascript", "mailto"};

// The window every test works in. Dialogs hang under "home", the item passed to checkUpdate, and
// the window's size is the limit oversizedTexts measures against.
const char *kHarness = R"(
import QtQuick

Window {
    width: 1280
    height: 720
    visible: true
    Item { objectName: "home"; anchors.fill: parent }
}
)";

// Reads the text of a named item under the dialog. A missing item gives a marker with its name, so
// a comparison fails with a readable message instead of following a null pointer.
QString textOf(QObject *dialog, const char *name)
{
    auto *item = dialog->findChild<QQuickItem *>(name);
    return item ? item->property("text").toString() : QString("<missing %1>").arg(name);
}

// JSON written with single quotes, for readable tables.
QByteArray json(const char *text)
{
    // Replaces each single quote, so a text in these tables cannot hold an apostrophe.
    return QByteArray(text).replace('\'', '"');
}

// Presses the middle of an item through the window, so that whatever lies on top of it would take
// the click.
void click(QQuickWindow *window, QQuickItem *item)
{
    // mouseClick wants window coordinates: an item of 100 by 40 at scene position (200, 300) is
    // clicked at (250, 320).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// One engine and one window serve all tests. What a test leaves behind is therefore undone around
// each row: init() resets the recorded links and the version, cleanup() removes the dialog.
class TestUpdate : public QObject {
    Q_OBJECT

    LinkReceiver m_receiver;
    // Owns the harness window. QTEST_MAIN makes this test object after the application, so the
    // engine is also destroyed before the application.
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // Valid once initTestCase has found a root object: first() must not be called on an empty
    // list.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first()); }
    QQuickItem *home() const { return window()->findChild<QQuickItem *>("home"); }
    // Null while no dialog exists under the home item. The tests use that as the sign that nothing
    // was offered.
    QObject *dialog() const { return home()->findChild<QObject *>("updateDialog"); }

private slots:
    // The link handlers are set before any dialog can exist. A failed check here keeps the test
    // functions from running at all.
    void initTestCase()
    {
        // One receiver serves all the schemes, so a single list shows everything that was handed
        // over, in order.
        for (const QString &scheme : kWatchedSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_receiver, "open");
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath("qrc:/");
        m_engine->loadData(kHarness);
        // loadData has no return value. QML that did not load shows only as an empty root list,
        // and window() depends on it being filled.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        // Clicks and key presses in later tests need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // The handlers point at m_receiver, a member of this object, so they are taken away before it
    // is destroyed.
    void cleanupTestCase()
    {
        for (const QString &scheme : kWatchedSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Runs before each data row, not just once per test function, so launcherSchemes can expect
    // exactly 0 or 1 links in a row.
    void init()
    {
        m_receiver.opened.clear();
        QCoreApplication::setApplicationVersion(QString());
    }

    // Deletes at once, so dialog() cannot find the last row's dialog in the next row. After a row
    // without a dialog this deletes null, which does nothing.
    void cleanup() { delete dialog(); }

    // The rule the rows pin down: parts are compared as numbers from the left, the first
    // difference decides, a part that is not a number counts as 0, and when all shared parts are
    // equal the longer version is the newer one.
    void isNewer_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // clang-format off
        QTest::newRow("patch") << "1.0.1" << "1.0.0" << true;
        // The second parts decide: 10 is more than 9, although "1.10" sorts before "1.9" as text.
        QTest::newRow("parts are numbers") << "1.10" << "1.9" << true;
        // 2 against 1 settles it, and the larger parts further right in 1.9.9 no longer count.
        QTest::newRow("first part decides") << "2.0" << "1.9.9" << true;
        QTest::newRow("equal") << "1.0.0" << "1.0.0" << false;
        // Both start with 1, 0; the extra third part makes the offer newer although its value is
        // 0.
        QTest::newRow("more parts") << "1.0.0" << "1.0" << true;
        QTest::newRow("fewer parts") << "1.0" << "1.0.0" << false;
        // The third part "0-beta" is not a number and reads as 0, so both sides are 1, 2, 0 and
        // nothing is newer.
        QTest::newRow("suffix counts as 0") << "1.2.0-beta" << "1.2.0" << false;
        QTest::newRow("older") << "1.8.9" << "1.9.0" << false;
        // Reads as 0.1 against 0.0.
        QTest::newRow("letters count as 0") << "a.1" << "0.0" << true;
        // The empty middle part reads as 0, giving 1, 0, 1 against 1, 0, 0.
        QTest::newRow("empty part") << "1..1" << "1.0.0" << true;
        // clang-format on
    }
    void isNewer()
    {
        QFETCH(QString, offered);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(UpdateUtil::isNewer(offered, current), newer);
    }

    // In rows without an offer the version, link and description columns stay empty and are not
    // compared. The error column is compared in all rows.
    void offerFromTheConfig_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("error");
        // Expected where the description is missing or null, but not where it is an empty string.
        const QString fallback = "发现新版本，请更新体验更多功能。";
        // clang-format off
        QTest::newRow("mac link first")
            << json("{'data':{'app_version':'1.2.0','app_update_desc':'1. 新功能','app_download_mac':'https://a/m','app_download_url':'https://a/u'}}")
            << true << "1.2.0" << "https://a/m" << "1. 新功能" << "";
        // An empty mac link counts as missing and the general link takes its place. An empty
        // description, further down, is kept as it is.
        QTest::newRow("empty mac link falls back")
            << json("{'data':{'app_version':'1.2.0','app_download_mac':'','app_download_url':'https://a/u'}}")
            << true << "1.2.0" << "https://a/u" << fallback << "";
        QTest::newRow("null mac link falls back")
            << json("{'data':{'app_version':'1.2.0','app_download_mac':null,'app_download_url':'https://a/u'}}")
            << true << "1.2.0" << "https://a/u" << fallback << "";
        // The catalogue may blank the description on purpose to the reader's eye: only a missing
        // or null one brings in the fallback text.
        QTest::newRow("empty description stays empty")
            << json("{'data':{'app_version':'1.2.0','app_update_desc':'','app_download_url':'https://a/u'}}")
            << true << "1.2.0" << "https://a/u" << "" << "";
        QTest::newRow("null description falls back")
            << json("{'data':{'app_version':'1.2.0','app_update_desc':null,'app_download_url':'https://a/u'}}")
            << true << "1.2.0" << "https://a/u" << fallback << "";
        QTest::newRow("number version")
            << json("{'data':{'app_version':1.2,'app_download_url':'https://a/u'}}")
            << true << "1.2" << "https://a/u" << fallback << "";
        // The double nearest to 1.1 is slightly larger than 1.1. The version must come out in its
        // short form, or the long tail would be compared as a huge second part.
        QTest::newRow("number version not exact in binary")
            << json("{'data':{'app_version':1.1,'app_download_url':'https://a/u'}}")
            << true << "1.1" << "https://a/u" << fallback << "";
        // An offer needs both a version and a link. Lacking either one is an ordinary answer: no
        // offer and no error.
        QTest::newRow("no links") << json("{'data':{'app_version':'1.2.0'}}")
                                  << false << "" << "" << "" << "";
        QTest::newRow("no version") << json("{'data':{'app_download_url':'https://a/u'}}")
                                    << false << "" << "" << "" << "";
        QTest::newRow("no data") << json("{'code':1}") << false << "" << "" << "" << "";
        // Data of the wrong type is an error with a text, unlike data that is absent in the row
        // above.
        QTest::newRow("data not a map") << json("{'data':[1]}") << false << "" << "" << ""
                                        << "TypeError: data is not a map";
        // clang-format on
    }
    void offerFromTheConfig()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, offered);
        QFETCH(QString, version);
        QFETCH(QString, link);
        QFETCH(QString, description);
        QFETCH(QString, error);
        QString readError;
        // Text that does not parse becomes an empty object here, so a mistyped row would behave
        // like "no data" instead of reporting its mistake.
        const std::optional<UpdateOffer> offer
            = UpdateUtil::offerFrom(QJsonDocument::fromJson(answer).object(), &readError);
        QCOMPARE(readError, error);
        QCOMPARE(offer.has_value(), offered);
        if (offer) {
            QCOMPARE(offer->version, version);
            QCOMPARE(offer->link, link);
            QCOMPARE(offer->description, description);
        }
    }

    // The whole check against the local catalogue (empty answer: its own sample config, 2.0.0).
    void checkAgainstTheCatalogue_data()
    {
        // An empty title means that no dialog may appear, and an empty logged text that no update
        // error may be logged.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("logged");
        // clang-format off
        QTest::newRow("sample config, this build") << 200 << QByteArray() << "" << "发现新版本 V2.0.0" << "";
        QTest::newRow("more parts") << 200 << json("{'data':{'app_version':'1.0.0','app_download_url':'https://a/u'}}")
                                    << "1.0" << "发现新版本 V1.0.0" << "";
        // Read as 1.2 against 1.1.9: the second parts, 2 and 1, decide.
        QTest::newRow("number version") << 200 << json("{'data':{'app_version':1.2,'app_download_url':'https://a/u'}}")
                                        << "1.1.9" << "发现新版本 V1.2" << "";
        QTest::newRow("equal") << 200 << json("{'data':{'app_version':'1.9.0','app_download_url':'https://a/u'}}")
                               << "1.9.0" << "" << "";
        // clang-format on
        // 1.1 is the double 1.100000000000000088...: read as "1.1", it is older than 1.9.0.
        // clang-format off
        QTest::newRow("older number version") << 200 << json("{'data':{'app_version':1.1,'app_download_url':'https://a/u'}}")
                                              << "1.9.0" << "" << "";
        QTest::newRow("newer number version") << 200 << json("{'data':{'app_version':2.1,'app_download_url':'https://a/u'}}")
                                              << "1.9.0" << "发现新版本 V2.1" << "";
        // 9.0 would be newer than what runs, but without a link there is no offer to show.
        QTest::newRow("no link") << 200 << json("{'data':{'app_version':'9.0'}}") << "" << "" << "";
        QTest::newRow("no data") << 200 << json("{'code':1}") << "" << "" << "";
        QTest::newRow("data not a map") << 200 << json("{'data':'x'}") << ""
                                        << "" << "Check update error: TypeError: data is not a map";
        // A failed request is silent for this check: no dialog, and no line starting with "Check
        // update error: ".
        QTest::newRow("request failed") << 500 << QByteArray("oops") << "" << "" << "";
        // clang-format on
    }
    // Runs one full check per row and reads the outcome from three places: the server's request
    // count, the log and the dialog under the home item.
    void checkAgainstTheCatalogue()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, appVersion);
        QFETCH(QString, title);
        QFETCH(QString, logged);
        CatalogueFixture catalogue;
        if (!answer.isEmpty())
            catalogue.server->setOverride("config", status, answer);
        // Has to be set before checkUpdate, because the offer is compared with the running
        // version.
        QCoreApplication::setApplicationVersion(appVersion);
        LogCapture log;
        // Attached before the request is made, so its finish cannot be missed.
        QSignalSpy answers(Api::network(), &QNetworkAccessManager::finished);

        UpdateUtil::checkUpdate(home());
        // An absent dialog proves something only after the answer has finished, so both branches
        // below wait for this first.
        QVERIFY(QTest::qWaitFor([&] { return answers.count() == 1; }, 5000));
        QCOMPARE(catalogue.server->requestCount("config"), 1);
        QCOMPARE(log.count("Check update error: "), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
        if (title.isEmpty()) {
            QVERIFY(!dialog());
            return;
        }
        QVERIFY(dialog());
        QTRY_VERIFY(dialog()->property("visible").toBool());
        QCOMPARE(textOf(dialog(), "updateTitle"), title);
    }

    // The home screen gone before the answer: nothing is shown.
    void answerAfterTheHomeScreenIsGone()
    {
        CatalogueFixture catalogue;
        // The delay leaves time to delete the item while its answer is still on the way.
        catalogue.server->setDelay("config", 200);
        QSignalSpy answers(Api::network(), &QNetworkAccessManager::finished);
        auto *gone = new QQuickItem(home());
        UpdateUtil::checkUpdate(gone);
        // The request must have reached the server before the item goes; otherwise the test would
        // cover a check that was never sent.
        QTRY_COMPARE(catalogue.server->requestCount("config"), 1);
        delete gone;
        // finished is emitted for an aborted reply as well as for a complete one, so this wait
        // ends either way.
        QVERIFY(QTest::qWaitFor([&] { return answers.count() == 1; }, 5000));
        QVERIFY(!dialog());
    }

    // A newer check ends the request of the one before: a slow config answer
    // holds at most one connection, however many loads succeeded.
    void newerCheckEndsTheLastOne()
    {
        CatalogueFixture catalogue;
        // Long enough for the first answer to be still pending when the second check starts.
        catalogue.server->setDelay("config", 1500);
        LogCapture log;
        QSignalSpy answers(Api::network(), &QNetworkAccessManager::finished);
        UpdateUtil::checkUpdate(home());
        QTRY_COMPARE(catalogue.server->requestCount("config"), 1);
        UpdateUtil::checkUpdate(home());
        QTRY_COMPARE(catalogue.server->closedByClient(), 1);
        // Two finishes are expected: the first request as it is aborted, and the second one after
        // its 1500 ms delay.
        QVERIFY(QTest::qWaitFor([&] { return answers.count() == 2; }, 5000));
        QCOMPARE(catalogue.server->requestCount("config"), 2);
        // Ending the older request is intended and must not be logged as a network failure.
        QVERIFY(!log.contains("Network Error"));
    }

    // Walks one dialog through all its answers. The steps build on each other: the link recorded
    // by the first click is still the only one after the refused link.
    void dialogButtons()
    {
        QObject *shown
            = UpdateUtil::showUpdateDialog(home(), {"1.2.0", "https://example.com/app.dmg", "第一行\n第二行"});
        QVERIFY(shown);
        // Becomes null when the dialog is deleted, which is how the end of this test sees that
        // closing also destroys it.
        QPointer<QObject> dialog(shown);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(textOf(dialog, "updateTitle"), QString("发现新版本 V1.2.0"));
        QCOMPARE(textOf(dialog, "updateDescription"), QString("第一行\n第二行"));
        QCOMPARE(dialog->property("width").toReal(), 450.0);
        // No button takes the focus when it opens.
        QVERIFY(!window()->activeFocusItem() || !window()->activeFocusItem()->property("tvFocusable").toBool());

        // A click beside it leaves it open.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->property("visible").toBool());

        // "立即更新" hands an https link to the system and stays open.
        auto *update = dialog->findChild<QQuickItem *>("updateButton");
        // Looked up as a plain QObject because the notice keeps its text in a separate
        // contentItem, read further down.
        auto *notice = dialog->findChild<QObject *>("updateNotice");
        click(window(), update);
        QCOMPARE(m_receiver.opened, QList<QUrl>{QUrl("https://example.com/app.dmg")});
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(!notice->property("visible").toBool());

        // Any other scheme: nothing is handed over, the notice shows, the dialog stays.
        dialog->setProperty("link", "ftp://example.com/app.dmg");
        click(window(), update);
        // Still 1: the https link from the click before, with nothing added for ftp.
        QCOMPARE(m_receiver.opened.size(), 1);
        QVERIFY(notice->property("visible").toBool());
        QCOMPARE(notice->property("contentItem").value<QQuickItem *>()->property("text").toString(),
                 QString("无法打开下载链接"));
        QVERIFY(dialog->property("visible").toBool());

        // The arrows reach the buttons; OK on "以后再说" closes the dialog.
        QTest::keyClick(window(), Qt::Key_Down);
        // Down has to land on a button, but the test does not fix which one. If it is not
        // "laterButton", a single Left must reach it.
        QQuickItem *focused = window()->activeFocusItem();
        QVERIFY(focused && focused->property("tvFocusable").toBool());
        if (focused->objectName() != "laterButton")
            QTest::keyClick(window(), Qt::Key_Left);
        QCOMPARE(window()->activeFocusItem()->objectName(), QString("laterButton"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(dialog.isNull());
    }

    // Texts far too long for the dialog, from the catalogue: the version and the
    // description are cut, the description scrolls with the arrows in a box that
    // leaves the buttons on the screen, the interface thread is never held, and
    // Escape answers "以后再说".
    void oversizedTexts()
    {
        CatalogueFixture catalogue;
        // 1002 characters. The first part alone, 9 against 1, makes it newer than 1.0.0.
        const QString version = "9." + QString(1000, u'9');
        QString description;
        for (int line = 0; description.size() < 1000 * 1000 / 3; ++line) // 1 MB in UTF-8
            description += QString("第%1行 ").arg(line) + QString(40, u'很') + u'\n';
        const QJsonObject config{{"data", QJsonObject{{"app_version", version},
                                                      {"app_download_url", "https://example.com/app.dmg"},
                                                      {"app_update_desc", description}}}};
        catalogue.server->setOverride("config", 200, QJsonDocument(config).toJson(QJsonDocument::Compact));
        QCoreApplication::setApplicationVersion("1.0.0");

        // The optional sets the span that is measured: emplace starts the probe just before the
        // check, and reset stops it before the key presses below.
        std::optional<PressureProbe> probe;
        probe.emplace();
        UpdateUtil::checkUpdate(home());
        QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
        // A held thread is noticed only at the probe's next 20 ms tick, so a few more ticks are
        // allowed to pass before reading.
        QTest::qWait(100);
        const qint64 busyMs = probe->longestBusyMs();
        probe.reset();
        // Uses the busy time and not the lateness, so a loaded machine does not fail the test. A
        // tick after 150 ms with 140 ms of work counts as 120 ms.
        QVERIFY2(busyMs < 200, qPrintable(QString("held %1 ms").arg(busyMs)));

        QCOMPARE(textOf(dialog(), "updateTitle"), "发现新版本 V" + version.left(UpdateUtil::kMaxVersionChars));
        QCOMPARE(textOf(dialog(), "updateDescription"), description.left(UpdateUtil::kMaxDescriptionChars));
        const QRectF screen(QPointF(0, 0), window()->size());
        for (const char *name : {"updateTitle", "laterButton", "updateButton"}) {
            auto *item = dialog()->findChild<QQuickItem *>(name);
            QVERIFY(item);
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            // contains() needs the whole box inside the window, so a button cut off at the edge
            // fails too.
            QVERIFY2(screen.contains(box), name);
        }

        // Down scrolls the description to its end; then the arrows go to the buttons.
        auto *view = dialog()->findChild<QQuickItem *>("updateDescriptionView");
        // Without content taller than the view the scrolling checks below would prove nothing.
        QVERIFY(view && view->property("contentHeight").toReal() > view->height());
        QCOMPARE(view->property("contentY").toReal(), 0.0);
        QTest::keyClick(window(), Qt::Key_Down);
        QVERIFY(view->property("contentY").toReal() > 0);
        // Stops at the first button that takes the focus. The limit of 200 presses keeps a dialog
        // that never lets go of the arrows from hanging the test.
        for (int i = 0; i < 200 && !window()->activeFocusItem()->property("tvFocusable").toBool(); ++i)
            QTest::keyClick(window(), Qt::Key_Down);
        QVERIFY(window()->activeFocusItem()->property("tvFocusable").toBool());
        // Exactly the bottom: content of 1000 in a view of 300 would end at 700. The focus must
        // not move on earlier.
        QCOMPARE(view->property("contentY").toReal(), view->property("contentHeight").toReal() - view->height());

        QPointer<QObject> shown(dialog());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(shown.isNull());
    }

    // Only http and https links with a host reach the system's handler.
    void launcherSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("https") << "https://example.com/a.zip" << true;
        QTest::newRow("http") << "http://example.com/a.zip" << true;
        // QUrl lower-cases the scheme while parsing, so the spelling in the link makes no
        // difference.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com/a.zip" << true;
        QTest::newRow("ftp") << "ftp://example.com/a.zip" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mailto") << "mailto:a@example.com" << false;
        QTest::newRow("no scheme") << "example.com/a.zip" << false;
        // The authority between the slashes is empty; an accepted scheme is not enough.
        QTest::newRow("no host") << "https:///a.zip" << false;
        QTest::newRow("does not parse") << "http://exa mple.com/" << false;
        QTest::newRow("empty") << "" << false;
    }
    void launcherSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, handedOver);
        // The return value and the receiver are checked separately, so a link reported as refused
        // but still handed over fails.
        QCOMPARE(UpdateUtil::openLink(link), handedOver);
        QCOMPARE(m_receiver.opened.size(), handedOver ? 1 : 0);
    }
};

// Makes the application object and then runs TestUpdate. The moc include after it is needed
// because classes with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
