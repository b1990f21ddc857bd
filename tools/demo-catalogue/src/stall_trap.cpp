#include "stall_trap.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Linux queues backlog + 1 connections; a few more only pile up in SYN_SENT,
// which also keeps the queue full should one of ours time out.
constexpr int kFillerConnections = 3;
constexpr int kFillWaitMs = 2000;

sockaddr_in loopback(quint16 port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

} // namespace

StallTrap::~StallTrap()
{
    close();
}

bool StallTrap::open()
{
    close();
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 0) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        close();
        return false;
    }
    m_port = ntohs(addr.sin_port);

    const sockaddr_in target = loopback(m_port);
    for (int i = 0; i < kFillerConnections; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            close();
            return false;
        }
        m_fillerFds << fd;
        ::connect(fd, reinterpret_cast<const sockaddr *>(&target), sizeof target); // EINPROGRESS
    }

    // The first filler completes its handshake into the queue; only then is
    // the queue full and a stranger's connect sure to hang.
    pollfd first{m_fillerFds.first(), POLLOUT, 0};
    int soError = 0;
    socklen_t soLen = sizeof soError;
    if (::poll(&first, 1, kFillWaitMs) != 1 || ::getsockopt(first.fd, SOL_SOCKET, SO_ERROR, &soError, &soLen) != 0
        || soError != 0) {
        close();
        return false;
    }
    return true;
}

void StallTrap::close()
{
    for (int fd : std::as_const(m_fillerFds))
        ::close(fd);
    m_fillerFds.clear();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
    m_port = 0;
}
