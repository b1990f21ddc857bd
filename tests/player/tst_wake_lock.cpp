/*
 * Checks the calls WakeLock makes to the desktop's screensaver service by putting a recording fake
 * on the session bus in its place. init() registers a new fake, the test drives one or more locks,
 * settled() waits until the calls have been handled, and the fake's list is compared in full.
 * Order matters: a missing bus or service is logged once for the whole process, so the tests that
 * expect that line must be the first to cause it.
 */
#include "log_capture.h"
#include "platform/wake_lock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QtTest>

#include <memory>

namespace {

// Also passed as the interface name in settled(), so it must equal the fake's "D-Bus Interface"
// class info.
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

// Stands in for the desktop's screensaver on the test's own session bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public slots:
    // Slots are exported under their C++ names and argument types, so renaming one or changing a
    // type changes the D-Bus method that callers find.
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit %1 / %2").arg(application, reason);
        return m_nextCookie++;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
    // Answered after every call sent before it: the way to know nothing else is coming.
    void Flush() { }

private:
    // A new fake is made for each test that uses one, so its first cookie is 42 and the next 43.
    uint m_nextCookie = 42;
};

// Useful both with and without a session bus: without one, the first test runs and init() skips
// the others; with one, the first test skips itself.
class TestWakeLock : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeScreenSaver> m_fake;

    // A separate connection makes calls travel over the bus as they would between two programs.
    // Asking again by the same name returns the same connection, so cleanup() undoes what init()
    // registered.
    static QDBusConnection serviceSide()
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screensaver"));
    }

    // Waits until the fake has handled everything the app's connection sent so far.
    static bool settled()
    {
        // D-Bus keeps the order of messages between two connections, so earlier calls are handled,
        // and their replies sent, before this one is answered.
        const QDBusMessage flush = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Flush"));
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(flush));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        // wait() misses a signal that has already been emitted, hence the check before it. An
        // error reply also counts as finished, so this works with no service registered.
        return watcher.isFinished() || finished.wait(5000);
    }

private slots:
    void noSessionBusIsQuiet()
    {
        if (QDBusConnection::sessionBus().isConnected())
            QSKIP("runs without a session bus (the _no_bus registration)");
        LogCapture log;
        {
            WakeLock first;
            first.acquire(QStringLiteral("Playing video"));
            QVERIFY(first.isActive());
            first.release();
            QVERIFY(!first.isActive());
            first.acquire(QStringLiteral("Playing video"));
        }
        WakeLock second;
        second.acquire(QStringLiteral("Playing video"));
        // Three acquires over two locks, one of them destroyed while active, still give a single
        // line.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Wake lock: no D-Bus session bus")});
    }

    void init()
    {
        // This test wants no bus, so it must get past the skip below.
        if (qstrcmp(QTest::currentTestFunction(), "noSessionBusIsQuiet") == 0)
            return;
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under dbus-run-session");
        m_fake = std::make_unique<FakeScreenSaver>();
        QDBusConnection bus = serviceSide();
        // The object goes up before the name, so whoever finds the service also finds its object.
        QVERIFY(bus.registerObject(kPath, m_fake.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(kService));
    }

    void cleanup()
    {
        // Null when init() returned early or when a test has already called this itself.
        if (!m_fake)
            return;
        QDBusConnection bus = serviceSide();
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
        m_fake.reset();
    }

    // First on the bus, so the one log line of the run is this one.
    void noScreenSaverServiceLogsOnceAndCarriesOn()
    {
        // Takes the fake off the bus again; the later automatic call then finds nothing to do.
        cleanup();
        LogCapture log;
        WakeLock lock;
        lock.acquire(QStringLiteral("Playing video"));
        QVERIFY(lock.isActive());
        QTRY_COMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("Wake lock: ")));
        lock.release();
        lock.acquire(QStringLiteral("Playing video"));
        WakeLock other;
        other.acquire(QStringLiteral("Playing video"));
        QVERIFY(settled());
        QCOMPARE(log.lines().size(), 1);
    }

    void everyInhibitIsUndone_data()
    {
        QTest::addColumn<bool>("waitForCookie");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("released while held") << true << false;
        QTest::newRow("released before the cookie came") << false << false;
        QTest::newRow("destroyed while held") << true << true;
        QTest::newRow("destroyed before the cookie came") << false << true;
    }

    void everyInhibitIsUndone()
    {
        QFETCH(bool, waitForCookie);
        QFETCH(bool, destroy);
        auto lock = std::make_unique<WakeLock>();
        QSignalSpy active(lock.get(), &WakeLock::activeChanged);
        lock->acquire(QStringLiteral("Playing video"));
        QVERIFY(lock->isActive());
        QCOMPARE(active.count(), 1);
        // Without this wait no reply has been processed, so the lock does not know its cookie yet
        // and has to send UnInhibit after it arrives.
        if (waitForCookie)
            QVERIFY(settled());
        if (destroy) {
            lock.reset();
        } else {
            lock->release();
            QVERIFY(!lock->isActive());
            QCOMPARE(active.count(), 2);
        }
        QTRY_COMPARE(m_fake->calls.size(), 2);
        // Two calls have arrived; this makes sure that no third is on its way.
        QVERIFY(settled());
        QCOMPARE(m_fake->calls,
                 (QStringList{QStringLiteral("Inhibit Solvanto / Playing video"), QStringLiteral("UnInhibit 42")}));
    }

    void repeatedCallsInhibitOnceAtATime()
    {
        WakeLock lock;
        lock.acquire(QStringLiteral("Playing video"));
        lock.acquire(QStringLiteral("Playing video"));
        QVERIFY(settled());
        lock.release();
        lock.release();
        lock.acquire(QStringLiteral("Next episode"));
        QVERIFY(settled());
        lock.release();
        QTRY_COMPARE(m_fake->calls.size(), 4);
        QVERIFY(settled());
        // The second acquire and the second release add nothing. The later acquire is a new
        // inhibit with its own reason and cookie 43.
        QCOMPARE(m_fake->calls,
                 (QStringList{QStringLiteral("Inhibit Solvanto / Playing video"), QStringLiteral("UnInhibit 42"),
                              QStringLiteral("Inhibit Solvanto / Next episode"), QStringLiteral("UnInhibit 43")}));
    }

    void releaseAndAcquireWhileTheCallIsOnItsWayKeepsOneInhibit()
    {
        WakeLock lock;
        lock.acquire(QStringLiteral("Playing video"));
        lock.release();
        lock.acquire(QStringLiteral("Playing video"));
        QVERIFY(settled());
        // All three calls were made before any reply was processed, so the first Inhibit is kept
        // and no UnInhibit goes out.
        QCOMPARE(m_fake->calls, QStringList{QStringLiteral("Inhibit Solvanto / Playing video")});
        QVERIFY(lock.isActive());
        lock.release();
        QTRY_COMPARE(m_fake->calls.size(), 2);
        QCOMPARE(m_fake->calls.last(), QStringLiteral("UnInhibit 42"));
    }
};

// Runs with a QCoreApplication, which gives D-Bus its event loop without needing a display.
QTEST_GUILESS_MAIN(TestWakeLock)
#include "tst_wake_lock.moc"
