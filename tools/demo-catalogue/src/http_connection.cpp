/*
 * Carries one request and one answer over a socket, driven by the socket's signals. Bytes gather
 * until the parser accepts or rejects the head; an accepted one goes out through requestReady(),
 * and the first respond() or respondStreamed() made while connected is the answer, later ones
 * being ignored. The flags for request received and answer complete decide whether a disconnect is
 * reported as closedEarly().
 */
#include "http_connection.h"

#include <QTcpSocket>
#include <QTimer>

HttpConnection::HttpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (m_gotRequest && !m_complete)
            emit closedEarly();
        deleteLater();
    });
    // Data may already be waiting when the pending connection is picked up.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readMore, Qt::QueuedConnection);
}

void HttpConnection::readMore()
{
    // Read even when the bytes are then dropped, so they do not pile up in the socket.
    const QByteArray chunk = m_socket->readAll();
    if (m_gotRequest)
        return; // no pipelining: anything after the head is ignored
    m_buffer += chunk;

    HttpRequest request;
    switch (parseHttpRequestHead(m_buffer, &request)) {
    case HttpParse::Incomplete:
        return;
    case HttpParse::Invalid:
        m_gotRequest = true;
        respond(HttpResponse::text(m_buffer.size() > kMaxHeadSize ? 431 : 400, "bad request"));
        return;
    case HttpParse::Complete:
        m_gotRequest = true;
        m_buffer.clear();
        emit requestReady(request);
        return;
    }
}

void HttpConnection::respond(const HttpResponse &response)
{
    if (m_responded || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_responded = true;
    m_complete = true;
    m_socket->write(serializeHttpResponse(response));
    m_socket->disconnectFromHost(); // closes once the bytes are written
}

void HttpConnection::respondStreamed(const QByteArray &head, PieceSource next, int intervalMs)
{
    if (m_responded || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_responded = true;
    m_pieces = std::move(next);
    m_intervalMs = intervalMs;
    m_socket->write(head);
    // Each write leads to bytesWritten, which asks for the next piece, so the client's reading
    // sets the pace. The 256 KiB limit keeps a long answer from gathering in memory.
    if (m_intervalMs == 0)
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_pieces && m_socket->bytesToWrite() < 256 * 1024)
                sendNextPiece();
        });
    sendNextPiece();
}

void HttpConnection::sendNextPiece()
{
    if (!m_pieces || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    const std::optional<QByteArray> piece = m_pieces();
    // m_complete stays false here, so the client's later disconnect still counts as closing early,
    // unlike after the empty piece below.
    if (!piece) {
        m_pieces = {}; // stalled: the connection stays open, silent
        return;
    }
    if (piece->isEmpty()) {
        m_pieces = {};
        m_complete = true;
        m_socket->disconnectFromHost();
        return;
    }
    m_socket->write(*piece);
    // With this as its context, the timer does nothing once the connection object is gone.
    if (m_intervalMs > 0)
        QTimer::singleShot(m_intervalMs, this, &HttpConnection::sendNextPiece);
}
