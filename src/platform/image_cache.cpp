#include "image_cache.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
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

// A cached copy is taken without asking the server again.
class CacheFirstNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        QNetworkRequest cacheFirst(request);
        if (operation == GetOperation)
            cacheFirst.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        return QNetworkAccessManager::createRequest(operation, cacheFirst, outgoingData);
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
