#pragma once

#include "http_message.h"

#include <QObject>

class QTcpSocket;

// One accepted socket: buffers until the request head is complete, reports it
// once, then waits for a single respond() (or for nothing, when a fault mode
// wants the client left hanging). Deletes itself when the socket goes away.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    explicit HttpConnection(QTcpSocket *socket, QObject *parent = nullptr);

    void respond(const HttpResponse &response);

signals:
    void requestReady(const HttpRequest &request);

private:
    void readMore();

    QTcpSocket *m_socket;
    QByteArray m_buffer;
    bool m_gotRequest = false;
    bool m_responded = false;
};
