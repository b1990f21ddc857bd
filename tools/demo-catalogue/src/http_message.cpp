/*
 * Converts between raw bytes and HTTP messages: it splits a request head into its parts, writes a
 * response out as one byte array and interprets a Range header. It works on byte arrays alone and
 * keeps no state between calls, so a growing buffer can simply be parsed again from its start.
 * Every serialized response states its length and announces that the connection closes.
 */
#include "http_message.h"

QByteArray HttpRequest::path() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

// Still percent-encoded. A target without '?' and one that ends in '?' both give an empty query.
QByteArray HttpRequest::query() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

// Incomplete leaves request untouched, but Invalid may leave it partly filled, because headers are
// stored while later lines are still unchecked. Use it only after Complete.
HttpParse parseHttpRequestHead(const QByteArray &buffer, HttpRequest *request)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return buffer.size() > kMaxHeadSize ? HttpParse::Invalid : HttpParse::Incomplete;
    if (end > kMaxHeadSize)
        return HttpParse::Invalid;

    // Splitting at '\n' leaves a '\r' at the end of each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Exactly three parts are needed, so a target with an unencoded space is Invalid, as is a full
    // URL in place of a path.
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || !requestLine[1].startsWith('/'))
        return HttpParse::Invalid;

    request->method = requestLine[0];
    request->target = requestLine[1];
    request->headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return HttpParse::Invalid;
        request->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return HttpParse::Complete;
}

HttpResponse HttpResponse::json(const QByteArray &body, int status)
{
    return HttpResponse{status, "application/json; charset=utf-8", body, {}};
}

HttpResponse HttpResponse::text(int status, const QByteArray &message)
{
    return HttpResponse{status, "text/plain; charset=utf-8", message + '\n', {}};
}

QByteArray httpReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status"; // overrides may use any code; the phrase is informative only
    }
}

QByteArray serializeHttpResponse(const HttpResponse &response)
{
    QByteArray out;
    out.reserve(256 + response.body.size());
    out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + httpReasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    return out;
}

// Both ends are inclusive and are written only when the result is Satisfiable. Malformed headers
// and lists of several ranges are Ignored; a well-formed range that selects no byte is
// Unsatisfiable.
ByteRange parseByteRange(const QByteArray &header, qint64 size, qint64 *first, qint64 *last)
{
    if (!header.startsWith("bytes=") || header.contains(','))
        return ByteRange::Ignored;
    const QByteArray value = header.mid(6).trimmed();
    const qsizetype dash = value.indexOf('-');
    if (dash < 0)
        return ByteRange::Ignored;
    const QByteArray from = value.left(dash), to = value.mid(dash + 1);
    bool okFrom = false, okTo = false;
    const qint64 a = from.toLongLong(&okFrom), b = to.toLongLong(&okTo);

    // With size 2000, "bytes=-500" gives 1500 to 1999; a suffix longer than the file starts at 0.
    if (from.isEmpty()) { // suffix: the last b bytes
        if (!okTo || b < 0)
            return ByteRange::Ignored;
        if (b == 0 || size == 0)
            return ByteRange::Unsatisfiable;
        *first = std::max<qint64>(0, size - b);
        *last = size - 1;
        return ByteRange::Satisfiable;
    }
    if (!okFrom || a < 0 || (!to.isEmpty() && (!okTo || b < a)))
        return ByteRange::Ignored;
    // With size 1000, "bytes=1000-" is Unsatisfiable, while "bytes=990-1500" is cut to 990 to 999.
    // For an empty file every start lands here.
    if (a >= size)
        return ByteRange::Unsatisfiable;
    *first = a;
    *last = to.isEmpty() ? size - 1 : std::min(b, size - 1);
    return ByteRange::Satisfiable;
}
