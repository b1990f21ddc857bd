/*
 * Checks how the application starts and how its navigation stack answers the back keys. main()
 * registers the platform services before the application object exists, one of them made to throw,
 * and leaves the outcome in two globals that the first test reads. initTestCase() then loads the
 * root QML once, and the later tests share that engine and its stack, so a test that pushes
 * screens must bring the depth back to 1.
 */
#include "catalogue_fixture.h"
#include "home_page_state.h"
#include "log_capture.h"
#include "platform/platform_services.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {
QStringList g_registered;
QStringList g_registrationLog;
} // namespace

class TestAppShell : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;
    // Declared after the catalogue and so destroyed before it: the QML objects go while the
    // fixture still exists.
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first()); }
    QQuickItem *navigation() const { return window()->findChild<QQuickItem *>("navigation"); }
    int depth() const { return navigation()->property("depth").toInt(); }

    // Wraps a bare QML body in a component and hands it to the navigation's own open function. QML
    // functions take and return QVariant, so the argument types must be spelled that way for
    // invokeMethod to find it. The component is parented to the test and so outlives this call.
    // Null when open returns no item.
    QQuickItem *push(const QByteArray &qml)
    {
        auto *component = new QQmlComponent(m_engine.get(), this);
        component->setData("import QtQuick\n" + qml, QUrl("qrc:/test/Screen.qml"));
        QVariant pushed;
        QMetaObject::invokeMethod(navigation(), "open", Q_RETURN_ARG(QVariant, pushed),
                                  Q_ARG(QVariant, QVariant::fromValue(component)), Q_ARG(QVariant, QVariantMap()));
        return pushed.value<QQuickItem *>();
    }

private slots:
    void initTestCase()
    {
        m_catalogue = std::make_unique<CatalogueFixture>();
        // No update dialog over the screens under test.
        m_catalogue->server->setOfferedAppVersion(QStringLiteral(SOLVANTO_VERSION));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath("qrc:/");
        m_engine->load(QUrl("qrc:/Solvanto/MyApp.qml"));
        QVERIFY(!m_engine->rootObjects().isEmpty());
    }

    // One failing service is logged and skipped; the other six still register.
    void servicesRegisterDespiteOneFailure()
    {
        // Compared in order and in full: image_cache is absent, and the services around it are
        // still there.
        QCOMPARE(g_registered,
                 QStringList({"locations", "preferences", "url_launcher", "video_player", "wake_lock", "web_view"}));
        QCOMPARE(g_registrationLog.size(), 1);
        QVERIFY(g_registrationLog.first().startsWith("Failed to register image_cache: disk full."));
        QVERIFY(g_registrationLog.first().contains("may not function as expected"));
    }

    void errorTextsOfEveryKindAreLogged()
    {
        LogCapture log;
        // One service for each outcome: an empty string is success, while a standard exception, a
        // thrown value of another type and a returned text are failures. Since "c" and "d" are
        // reached after "b" throws, no failure ends the loop.
        const QStringList registered = PlatformServices::registerAll({
            {"a", [] { return QString(); }},
            {"b", []() -> QString { throw std::runtime_error("boom"); }},
            {"c", []() -> QString { throw 42; }},
            {"d", [] { return QString("refused"); }},
        });
        QCOMPARE(registered, QStringList{"a"});
        // Three failures, three lines: the success of "a" logs nothing.
        QCOMPARE(log.lines().size(), 3);
        QVERIFY(log.lines().at(0).startsWith("Failed to register b: boom."));
        QVERIFY(log.lines().at(1).startsWith("Failed to register c: unknown error."));
        QVERIFY(log.lines().at(2).startsWith("Failed to register d: refused."));
    }

    // The window, and the home screen as the first and only root screen, loading.
    void homeScreenIsTheFirstScreen()
    {
        QCOMPARE(window()->title(), QString("Solvanto"));
        QCOMPARE(window()->color(), QColor("black"));
        QCOMPARE(window()->visibility(), QWindow::FullScreen);
        QCOMPARE(depth(), 1);
        QQuickItem *home = navigation()->property("currentItem").value<QQuickItem *>();
        QCOMPARE(home->objectName(), QString("homePage"));
        auto *state = home->property("state").value<HomePageState *>();
        QVERIFY(state);
        // Loading finishes asynchronously, so the error flag and the records are read only after
        // this wait.
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading(), 10000);
        QVERIFY(!state->hasError());
        QVERIFY(state->sectionRecords().size() > 4);
        QVERIFY(!state->rows().isEmpty());
    }

    void backPopsUnlessRefused()
    {
        QSignalSpy closed(navigation(), SIGNAL(screenClosed(QQuickItem *, QQuickItem *)));
        QVERIFY(push("Item { property int revealed: 0 }"));
        QCOMPARE(depth(), 2);
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(depth(), 1);
        QCOMPARE(closed.count(), 1);

        // Returning true from backRequested keeps the screen open; `asked` counts the calls, one
        // for each of the two keys below.
        QQuickItem *refusing
            = push("Item { property int asked: 0\n function backRequested() { asked++; return true } }");
        QTest::keyClick(window(), Qt::Key_Back);
        QTest::keyClick(window(), Qt::Key_Backspace);
        QCOMPARE(depth(), 2);
        QCOMPARE(refusing->property("asked").toInt(), 2);
        // close() pops the screen without heeding the refusal, which leaves only the home screen
        // for the last check.
        QMetaObject::invokeMethod(navigation(), "close");
        QCOMPARE(depth(), 1);

        // The home screen stays whatever is pressed.
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(depth(), 1);
        // One close by Escape and one by close(); the Escape on the home screen added none.
        QCOMPARE(closed.count(), 2);
    }
};

int main(int argc, char **argv)
{
    // As in main(): before the application object, one service made to fail.
    setDebugLogSink([](const QString &line) { g_registrationLog.append(line); });
    auto services = PlatformServices::defaultServices();
    for (auto &service : services) {
        // Only the function is replaced; the name stays, so the failure is logged under
        // image_cache.
        if (service.name == "image_cache")
            service.registerService = []() -> QString { throw std::runtime_error("disk full"); };
    }
    g_registered = PlatformServices::registerAll(services);
    // Other debug lines reach the sink too; dropping them lets the test expect exactly one entry.
    g_registrationLog.removeIf([](const QString &line) { return !line.startsWith("Failed to register"); });
    setDebugLogSink({});

    QGuiApplication app(argc, argv);
    TestAppShell test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_shell.moc"
