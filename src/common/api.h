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
#include <optional>

class QNetworkAccessManager;

// Query parameters in the order they are sent.
using QueryParams = QVector<QPair<QString, QString>>;

// Arguments of Api::getVideoList; every one is optional.
struct VideoListQuery
{
    int page = 1;
    int num = 25;
    QVariant typeId;                 // any value; invalid = not given
    QVariant level;                  // sent unchanged when valid
    QString year;
    QString area;
    QString order;
    QString wd;
};

// The catalogue client: static operations over one shared network manager.
// Every failure completes with an empty result and one debug-log line.
// Callbacks run on the GUI thread; when `context` is destroyed before the
// answer arrives, the answer is dropped.
class Api
{
public:
    using EnvelopeCallback = std::function<void(const QJsonObject &envelope)>;
    using CategoriesCallback = std::function<void(const QJsonArray &categories)>;
    // typeError is set when the answer's `list` is malformed (not an array, or a
    // first element that is not an object); record is then empty.
    using DetailCallback = std::function<void(const QJsonObject &record, const QString &typeError)>;

    static void get(const QString &action, const QueryParams &params, QObject *context,
                    EnvelopeCallback done);
    static void getVideoList(const VideoListQuery &query, QObject *context, EnvelopeCallback done);
    static void getCategories(QObject *context, CategoriesCallback done);
    static void getDetail(const QString &id, QObject *context, DetailCallback done);
    static void getConfig(QObject *context, EnvelopeCallback done);

    // Pure helpers, public so they can be checked without a server.
    static QueryParams videoListParams(const VideoListQuery &query);
    static QString mapYear(const QString &year);
    static QJsonArray categoriesFrom(const QJsonObject &envelope, QByteArrayView body);

    // The endpoint base (scheme, host, port); the build's setting by default.
    static QUrl baseUrl();
    static void setBaseUrl(const QUrl &url);
    // Time allowed for the TCP/TLS connection to be made; 10 s in the product.
    static void setConnectTimeoutMs(int ms);

    static QNetworkAccessManager *network();

    Api() = delete;
};
