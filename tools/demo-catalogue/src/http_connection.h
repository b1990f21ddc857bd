#pragma once

#include "http_message.h"

#include <QObject>

#include <functional>
#include <optional>

class QTcpSocket;

// One accepted socket: buffers until the request head is complete, reports it
// once, then waits for a single respond() (or for nothing, when a fault mode
// wants the client left hanging). Deletes itself when the socket goes away.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    explicit HttpConnection(QTcpSocket *socket, QObject *parent = nullptr);

    void respond(const HttpResponse &response);

    // The next piece of a streamed body: a non-empty piece is sent, an empty one
    // ends the answer (the connection is closed), std::nullopt stops sending and
    // leaves the connection open until the client gives up.
    using PieceSource = std::function<std::optional<QByteArray>()>;
    // Sends `head` (status line and headers, no Content-Length), then the body piece
    // by piece: one piece every intervalMs, or with intervalMs 0 as fast as the client
    // reads (a new piece once the socket's write buffer has drained).
    void respondStreamed(const QByteArray &head, PieceSource next, int intervalMs);

signals:
    void requestReady(const HttpRequest &request);
    // The client closed the connection while a request was unanswered or a streamed
    // answer was still being sent (a client that gave up or aborted).
    void closedEarly();

private:
    void readMore();
    void sendNextPiece();

    QTcpSocket *m_socket;
    QByteArray m_buffer;
    bool m_gotRequest = false;
    bool m_responded = false;
    bool m_complete = false; // the whole answer has been handed to the socket
    PieceSource m_pieces;
    int m_intervalMs = 0;
};
