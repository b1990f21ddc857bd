/*
 * Runs a listening socket whose accepting thread starts one detached thread per connection. Each
 * of those reads a request head, sends the opening of a list, then repeats one prepared block of
 * records. The detached threads can outlive the FloodPort, so they hold the stop flag and the
 * counter through shared pointers and never touch the object itself.
 */
#include "flood_port.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The status line and headers, then a list whose records never end: a valid
// beginning of an envelope, whatever part of it a client keeps.
QByteArray floodHead()
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
           R"({"code":1,"msg":"flood","page":1,"pagecount":1,"list":[)";
}

// Each record carries its own trailing comma and the block ends on a whole record, so blocks sent
// back to back read as one list. The last record may pass 256 KiB, hence the extra room reserved.
QByteArray floodBlock()
{
    const QByteArray record = R"({"vod_id":1,"vod_name":"flood","vod_remarks":"HD"},)";
    QByteArray block;
    block.reserve(256 * 1024 + record.size());
    while (block.size() < 256 * 1024)
        block += record;
    return block;
}

// send() may take only part of the data, so the loop moves on by what was taken. MSG_NOSIGNAL
// turns a closed peer into an error return; without it SIGPIPE would by default end the process.
bool sendAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// Reads the request up to the end of its head (or gives up), then floods.
void serve(int fd, std::shared_ptr<std::atomic<int>> closed, std::shared_ptr<std::atomic<bool>> stop)
{
    QByteArray request;
    char buffer[4096];
    // The head may come in several pieces. At 64 KiB without a blank line the wait ends and the
    // flood starts anyway.
    while (!request.contains("\r\n\r\n") && request.size() < 64 * 1024) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            ::close(fd);
            return;
        }
        request.append(buffer, got);
    }
    static const QByteArray head = floodHead();
    static const QByteArray block = floodBlock();
    bool ok = sendAll(fd, head.constData(), head.size());
    while (ok && !stop->load())
        ok = sendAll(fd, block.constData(), block.size());
    // Only a failed send counts as closed by the client; leaving the loop through the stop flag
    // does not.
    if (!ok)
        ++*closed;
    ::close(fd);
}

} // namespace

FloodPort::~FloodPort()
{
    close();
}

bool FloodPort::open()
{
    close();
    m_stop->store(false);
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // close() copes with a half-finished setup: descriptors still at -1 are skipped, and a thread
    // that never started is not joined.
    if (m_listenFd < 0 || ::pipe(m_wakeFds) != 0)
        return close(), false;
    const int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, so the system picks a free one at bind(); getsockname() then reads it back
    // into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 16) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return close(), false;
    m_port = ntohs(addr.sin_port);

    m_acceptor = std::thread([listenFd = m_listenFd, wakeFd = m_wakeFds[0], closed = m_closed, stop = m_stop] {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                return;
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                std::thread(serve, fd, closed, stop).detach();
        }
    });
    return true;
}

void FloodPort::close()
{
    // Writers still sending stop at their next block; each owns its socket.
    m_stop->store(true);
    // poll() waits without a timeout, so a byte in the pipe is what wakes the acceptor. It is
    // joined before the descriptors are closed, as it would otherwise poll numbers that may
    // already belong to something else.
    if (m_acceptor.joinable()) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFds[1], &wake, 1);
        m_acceptor.join();
    }
    for (int &fd : m_wakeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
    m_port = 0;
}
