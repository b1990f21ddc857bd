#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <QPair>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Why a request gave no answer to read, as far as the user can act on it: the
// cause the screens name (no answer in time, no connection, an HTTP error, an
// answer that is not the catalogue's JSON).
struct ApiFailure {
    enum Cause {
        None,
        TimedOut, // no connection or no byte within its limit
        Unreachable, // refused, host not found, or the connection failed
        HttpStatus, // answered with a status outside 2xx (httpStatus)
        Unreadable, // answered, but not with a JSON object (or too large)
    };
    Cause cause = None;
    int httpStatus = 0;

    bool failed() const { return cause != None; }
};

// Query parameters in the order they are sent.
using QueryParams = QVector<QPair<QString, QString>>;

// Arguments of Api::getVideoList; every one is optional.
struct VideoListQuery {
    int page = 1;
    int num = 25;
    QVariant typeId; // any value; invalid = not given
    QVariant level; // sent unchanged when valid
    QString year;
    QString area;
    QString order;
    QString wd;
};

// The catalogue client: static operations over one shared network manager.
// Every failure completes with an empty result and one debug-log line.
// Callbacks run on the GUI thread; when `context` is destroyed before the
// answer arrives, the request is aborted and its answer dropped (no callback,
// no log line), so a load that nobody waits for any more frees its connection.
//
// What one answer may cost is bounded: an answer larger than kMaxAnswerBytes is
// aborted while it streams in (the reply buffers at most kReadBufferBytes of it,
// so an answer never costs more than the limit plus one buffer, however fast it
// is sent), and a request that receives no byte for the idle limit (30 s), or
// waits that long for one of Qt's six connections per host, is aborted; all are
// logged and completed like any failed request.
class Api {
public:
    using EnvelopeCallback = std::function<void(const QJsonObject &envelope)>;
    using CategoriesCallback = std::function<void(const QJsonArray &categories)>;
    // typeError is set when the answer's `list` is malformed (not an array, or a
    // first element that is not an object); record is then empty.
    using DetailCallback = std::function<void(const QJsonObject &record, const QString &typeError)>;
    // The same answers with the cause of a failure (cause None when the answer was read).
    using OutcomeCallback = std::function<void(const QJsonObject &envelope, const ApiFailure &failure)>;
    using CategoriesOutcomeCallback = std::function<void(const QJsonArray &categories, const ApiFailure &failure)>;

    static void get(const QString &action, const QueryParams &params, QObject *context, EnvelopeCallback done);
    static void get(const QString &action, const QueryParams &params, QObject *context, OutcomeCallback done);
    static void getVideoList(const VideoListQuery &query, QObject *context, EnvelopeCallback done);
    static void getVideoList(const VideoListQuery &query, QObject *context, OutcomeCallback done);
    static void getCategories(QObject *context, CategoriesCallback done);
    static void getCategories(QObject *context, CategoriesOutcomeCallback done);
    static void getDetail(const QString &id, QObject *context, DetailCallback done);
    static void getConfig(QObject *context, EnvelopeCallback done);

    static constexpr qint64 kMaxAnswerBytes = 8ll * 1024 * 1024;
    static constexpr qint64 kReadBufferBytes = 256 * 1024;
    static constexpr int kMaxCategories = 200;

    // Pure helpers, public so they can be checked without a server.
    static QueryParams videoListParams(const VideoListQuery &query);
    static QString mapYear(const QString &year);
    // The categories of a `list` answer in the order sent: at most kMaxCategories,
    // entries that are not objects (or whose key cannot be read) skipped; what was
    // skipped or cut is logged in one line.
    static QJsonArray categoriesFrom(const QJsonObject &envelope, QByteArrayView body);
    // The envelope an answer's body decodes to; empty for a body that is valid JSON
    // but not an object. *decodeError (optional) gets the parser's message when the
    // body is not JSON at all. A leading UTF-8 byte-order mark is skipped.
    static QJsonObject envelopeFrom(QByteArrayView body, QString *decodeError = nullptr);
    // The first record of a `detail` answer; *typeError set when `list` is malformed.
    static QJsonObject detailFrom(const QJsonObject &envelope, QString *typeError);

    // The endpoint base (scheme, host, port); the build's setting by default.
    static QUrl baseUrl();
    static void setBaseUrl(const QUrl &url);
    // Time allowed for the TCP/TLS connection to be made; 10 s in the product.
    static void setConnectTimeoutMs(int ms);
    // Time a request may go without receiving a byte once connected; 30 s in the product.
    static void setIdleTimeoutMs(int ms);
    static int idleTimeoutMs();

    static QNetworkAccessManager *network();

    Api() = delete;
};

// A scope per load, for "the last load wins": pass next() as the context of every
// request of a new load. Starting the next load (or destroying the scope, e.g. with
// the screen state that owns it) destroys the previous context, which aborts that
// load's requests that are still running and drops their answers.
//
//     m_loads.next();                         // supersedes the previous load
//     Api::getVideoList(query, m_loads.current(), [this](const QJsonObject &e) { ... });
class LoadScope {
public:
    LoadScope() = default;
    LoadScope(const LoadScope &) = delete;
    LoadScope &operator=(const LoadScope &) = delete;

    // Ends the current load and returns the context of a new one.
    QObject *next();
    // The context of the current load (made on first use).
    QObject *current();
    // Ends the current load without starting another.
    void cancel();

private:
    std::unique_ptr<QObject> m_context;
};
