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

using RawCallback = std::function<void(const QJsonObject &envelope, const QByteArray &body)>;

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

    debugLog(QStringLiteral("Requesting API: ") + action);

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = Api::network()->get(networkRequest);

    // Only the connection has a time limit: once the request is on the wire, a slow
    // server is waited for as long as it takes.
    auto *connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(connectTimer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const auto connected = [connectTimer] { connectTimer->stop(); };
    QObject::connect(reply, &QNetworkReply::requestSent, connectTimer, connected);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, connectTimer, connected);
    connectTimer->start(connectTimeoutMs());

    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(reply, &QNetworkReply::finished, context ? context : Api::network(),
                     [reply, action, timedOut, done = std::move(done)] {
        const auto fail = [&](const QString &error) {
            debugLog(QStringLiteral("Network Error (%1): %2").arg(action, error));
            done({}, {});
        };
        if (*timedOut)
            return fail(QStringLiteral("Connection timed out after %1 ms").arg(connectTimeoutMs()));
        if (reply->error() != QNetworkReply::NoError)
            return fail(reply->errorString());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299)
            return fail(QStringLiteral("HTTP status %1").arg(status));
        if (status != 200)
            return done({}, {});

        const QByteArray body = reply->readAll();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            // QJsonDocument takes only containers; a bare scalar is valid JSON that is
            // simply not an envelope.
            if (QJsonDocument::fromJson("[" + body + "]").array().size() == 1)
                return done({}, {});
            debugLog(QStringLiteral("JSON Decode Error: ") + parseError.errorString());
            return done({}, {});
        }
        done(document.isObject() ? document.object() : QJsonObject(), body);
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

void Api::get(const QString &action, const QueryParams &params, QObject *context, EnvelopeCallback done)
{
    request(action, params, context,
            [done = std::move(done)](const QJsonObject &envelope, const QByteArray &) { done(envelope); });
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

QJsonArray Api::categoriesFrom(const QJsonObject &envelope, QByteArrayView body)
{
    const QJsonValue classes = envelope.value(QStringLiteral("class"));
    if (classes.isArray())
        return classes.toArray();
    if (!classes.isObject())
        return {};
    // QJsonObject sorts its members; the body tells the order the server sent them in.
    const QJsonObject members = classes.toObject();
    QStringList keys = JsonScan::objectKeys(JsonScan::memberValue(body, QStringLiteral("class")));
    keys.removeDuplicates();
    if (keys.size() != members.size())
        keys = members.keys();
    QJsonArray values;
    for (const QString &key : std::as_const(keys))
        values.append(members.value(key));
    return values;
}

void Api::getCategories(QObject *context, CategoriesCallback done)
{
    request(QStringLiteral("list"), {}, context,
            [done = std::move(done)](const QJsonObject &envelope, const QByteArray &body) {
        done(categoriesFrom(envelope, body));
    });
}

void Api::getDetail(const QString &id, QObject *context, DetailCallback done)
{
    get(QStringLiteral("detail"), {{QStringLiteral("ids"), id}}, context,
        [done = std::move(done)](const QJsonObject &envelope) {
        const QJsonValue list = envelope.value(QStringLiteral("list"));
        if (list.isUndefined() || list.isNull())
            return done({}, {});
        if (!list.isArray())
            return done({}, QStringLiteral("TypeError: the detail list is not an array"));
        const QJsonArray records = list.toArray();
        if (records.isEmpty())
            return done({}, {});
        if (!records.first().isObject())
            return done({}, QStringLiteral("TypeError: the detail record is not an object"));
        done(records.first().toObject(), {});
    });
}

void Api::getConfig(QObject *context, EnvelopeCallback done)
{
    get(QStringLiteral("config"), {}, context, std::move(done));
}
