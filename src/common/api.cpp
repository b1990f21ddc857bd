#include "api.h"

#include "debug_log.h"
#include "json_scan.h"
#include "json_text.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#ifndef SOLVANTO_API_BASE_URL
#define SOLVANTO_API_BASE_URL "http://127.0.0.1:8899"
#endif

namespace {

const QString kEndpointPath = QStringLiteral("/api.php/provide/vod");

QUrl &configuredBaseUrl()
{
    static QUrl url(QStringLiteral(SOLVANTO_API_BASE_URL));
    return url;
}

int &connectTimeoutMs()
{
    static int ms = 10000;
    return ms;
}

int &idleTimeout()
{
    static int ms = 30000;
    return ms;
}

int idleTimeoutMs()
{
    return idleTimeout();
}

// Puts `value` under `key`, replacing an earlier entry in place or appending.
void setParam(QueryParams &params, const QString &key, const QString &value)
{
    for (auto &entry : params) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    params.append({key, value});
}

QString encodeQuery(const QueryParams &params)
{
    QStringList pieces;
    pieces.reserve(params.size());
    for (const auto &[key, value] : params)
        pieces.append(QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value)));
    return pieces.join(QLatin1Char('&'));
}

using RawCallback = std::function<void(const QJsonObject &envelope, const QByteArray &body, const ApiFailure &failure)>;

// Why a request was ended from this side.
enum class Abort { None, ConnectTimeout, Idle, TooLarge };

// At most this much of either end of an error text is logged.
constexpr qsizetype kErrorEndChars = 300;

// The text with its middle left out when it is longer than both ends: Qt names
// the whole address in an error, and a title id a server sent may make that
// megabytes long, while the reason stays at the end.
QString withoutLongMiddle(const QString &text)
{
    if (text.size() <= 2 * kErrorEndChars + 1)
        return text;
    qsizetype head = kErrorEndChars;
    if (text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = text.size() - kErrorEndChars;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + QChar(0x2026) + text.sliced(tail);
}

// The reply's error as logged. Qt leaves the reason of a failed decompression
// empty when its decoder gives none; the log line always names one.
QString errorText(const QNetworkReply *reply)
{
    static const QString decompression = QStringLiteral("Decompression failed:");
    const QString text = withoutLongMiddle(reply->errorString());
    if (!text.startsWith(decompression) || !text.sliced(decompression.size()).trimmed().isEmpty())
        return text;
    QString encoding;
    for (const char c : reply->rawHeader("Content-Encoding").left(64)) {
        if (c > ' ' && c < 0x7f)
            encoding += QLatin1Char(c);
    }
    return decompression
           + QStringLiteral(" the %1 body is damaged or cut short")
                 .arg(encoding.isEmpty() ? QStringLiteral("compressed") : encoding);
}

// The cause of a reply that ended with an error. Qt numbers its errors by
// layer: below 200 the connection (and 100–199 a proxy), 200–299 content
// refused by the server, 300–399 the protocol, 400–499 the server.
ApiFailure failureOf(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return {ApiFailure::HttpStatus, status.toInt()};
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::TimeoutError || error == QNetworkReply::ProxyTimeoutError)
        return {ApiFailure::TimedOut};
    if (error < 200)
        return {ApiFailure::Unreachable};
    return {ApiFailure::Unreadable};
}

// Whether a body that is valid JSON holds an object (and not an array or a scalar).
bool envelopeIsObject(QByteArrayView body)
{
    for (const char c : JsonScan::withoutByteOrderMark(body)) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c == '{';
    }
    return false;
}

// Sends one request and completes with the decoded envelope (empty on any failure)
// and the raw body it came from.
void request(const QString &action, const QueryParams &params, QObject *context, RawCallback done)
{
    QueryParams query{{QStringLiteral("ac"), action},
                      {QStringLiteral("at"), QStringLiteral("json")},
                      {QStringLiteral("t_rnd"), QString::number(QDateTime::currentMSecsSinceEpoch())}};
    for (const auto &[key, value] : params)
        setParam(query, key, value);

    QUrl url = Api::baseUrl();
    url.setPath(url.path() + kEndpointPath);
    url.setQuery(encodeQuery(query), QUrl::StrictMode);

    qCInfo(lcApi).nospace().noquote() << QStringLiteral("Requesting API: ") + action;
    // The whole address, for solvanto.api.debug=true.
    qCDebug(lcApi).nospace().noquote() << QStringLiteral("Request address (") + action + QStringLiteral("): ")
                                              + url.toString(QUrl::FullyEncoded);

    QNetworkRequest networkRequest(url);
    QNetworkReply *reply = Api::network()->get(networkRequest);
    // The reply holds at most one buffer of the answer: the network thread stops
    // reading from the socket until that buffer is taken, so however fast a server
    // sends, every byte is counted here before the answer can outgrow its limit.
    reply->setReadBufferSize(Api::kReadBufferBytes);
    auto aborted = std::make_shared<Abort>(Abort::None);
    auto body = std::make_shared<QByteArray>();
    const auto abortFor = [reply, aborted](Abort why) {
        if (*aborted == Abort::None)
            *aborted = why;
        reply->abort();
    };

    // Qt keeps at most six connections per host and queues the other requests:
    // one may wait there for the idle limit, then it is given up. Connecting has a
    // limit of its own. Once the request is sent, a slow answer is waited for as
    // long as bytes keep coming; one that goes quiet for the idle limit is ended,
    // so stuck requests cannot fill the per-host connection pool.
    auto *connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    QObject::connect(connectTimer, &QTimer::timeout, reply, [abortFor] { abortFor(Abort::ConnectTimeout); });
    auto *idleTimer = new QTimer(reply);
    idleTimer->setSingleShot(true);
    QObject::connect(idleTimer, &QTimer::timeout, reply, [abortFor] { abortFor(Abort::Idle); });
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, connectTimer, [connectTimer, idleTimer] {
        idleTimer->stop();
        connectTimer->start(connectTimeoutMs());
    });
    const auto progressed = [connectTimer, idleTimer] {
        connectTimer->stop();
        idleTimer->start(idleTimeoutMs());
    };
    QObject::connect(reply, &QNetworkReply::requestSent, idleTimer, progressed);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idleTimer, progressed);
    QObject::connect(reply, &QNetworkReply::downloadProgress, idleTimer, progressed);
    idleTimer->start(idleTimeoutMs());

    // What arrives is taken out of the reply at once and counted; the answer is
    // ended as soon as it is known to be (or has grown) too large.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body, abortFor] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > Api::kMaxAnswerBytes)
            return abortFor(Abort::TooLarge);
        if (announced > body->capacity())
            body->reserve(announced);
    });
    const auto take = [reply, body, aborted, abortFor] {
        if (*aborted != Abort::None || !reply->isOpen())
            return;
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        if (body->size() + available > Api::kMaxAnswerBytes)
            return abortFor(Abort::TooLarge);
        body->append(reply->read(available));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);

    // A request whose asker is gone is aborted, not only ignored.
    QPointer<QObject> asker = context;
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });

    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, action, aborted, body, take, asker, hadContext = context != nullptr, done = std::move(done)] {
        if (hadContext && !asker)
            return; // superseded or closed: nobody waits for this answer
        const auto fail = [&](const QString &error, ApiFailure failure) {
            qCWarning(lcApi).nospace().noquote() << QStringLiteral("Network Error (%1): %2").arg(action, error);
            done({}, {}, failure);
        };
        const ApiFailure unreadable{ApiFailure::Unreadable};
        switch (*aborted) {
        case Abort::ConnectTimeout:
            return fail(QStringLiteral("Connection timed out after %1 ms").arg(connectTimeoutMs()),
                        {ApiFailure::TimedOut});
        case Abort::Idle:
            return fail(QStringLiteral("no data received for %1 ms").arg(idleTimeoutMs()), {ApiFailure::TimedOut});
        case Abort::TooLarge:
            return fail(QStringLiteral("answer larger than %1 MiB").arg(Api::kMaxAnswerBytes / (1024 * 1024)),
                        unreadable);
        case Abort::None:
            break;
        }
        if (reply->error() != QNetworkReply::NoError)
            return fail(errorText(reply), failureOf(reply));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299)
            return fail(QStringLiteral("HTTP status %1").arg(status), {ApiFailure::HttpStatus, status});
        if (status != 200)
            return done({}, {}, unreadable);

        take();
        if (*aborted == Abort::TooLarge)
            return fail(QStringLiteral("answer larger than %1 MiB").arg(Api::kMaxAnswerBytes / (1024 * 1024)),
                        unreadable);
        const QByteArray answer = std::exchange(*body, {});
        QString decodeError;
        const QJsonObject envelope = Api::envelopeFrom(answer, &decodeError);
        if (!decodeError.isNull()) {
            qCWarning(lcApi).nospace().noquote() << QStringLiteral("JSON Decode Error: ") + decodeError;
            return done({}, {}, unreadable);
        }
        // Valid JSON that is not an object (a bare text such as "closed", an
        // array) is no answer of the catalogue's either.
        done(envelope, answer, envelopeIsObject(answer) ? ApiFailure{} : unreadable);
        });
}

} // namespace

QNetworkAccessManager *Api::network()
{
    // Made on first use and kept for the whole run.
    static QNetworkAccessManager *manager = [] {
        auto *created = new QNetworkAccessManager();
        created->setCookieJar(nullptr);
        return created;
    }();
    return manager;
}

QUrl Api::baseUrl()
{
    return configuredBaseUrl();
}

void Api::setBaseUrl(const QUrl &url)
{
    configuredBaseUrl() = url;
}

void Api::setConnectTimeoutMs(int ms)
{
    connectTimeoutMs() = ms;
}

void Api::setIdleTimeoutMs(int ms)
{
    idleTimeout() = ms;
}

int Api::idleTimeoutMs()
{
    return idleTimeout();
}

QJsonObject Api::envelopeFrom(QByteArrayView body, QString *decodeError)
{
    // QJsonDocument skips one leading byte-order mark itself.
    const QByteArray text = body.toByteArray();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error == QJsonParseError::NoError)
        return document.isObject() ? document.object() : QJsonObject();
    // QJsonDocument takes only containers; a bare scalar is valid JSON that is
    // simply not an envelope.
    if (QJsonDocument::fromJson("[" + JsonScan::withoutByteOrderMark(body).toByteArray() + "]").array().size() == 1)
        return {};
    if (decodeError)
        *decodeError = parseError.errorString();
    return {};
}

QJsonObject Api::detailFrom(const QJsonObject &envelope, QString *typeError)
{
    const QJsonValue list = envelope.value(QStringLiteral("list"));
    if (list.isUndefined() || list.isNull())
        return {};
    if (!list.isArray()) {
        *typeError = QStringLiteral("TypeError: the detail list is not an array");
        return {};
    }
    const QJsonArray records = list.toArray();
    if (records.isEmpty())
        return {};
    if (!records.first().isObject()) {
        *typeError = QStringLiteral("TypeError: the detail record is not an object");
        return {};
    }
    return records.first().toObject();
}

void Api::get(const QString &action, const QueryParams &params, QObject *context, EnvelopeCallback done)
{
    request(action, params, context,
            [done = std::move(done)](const QJsonObject &envelope, const QByteArray &, const ApiFailure &) {
        done(envelope);
    });
}

void Api::get(const QString &action, const QueryParams &params, QObject *context, OutcomeCallback done)
{
    request(action, params, context,
            [done = std::move(done)](const QJsonObject &envelope, const QByteArray &, const ApiFailure &failure) {
        done(envelope, failure);
    });
}

QString Api::mapYear(const QString &year)
{
    if (year == QLatin1String("older"))
        return QStringLiteral("1900-2000");
    if (year.size() == 3 && (year.startsWith(QLatin1String("19")) || year.startsWith(QLatin1String("20"))))
        return year + QLatin1String("0-") + year + QLatin1Char('9');
    return year;
}

QueryParams Api::videoListParams(const VideoListQuery &query)
{
    QueryParams params{{QStringLiteral("pg"), QString::number(query.page)},
                       {QStringLiteral("num"), QString::number(query.num)},
                       {QStringLiteral("pagesize"), QString::number(query.num)}};
    if (query.level.isValid() && !query.level.isNull())
        params.append({QStringLiteral("level"), JsonText::textForm(query.level)});
    if (query.typeId.isValid() && !query.typeId.isNull()) {
        bool ok = false;
        const qint64 typeId = JsonText::textForm(query.typeId).toLongLong(&ok, 10);
        if (ok && typeId > 0)
            params.append({QStringLiteral("t"), QString::number(typeId)});
    }
    if (!query.year.isEmpty())
        params.append({QStringLiteral("year"), mapYear(query.year)});
    if (!query.area.isEmpty())
        params.append({QStringLiteral("area"), query.area});
    if (!query.order.isEmpty())
        params.append({QStringLiteral("by"), query.order});
    if (!query.wd.isEmpty())
        params.append({QStringLiteral("wd"), query.wd});
    return params;
}

void Api::getVideoList(const VideoListQuery &query, QObject *context, EnvelopeCallback done)
{
    get(QStringLiteral("videolist"), videoListParams(query), context, std::move(done));
}

void Api::getVideoList(const VideoListQuery &query, QObject *context, OutcomeCallback done)
{
    get(QStringLiteral("videolist"), videoListParams(query), context, std::move(done));
}

QJsonArray Api::categoriesFrom(const QJsonObject &envelope, QByteArrayView body)
{
    const QJsonValue classes = envelope.value(QStringLiteral("class"));
    QJsonArray values;
    qsizetype offered = 0;
    qsizetype unusable = 0;
    const auto take = [&](const QJsonValue &value) {
        ++offered;
        if (!value.isObject())
            ++unusable;
        else if (values.size() < kMaxCategories)
            values.append(value);
    };
    if (classes.isArray()) {
        for (const QJsonValue &value : classes.toArray())
            take(value);
    } else if (classes.isObject()) {
        // QJsonObject sorts its members; the body tells the order the server sent them in.
        const QJsonObject members = classes.toObject();
        QStringList keys = JsonScan::objectKeys(JsonScan::memberValue(body, QStringLiteral("class")));
        keys.removeDuplicates();
        if (keys.size() != members.size())
            keys = members.keys();
        for (const QString &key : std::as_const(keys)) {
            // A key that is empty or starts with a byte-order mark names no category;
            // QJsonObject cannot even look the latter up (its key reads back without
            // the mark), so its value is missing.
            if (key.isEmpty() || key.startsWith(QChar(0xFEFF)) || !members.contains(key)) {
                ++offered;
                ++unusable;
                continue;
            }
            take(members.value(key));
        }
    } else {
        return {};
    }
    if (unusable > 0 || offered - unusable > values.size())
        qCInfo(lcApi).nospace().noquote()
            << QStringLiteral("Categories Cut: %1 in the answer, %2 unusable skipped, %3 kept")
                   .arg(offered)
                   .arg(unusable)
                   .arg(values.size());
    return values;
}

void Api::getCategories(QObject *context, CategoriesCallback done)
{
    request(QStringLiteral("list"), {}, context,
            [done = std::move(done)](const QJsonObject &envelope, const QByteArray &body, const ApiFailure &) {
        done(categoriesFrom(envelope, body));
    });
}

void Api::getCategories(QObject *context, CategoriesOutcomeCallback done)
{
    request(QStringLiteral("list"), {}, context,
            [done = std::move(done)](const QJsonObject &envelope, const QByteArray &body, const ApiFailure &failure) {
        done(categoriesFrom(envelope, body), failure);
    });
}

void Api::getDetail(const QString &id, QObject *context, DetailCallback done)
{
    get(QStringLiteral("detail"), {{QStringLiteral("ids"), id}}, context,
        [done = std::move(done)](const QJsonObject &envelope) {
        QString typeError;
        const QJsonObject record = detailFrom(envelope, &typeError);
        done(record, typeError);
    });
}

void Api::getConfig(QObject *context, EnvelopeCallback done)
{
    get(QStringLiteral("config"), {}, context, std::move(done));
}

QObject *LoadScope::next()
{
    m_context = std::make_unique<QObject>();
    return m_context.get();
}

QObject *LoadScope::current()
{
    if (!m_context)
        m_context = std::make_unique<QObject>();
    return m_context.get();
}

void LoadScope::cancel()
{
    m_context.reset();
}
