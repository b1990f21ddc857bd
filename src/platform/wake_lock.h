#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Keeps the display awake while held, through the desktop's
// org.freedesktop.ScreenSaver Inhibit/UnInhibit. Never blocks: the calls are
// asynchronous, and a release that overtakes its Inhibit reply undoes the
// inhibition as soon as the cookie arrives. Without a session bus (or without a
// screensaver service) it stays quiet apart from one log line.
class WakeLock : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // True between acquire() and release(), whatever the desktop answered.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    explicit WakeLock(QObject *parent = nullptr);
    ~WakeLock() override;

    Q_INVOKABLE void acquire(const QString &reason);
    Q_INVOKABLE void release();

    bool isActive() const { return m_active; }

signals:
    void activeChanged();

private:
    void inhibitAnswered(std::optional<uint> cookie);

    bool m_active = false;
    bool m_inhibitPending = false;
    std::optional<uint> m_cookie;
};
