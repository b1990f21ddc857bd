/*
 * Serves the sample catalogue, its posters and media over local HTTP, and can be told to misbehave
 * in chosen ways. The setters only fill tables in the private state; each request is logged,
 * announced by a signal and then checked against those tables until one answer fits. API requests
 * go through streams, overrides and the catalogue in that order, other paths to files in the data
 * folder. Two modes hand out the address of a separate port, so the base URL has to be read again
 * after the mode changes.
 */
#include "catalogue_server.h"

#include "catalogue_api.h"
#include "data_files.h"
#include "flood_port.h"
#include "http_connection.h"
#include "media_generator.h"
#include "poster_painter.h"
#include "sample_catalogue.h"
#include "stall_trap.h"
#include "streamed_answers.h"
#include "web_pages.h"

#include <QDate>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

struct Override {
    int status = 200;
    QByteArray body;
    QByteArray contentType;
};

// Requests and log entries both go through here, so counting by action agrees with how the request
// was answered.
QString actionOf(const QByteArray &query)
{
    return QUrlQuery(QString::fromUtf8(query)).queryItemValue(u"ac"_qs, QUrl::FullyDecoded);
}

// An entry under the exact action wins; otherwise the one under the empty action serves as
// default. With a trickle on "" and an endless stream on "videolist", a "config" request trickles
// and "videolist" never ends. The pointer refers into the table and holds only until the table
// changes.
template<typename T> const T *forAction(const QHash<QString, T> &table, const QString &action)
{
    auto it = table.constFind(action);
    if (it == table.cend())
        it = table.constFind(QString());
    return it == table.cend() ? nullptr : &*it;
}

HttpResponse fileResponse(const QString &path, const QByteArray &rangeHeader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return HttpResponse::text(404, "not found");
    // The size is needed both to check the range and to tell the client the full length.
    const qint64 size = file.size();
    HttpResponse response{200, mimeTypeForFile(path), {}, {{"Accept-Ranges", "bytes"}}};
    qint64 first = 0, last = 0;
    switch (parseByteRange(rangeHeader, size, &first, &last)) {
    case ByteRange::Ignored:
        response.body = file.readAll();
        break;
    case ByteRange::Satisfiable:
        file.seek(first);
        response.status = 206;
        // Both ends of a range are included, hence the 1: bytes 0 to 99 are 100 bytes.
        response.body = file.read(last - first + 1);
        response.headers.append({"Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last)
                                                      + '/' + QByteArray::number(size)});
        break;
    case ByteRange::Unsatisfiable:
        response.status = 416;
        // The refusal has no body, but names the real size so that the client can ask again within
        // it.
        response.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
        break;
    }
    return response;
}

} // namespace

// The kind decides which fields count: a trickle uses them all, an oversized answer only bytes, an
// endless one none.
struct Stream {
    enum Kind { Trickle, Oversized, Endless } kind = Trickle;
    int pieceBytes = 0;
    int intervalMs = 0;
    qint64 bytes = -1; // Trickle: stall after this many; Oversized: the size
};

// The setters change this state and the const methods here only read it while answering, so a new
// setting applies from the next request on.
struct CatalogueServer::Private {
    QString dataDir;
    SampleCatalogue catalogue{QDate::currentDate().year()};
    QTcpServer server;
    quint16 port = 0; // the catalogue's own port, kept across Refuse
    Mode mode = Mode::Normal;
    StallTrap stallTrap;
    FloodPort floodPort;
    QHash<QString, Override> overrides;
    // Applies only when the action and every pair in where match the request.
    struct MatchedOverride {
        QString action;
        QList<QPair<QString, QString>> where;
        Override answer;
    };
    QList<MatchedOverride> matchedOverrides;
    QHash<QString, int> delays;
    QHash<QString, Stream> streams;
    // A negative stall point means the picture is sent to its end.
    struct PictureStream {
        qint64 bytes = 0;
        qint64 stallAfterBytes = -1;
    };
    QHash<QByteArray, PictureStream> pictureStreams; // by path
    // Zero leaves the catalogue's own episodes in place.
    int episodeCount = 0;
    int closedEarly = 0;
    QStringList log;
    QMap<QByteArray, QByteArray> lastHeaders;

    // Uses the catalogue's own port rather than the one port() reports, so links in records lead
    // here in every mode. The port is 0 until listen() succeeds.
    QString serverUrl() const { return u"http://127.0.0.1:%1"_qs.arg(port); }
    HttpResponse apiResponse(const HttpRequest &request) const;
    HttpResponse fileRequest(const HttpRequest &request) const;
    void preparePoster(const QByteArray &path) const;
    void answer(HttpConnection *connection, const HttpRequest &request) const;
    bool stream(HttpConnection *connection, const HttpRequest &request) const;
};

// The version shows in the next "config" answer. It belongs to the catalogue, so clearFaults()
// leaves it as it is.
void CatalogueServer::setOfferedAppVersion(const QString &version)
{
    d->catalogue.offeredAppVersion = version;
}

HttpResponse CatalogueServer::Private::apiResponse(const HttpRequest &request) const
{
    const QString action = actionOf(request.query());
    const QUrlQuery query(QString::fromUtf8(request.query()));
    // The first entry that matches wins, so of two overlapping ones the earlier added decides.
    // There is no fallback to the empty action here.
    for (const MatchedOverride &m : matchedOverrides) {
        // An empty condition list matches every request with that action. A missing parameter
        // reads as empty text, so the condition "wd=" also matches a request without wd.
        const bool matches = m.action == action && std::all_of(m.where.cbegin(), m.where.cend(), [&](const auto &item) {
                                 return query.queryItemValue(item.first, QUrl::FullyDecoded) == item.second;
                             });
        if (matches)
            return HttpResponse{m.answer.status, m.answer.contentType, m.answer.body, {}};
    }
    if (const Override *o = forAction(overrides, action))
        return HttpResponse{o->status, o->contentType, o->body, {}};
    QByteArray body = answerApiQuery(catalogue, QUrlQuery(QString::fromUtf8(request.query())), serverUrl());
    // Only the catalogue's own details are rewritten; an override has returned before this point.
    if (episodeCount > 0 && action == u"detail"_qs)
        body = StreamedAnswers::withEpisodes(body, episodeCount, serverUrl() + u"/media/clip.mp4"_qs);
    return HttpResponse::json(body);
}

// Posters are made when first asked for, so the data folder need not be filled beforehand. Other
// paths and unknown ids create nothing and are left to the file lookup.
void CatalogueServer::Private::preparePoster(const QByteArray &path) const
{
    static const QRegularExpression posterPath(u"^/posters/(\\d+)\\.png$"_qs);
    const auto match = posterPath.match(QString::fromLatin1(path));
    if (!match.hasMatch())
        return;
    if (const SampleTitle *t = catalogue.title(match.captured(1).toInt())) {
        const QString file = QDir(dataDir).filePath(u"posters/%1.png"_qs.arg(t->id));
        ensurePosterFile(file, t->id, t->name, t->year + u" · "_qs + t->area);
    }
}

HttpResponse CatalogueServer::Private::fileRequest(const HttpRequest &request) const
{
    // This has to come before the lookup, which would otherwise miss a poster that has not been
    // drawn yet.
    preparePoster(request.path());
    const ResolvedFile file = resolveDataFile(dataDir, request.path());
    switch (file.result) {
    case FileLookup::Found:
        return fileResponse(file.filePath, request.headers.value("range"));
    case FileLookup::Refused:
        return HttpResponse::text(403, "forbidden");
    case FileLookup::Missing:
        break;
    }
    return HttpResponse::text(404, "not found");
}

// The order of the checks sets which fault wins: silence, then the method, then streamed pictures,
// files, streams and last the plain API answer.
void CatalogueServer::Private::answer(HttpConnection *connection, const HttpRequest &request) const
{
    // The request has already been logged and announced; the client just gets no reply.
    if (mode == Mode::Silent)
        return;
    if (request.method != "GET") {
        HttpResponse refused = HttpResponse::text(405, "only GET");
        refused.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET")));
        connection->respond(refused);
        return;
    }
    // Tested before the file lookup, so a streamed path hides a real file of the same name.
    if (const auto picture = pictureStreams.constFind(request.path()); picture != pictureStreams.cend()) {
        // The signature and header chunk of a 64×64 PNG (no check sum: what follows
        // is filler up to the size, never a readable picture).
        static const QByteArray header = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"
                                                             "00000040000000400802000000");
        // Pieces are at most 64 KiB. The header takes 29 bytes of the first one, and zeros fill
        // the rest.
        const QByteArray body = header + QByteArray(64 * 1024 - header.size(), '\0');
        const qint64 total = picture->bytes;
        const qint64 stallAfter = picture->stallAfterBytes;
        // The count is shared, so copies of the callback below go on from the same position.
        auto sent = std::make_shared<qint64>(0);
        // No length is announced, so the client learns the end only from the connection closing.
        connection->respondStreamed(
            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n",
            [body, total, stallAfter, sent]() -> std::optional<QByteArray> {
                // With a total of 100000 and a stall at 70000 the pieces are 65536 and 4464 bytes,
                // then nullopt. Without a stall they are 65536 and 34464, then an empty piece.
                if (stallAfter >= 0 && *sent >= stallAfter)
                    return std::nullopt;
                qint64 size = qMin<qint64>(body.size(), total - *sent);
                if (stallAfter >= 0)
                    size = qMin(size, stallAfter - *sent);
                if (size <= 0)
                    return QByteArray();
                // The header once, at the start; filler after it.
                const QByteArray piece = *sent == 0 ? body.left(size) : QByteArray(size, '\0');
                *sent += size;
                return piece;
            },
            0);
        return;
    }
    if (request.path() != kApiPath) {
        connection->respond(fileRequest(request));
        return;
    }
    // A streamed action ends here, so its delay, if one is set, is not applied.
    if (stream(connection, request))
        return;
    // The answer is built before the wait, so settings changed during the delay do not alter it.
    const HttpResponse response = apiResponse(request);
    const int *delay = forAction(delays, actionOf(request.query()));
    // The connection is the timer's context: if it is destroyed first, the timer is dropped and
    // the captured pointer is never used.
    if (delay && *delay > 0)
        QTimer::singleShot(*delay, connection, [connection, response] { connection->respond(response); });
    else
        connection->respond(response);
}

// Returns true once it has taken over the connection; the caller must then send nothing more.
bool CatalogueServer::Private::stream(HttpConnection *connection, const HttpRequest &request) const
{
    const Stream *s = forAction(streams, actionOf(request.query()));
    if (!s)
        return false;
    switch (s->kind) {
    case Stream::Trickle:
        // Only the body of the normal answer is used. An override's text is trickled too, but its
        // status and content type give way to the common head.
        connection->respondStreamed(StreamedAnswers::head(),
                                    StreamedAnswers::trickle(apiResponse(request).body, s->pieceBytes, s->bytes),
                                    s->intervalMs);
        break;
    case Stream::Oversized:
        connection->respondStreamed(StreamedAnswers::head(), StreamedAnswers::oversized(s->bytes), 0);
        break;
    case Stream::Endless:
        connection->respondStreamed(StreamedAnswers::head(), StreamedAnswers::endless(), 0);
        break;
    }
    return true;
}

CatalogueServer::CatalogueServer(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    // An absolute path keeps the files in one place even if the working folder changes later.
    d->dataDir = QDir(dataDir).absolutePath();
    QDir().mkpath(d->dataDir);
    ensureWebEpisodePages(QDir(d->dataDir).filePath(u"web"_qs), SampleCatalogue::kWebEpisodePages);

    connect(&d->server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = d->server.nextPendingConnection()) {
            auto *connection = new HttpConnection(socket, this);
            connect(connection, &HttpConnection::requestReady, this, [this, connection](const HttpRequest &request) {
                const QString pathAndQuery = QString::fromUtf8(request.target);
                d->log << pathAndQuery;
                // Cleared first, so that headers of an earlier request do not linger among the new
                // ones.
                d->lastHeaders.clear();
                for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
                    d->lastHeaders.insert(it.key(), it.value());
                // Sent before the answer is chosen, so a directly connected slot that changes a
                // fault affects this very request.
                emit requestReceived(pathAndQuery);
                d->answer(connection, request);
            });
            connect(connection, &HttpConnection::closedEarly, this, [this] {
                ++d->closedEarly;
                emit connectionClosedEarly();
            });
        }
    });
}

// Defined here because the unique_ptr can delete Private only where its definition is known.
CatalogueServer::~CatalogueServer() = default;

bool CatalogueServer::listen(quint16 port)
{
    if (!d->server.listen(QHostAddress::LocalHost, port)) {
        qWarning("CatalogueServer: cannot listen on 127.0.0.1:%u: %s", port, qPrintable(d->server.errorString()));
        return false;
    }
    // When asked for port 0 the system picks one; the real number is stored for the links and for
    // listening again later.
    d->port = d->server.serverPort();
    return true;
}

// If the special port could not be opened, the catalogue's own port is returned even though the
// mode is set.
quint16 CatalogueServer::port() const
{
    if (d->mode == Mode::Stall && d->stallTrap.isOpen())
        return d->stallTrap.port();
    if (d->mode == Mode::Flood && d->floodPort.isOpen())
        return d->floodPort.port();
    return d->port;
}

QUrl CatalogueServer::baseUrl() const
{
    return QUrl(u"http://127.0.0.1:%1"_qs.arg(port()));
}

bool CatalogueServer::ensureMedia()
{
    QString error;
    if (generateMedia(QDir(d->dataDir).filePath(u"media"_qs), &error))
        return true;
    qWarning("CatalogueServer: no demo media: %s", qPrintable(error));
    return false;
}

// Ports that the new mode does not use are closed first, then the catalogue's port is restored if
// needed, and only then is the new mode set up. A port that fails to open gives a warning, and the
// mode changes all the same.
void CatalogueServer::setMode(Mode mode)
{
    if (mode != Mode::Stall)
        d->stallTrap.close();
    if (mode != Mode::Flood)
        d->floodPort.close();
    // Leaving Refuse takes up the same port again, so addresses the client already holds work once
    // more. A stored port of 0 means listen() has not succeeded yet, and then nothing is opened.
    if (mode != Mode::Refuse && !d->server.isListening() && d->port != 0
        && !d->server.listen(QHostAddress::LocalHost, d->port))
        qWarning("CatalogueServer: cannot listen on port %u again: %s", d->port, qPrintable(d->server.errorString()));

    switch (mode) {
    case Mode::Refuse:
        // This stops new connections; those already accepted are not closed by it.
        d->server.close();
        break;
    case Mode::Stall:
        if (!d->stallTrap.open())
            qWarning("CatalogueServer: could not set up a stalling port");
        break;
    case Mode::Flood:
        // Setting Flood twice keeps the open port, and with it the address already handed out.
        if (!d->floodPort.isOpen() && !d->floodPort.open())
            qWarning("CatalogueServer: could not set up a flooding port");
        break;
    case Mode::Normal:
    case Mode::Silent:
        break;
    }
    d->mode = mode;
}

void CatalogueServer::setOverride(const QString &action, int status, const QByteArray &body,
                                  const QByteArray &contentType)
{
    d->overrides.insert(action, Override{status, body, contentType});
}

// The condition is written like a query: "t=1&pg=2" becomes two pairs that must both match.
// Entries add up rather than replace each other, so a repeated condition leaves the first one in
// force.
void CatalogueServer::setOverrideWhere(const QString &action, const QString &where, int status, const QByteArray &body,
                                       const QByteArray &contentType)
{
    d->matchedOverrides.append(
        {action, QUrlQuery(where).queryItems(QUrl::FullyDecoded), Override{status, body, contentType}});
}

// Zero or less removes the entry, after which a delay under the empty action applies again.
void CatalogueServer::setDelay(const QString &action, int ms)
{
    if (ms > 0)
        d->delays.insert(action, ms);
    else
        d->delays.remove(action);
}

// At least one byte is sent per piece, since a piece of zero bytes would make no progress. An
// action has one stream at a time, whichever of the three setters came last.
void CatalogueServer::setTrickle(const QString &action, int pieceBytes, int intervalMs, qint64 stallAfterBytes)
{
    d->streams.insert(action, Stream{Stream::Trickle, qMax(1, pieceBytes), intervalMs, stallAfterBytes});
}

void CatalogueServer::setOversizedAnswer(const QString &action, qint64 bytes)
{
    d->streams.insert(action, Stream{Stream::Oversized, 0, 0, bytes});
}

void CatalogueServer::setEndlessAnswer(const QString &action)
{
    d->streams.insert(action, Stream{Stream::Endless, 0, 0, -1});
}

// The path is compared with the request's path as it stands, so it needs the leading slash and no
// query.
void CatalogueServer::setStreamedPicture(const QString &path, qint64 bytes, qint64 stallAfterBytes)
{
    d->pictureStreams.insert(path.toUtf8(), Private::PictureStream{bytes, stallAfterBytes});
}

void CatalogueServer::setEpisodeCount(int count)
{
    d->episodeCount = qMax(0, count);
}

// Adds up both ports, as connections to the flooding port do not pass through this server's own
// counter.
int CatalogueServer::closedByClient() const
{
    return d->closedEarly + d->floodPort.closedByClient();
}

// Going back to Normal also reopens the port after Refuse. The request log, the last headers and
// the count of early closes are kept, so a caller can still read them afterwards.
void CatalogueServer::clearFaults()
{
    setMode(Mode::Normal);
    d->overrides.clear();
    d->matchedOverrides.clear();
    d->delays.clear();
    d->streams.clear();
    d->pictureStreams.clear();
    d->episodeCount = 0;
}

QStringList CatalogueServer::requestLog() const
{
    return d->log;
}

QMap<QByteArray, QByteArray> CatalogueServer::lastRequestHeaders() const
{
    return d->lastHeaders;
}

// The headers of the last request stay readable.
void CatalogueServer::clearRequestLog()
{
    d->log.clear();
}

// Entries are matched by their query alone, so a path without "?" is skipped. For
// "/api.php/provide/vod?ac=list" the part after the mark gives "list". An empty action counts
// requests that have a query but no "ac" value.
int CatalogueServer::requestCount(const QString &action) const
{
    int count = 0;
    for (const QString &entry : std::as_const(d->log)) {
        const qsizetype q = entry.indexOf(u'?');
        if (q >= 0 && actionOf(entry.mid(q + 1).toUtf8()) == action)
            ++count;
    }
    return count;
}
