#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>

// Just enough HTTP/1.1 for a loopback test server: one GET per connection,
// no bodies in, `Connection: close` out.

struct HttpRequest {
    QByteArray method;
    QByteArray target; // origin form as sent: "/path?query"
    QHash<QByteArray, QByteArray> headers; // names lower-cased

    QByteArray path() const; // target up to '?', still percent-encoded
    QByteArray query() const; // after '?', still percent-encoded
};

enum class HttpParse { Incomplete, Complete, Invalid };

// Parses the request head once "\r\n\r\n" has arrived. Heads larger than
// kMaxHeadSize are Invalid so a client can't make us buffer without bound.
HttpParse parseHttpRequestHead(const QByteArray &buffer, HttpRequest *request);
inline constexpr qsizetype kMaxHeadSize = 16 * 1024;

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers

    static HttpResponse json(const QByteArray &body, int status = 200);
    static HttpResponse text(int status, const QByteArray &message);
};

QByteArray serializeHttpResponse(const HttpResponse &response);
QByteArray httpReasonPhrase(int status);

// Single byte ranges only ("bytes=a-b", "bytes=a-", "bytes=-n"), enough for a
// player seeking in an MP4; anything else is Ignored and the whole file is sent.
enum class ByteRange { Ignored, Satisfiable, Unsatisfiable };
ByteRange parseByteRange(const QByteArray &header, qint64 size, qint64 *first, qint64 *last);
