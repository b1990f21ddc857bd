#include "wake_lock.h"

#include "common/debug_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// Desktops without a bus or a screensaver are common: say so once per run.
void logOnce(const QString &line)
{
    static bool logged = false;
    if (!logged) {
        logged = true;
        qCWarning(lcPlayer).nospace().noquote() << line;
    }
}

void unInhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().send(call); // no answer to wait for
}

} // namespace

WakeLock::WakeLock(QObject *parent)
    : QObject(parent)
{
}

WakeLock::~WakeLock()
{
    // A pending Inhibit undoes itself when it finds this object gone.
    if (m_cookie)
        unInhibit(*m_cookie);
}

void WakeLock::acquire(const QString &reason)
{
    if (m_active)
        return;
    m_active = true;
    emit activeChanged();
    if (m_cookie || m_inhibitPending)
        return; // still held from before, or about to be
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        logOnce(QStringLiteral("Wake lock: no D-Bus session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Solvanto") << reason;
    m_inhibitPending = true;
    // Not parented to this: the answer must be handled even after we are gone.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [self = QPointer<WakeLock>(this)](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        std::optional<uint> cookie;
        if (reply.isError())
            logOnce(QStringLiteral("Wake lock: ") + reply.error().message());
        else
            cookie = reply.value();
        if (self)
            self->inhibitAnswered(cookie);
        else if (cookie)
            unInhibit(*cookie);
    });
}

void WakeLock::release()
{
    if (!m_active)
        return;
    m_active = false;
    emit activeChanged();
    if (m_cookie) {
        unInhibit(*m_cookie);
        m_cookie.reset();
    }
}

void WakeLock::inhibitAnswered(std::optional<uint> cookie)
{
    m_inhibitPending = false;
    if (!cookie)
        return;
    if (m_active)
        m_cookie = cookie;
    else
        unInhibit(*cookie); // released while the call was on its way
}
