#pragma once

#include <QList>
#include <QtGlobal>

// A loopback port where a TCP connect never completes: a socket that listens
// with a backlog of 0 and never accepts, its queue filled by our own
// connections, so the kernel drops further SYNs and clients sit in SYN_SENT
// until their own connect time-out. Needs raw POSIX sockets: QTcpServer
// always accepts.
class StallTrap {
public:
    StallTrap() = default;
    ~StallTrap();
    StallTrap(const StallTrap &) = delete;
    StallTrap &operator=(const StallTrap &) = delete;

    bool open(); // true once the queue is known to be full
    void close();
    bool isOpen() const { return m_listenFd >= 0; }
    quint16 port() const { return m_port; }

private:
    int m_listenFd = -1;
    QList<int> m_fillerFds;
    quint16 m_port = 0;
};
