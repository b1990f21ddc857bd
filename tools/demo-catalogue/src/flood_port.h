#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// A loopback port that answers every request with a 200 answer that never ends,
// written from threads of its own as fast as the socket takes it, so the sender
// never waits for the client's event loop (an answer sent from the server's own
// thread could only go as fast as the process reads). Raw POSIX sockets: the
// writing threads block in send().
class FloodPort {
public:
    FloodPort() = default;
    ~FloodPort();
    FloodPort(const FloodPort &) = delete;
    FloodPort &operator=(const FloodPort &) = delete;

    bool open();
    void close();
    bool isOpen() const { return m_listenFd >= 0; }
    quint16 port() const { return m_port; }
    // Answers the client closed (or reset) before this side stopped sending.
    int closedByClient() const { return m_closed->load(); }

private:
    int m_listenFd = -1;
    quint16 m_port = 0;
    int m_wakeFds[2] = {-1, -1};
    std::shared_ptr<std::atomic<int>> m_closed = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::thread m_acceptor;
};
