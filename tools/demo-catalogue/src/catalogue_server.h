#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

// A local stand-in for the catalogue site: the video-collection API on
// GET /api.php/provide/vod (actions list, videolist, detail, config) over a
// deterministic sample catalogue, plus posters, test media and web episode
// pages from its data folder. Loopback only. Fault modes let tests see how a
// client copes with refused, hanging, silent, slow or malformed answers.
class CatalogueServer : public QObject {
    Q_OBJECT
public:
    // dataDir holds generated media and posters; created if missing.
    explicit CatalogueServer(const QString &dataDir, QObject *parent = nullptr);
    ~CatalogueServer() override;

    bool listen(quint16 port = 0); // 127.0.0.1 only; 0 = any free port
    quint16 port() const; // the port baseUrl() points at
    QUrl baseUrl() const; // "http://127.0.0.1:<port>" (no trailing slash)

    // Generates the short HLS stream and the MP4 with ffmpeg into dataDir/media
    // the first time (cached afterwards). Blocking; returns false if ffmpeg fails.
    bool ensureMedia();

    // --- fault modes, for tests ---
    enum class Mode {
        Normal,
        Refuse, // stop listening: connections are refused (same port again on Normal)
        Stall, // TCP connect never completes: baseUrl() and port() point at a
               // separate port whose accept queue is kept full
        Silent, // accept the connection, read the request, never answer
        Flood // every request gets a 200 answer that never ends, sent from
              // threads of their own as fast as the client's socket takes it:
              // baseUrl() and port() point at a separate port
    };
    void setMode(Mode mode);
    // Answer every request for `action` (the `ac` query value, e.g. "list") with this status and body
    // instead of the catalogue. Empty action "" = every action. An override for the named
    // action wins over the "" one. Files (posters, media) are never overridden.
    void setOverride(const QString &action, int status, const QByteArray &body,
                     const QByteArray &contentType = "application/json");
    // The same for the requests of `action` whose query has every item of `where`
    // (in query form: "level=9" for the featured titles, "t=2" for one category's,
    // "num=12&t=" for the list of all categories: an empty value matches a key
    // that is not sent). Wins over setOverride; several can stand side by side.
    void setOverrideWhere(const QString &action, const QString &where, int status, const QByteArray &body,
                          const QByteArray &contentType = "application/json");
    // Delay every answer (catalogue or override) for `action` ("" = all) by ms milliseconds.
    // The named action's delay wins over the "" one; 0 removes the delay.
    void setDelay(const QString &action, int ms);
    // Answer `action` ("" = all) over time with its normal answer: pieces of pieceBytes
    // every intervalMs; after stallAfterBytes bytes (negative = never) sending stops and
    // the connection stays open, silent.
    void setTrickle(const QString &action, int pieceBytes, int intervalMs, qint64 stallAfterBytes = -1);
    // Answer `action` with a valid envelope of about `bytes` bytes (20 records with huge
    // names), streamed without a Content-Length as fast as the client reads.
    void setOversizedAnswer(const QString &action, qint64 bytes);
    // Answer `action` with an envelope whose list never ends, as fast as the client reads.
    void setEndlessAnswer(const QString &action);
    // Answer GET `path` (e.g. "/posters/endless.png") with a PNG of `bytes` bytes: a
    // small valid header, then filler, streamed without a Content-Length as fast as
    // the client reads; after stallAfterBytes bytes (negative = never) sending stops
    // and the connection stays open, silent.
    void setStreamedPicture(const QString &path, qint64 bytes, qint64 stallAfterBytes = -1);
    // Detail answers carry one source of `count` episodes (0 = the catalogue's own).
    void setEpisodeCount(int count);
    // How many streamed answers the client has closed before their end.
    int closedByClient() const;
    void clearFaults(); // back to Normal, no overrides, delays or streams
    // The app version the config announces (not a fault: clearFaults keeps it).
    void setOfferedAppVersion(const QString &version);

    // Every request received, in order, as the raw path-and-query string exactly as sent
    // (e.g. "/api.php/provide/vod?ac=list&at=json&t_rnd=1734..."), for checking parameter order.
    // Files count too; requests that never arrive (Refuse, Stall) do not.
    QStringList requestLog() const;
    void clearRequestLog();
    // The headers of the last request received, by their lower-cased names, as sent.
    QMap<QByteArray, QByteArray> lastRequestHeaders() const;
    int requestCount(const QString &action) const; // how many requests with ac=action so far

    // Bodies with values of the wrong JSON types, for setOverride(); see the
    // definitions for which key has which type.
    static QByteArray wrongTypeDetailBody();
    static QByteArray wrongTypeListBody();
    // A config answer whose `area` list names `count` regions.
    static QByteArray manyAreasConfigBody(int count);

signals:
    void requestReceived(const QString &pathAndQuery);
    // A connection closed by the client before its answer was complete.
    void connectionClosedEarly();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
