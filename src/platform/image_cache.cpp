#include "image_cache.h"

#include <QAbstractNetworkCache>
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

// Images of a catalogue do not change under the same URL: a cached copy is
// taken without asking the server again. (PreferCache alone still goes to the
// network when the server sent no freshness headers, which catalogue image
// hosts often leave out.)
class CacheFirstNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        QNetworkRequest cacheFirst(request);
        if (operation == GetOperation) {
            const bool cached = cache() && cache()->metaData(request.url()).isValid();
            cacheFirst.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                    cached ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferCache);
        }
        return QNetworkAccessManager::createRequest(operation, cacheFirst, outgoingData);
    }
};

} // namespace

QNetworkAccessManager *ImageCache::create(QObject *parent)
{
    // Called on the QML engine's loader threads: everything here is per manager.
    auto *manager = new CacheFirstNetworkAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(directory());
    cache->setMaximumCacheSize(kMaximumBytes);
    manager->setCache(cache);
    return manager;
}
