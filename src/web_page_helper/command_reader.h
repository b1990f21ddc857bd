#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

// Reads the app's commands from standard input, one per line, without blocking
// the event loop. The end of input means the app let go of this page (or is gone).
class CommandReader : public QObject {
    Q_OBJECT

public:
    explicit CommandReader(int fd, QObject *parent = nullptr);

signals:
    void command(const QByteArray &line);
    void ended();

private:
    void readAvailable();

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};
