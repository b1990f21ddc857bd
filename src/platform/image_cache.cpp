#include "image_cache.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QStandardPaths>

QString ImageCache::directory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/images");
}

QString ImageCache::prepareStorage()
{
    const QString path = directory();
    if (path.isEmpty() || !QDir().mkpath(path))
        return QStringLiteral("the image cache folder cannot be created");
    return {};
}

namespace {

// Images of a catalogue do not change under the same URL. Servers often send
// no freshness headers for them, and Qt then counts a stored copy as stale and
// asks again even under PreferCache; stored copies without an expiry are
// therefore kept as fresh for a year.
class CatalogueImageDiskCache : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        if (metaData.expirationDate().isValid())
            return QNetworkDiskCache::prepare(metaData);
        QNetworkCacheMetaData fresh(metaData);
        fresh.setExpirationDate(QDateTime::currentDateTimeUtc().addYears(1));
        return QNetworkDiskCache::prepare(fresh);
    }
};

// A cached copy is taken without asking the server again. Only http and https are
// fetched, and a picture is aborted as soon as it is known to exceed the limit.
class CacheFirstNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        if (!ImageCache::isFetchable(request.url())) {
            // A scheme no handler knows: Qt answers with ProtocolUnknownError at once,
            // touching neither the file system nor the network.
            QNetworkRequest refused(request);
            refused.setUrl(QUrl(QStringLiteral("refused:")));
            return QNetworkAccessManager::createRequest(operation, refused, outgoingData);
        }
        QNetworkRequest cacheFirst(request);
        if (operation == GetOperation)
            cacheFirst.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, cacheFirst, outgoingData);
        const auto checkSize = [reply] {
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > ImageCache::kMaxPictureBytes
                || reply->bytesAvailable() > ImageCache::kMaxPictureBytes)
                reply->abort();
        };
        connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
        connect(reply, &QNetworkReply::readyRead, reply, checkSize);
        return reply;
    }
};

// Addresses an Image is given that are not loadable become an address that loads
// nothing, so the Image ends in its error state and the placeholder shows.
class PictureUrlFilter : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type != UrlString || url.isEmpty() || ImageCache::isLoadable(url))
            return url;
        return QUrl(QStringLiteral("refused:"));
    }
};

} // namespace

QNetworkAccessManager *ImageCache::create(QObject *parent)
{
    // Called on the QML engine's loader threads: everything here is per manager.
    auto *manager = new CacheFirstNetworkAccessManager(parent);
    auto *cache = new CatalogueImageDiskCache(manager);
    cache->setCacheDirectory(directory());
    cache->setMaximumCacheSize(kMaximumBytes);
    manager->setCache(cache);
    return manager;
}

bool ImageCache::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool ImageCache::isLoadable(const QUrl &url)
{
    if (isFetchable(url))
        return true;
    // The app's and Qt's own pictures, compiled into the program: no file system involved.
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) != 0 || !url.host().isEmpty()
        || url.path().contains(QLatin1String("..")))
        return false;
    const QString path = url.path();
    return path.startsWith(QLatin1String("/Solvanto/")) || path.startsWith(QLatin1String("/qt-project.org/"));
}

void ImageCache::install(QQmlEngine *engine)
{
    static PictureUrlFilter filter;
    engine->setNetworkAccessManagerFactory(this);
    engine->addUrlInterceptor(&filter);
}
