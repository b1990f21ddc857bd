#include "image_cache.h"

#include "memory_trim.h"
#include "picture_header.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>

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

std::atomic<int> idleLimit{ImageCache::kIdleLimitMs};

// Images of a catalogue do not change under the same URL. Servers often send
// no freshness headers for them, and Qt then counts a stored copy as stale and
// asks again even under PreferCache; stored copies without an expiry are
// therefore kept as fresh for a year.
class CatalogueImageDiskCache : public QNetworkDiskCache {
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

// Follows one picture as it downloads and aborts it as soon as it is known not to
// be wanted: a length over the limit, more bytes than the limit, a header that
// announces too many pixels, or nothing received for the idle limit. Lives in the
// reply's thread (the QML engine's loader thread, or the interface thread).
class PictureGuard : public QObject {
public:
    explicit PictureGuard(QNetworkReply *reply)
        : QObject(reply)
        , m_reply(reply)
    {
        // The reply holds at most the limit and kSlackBytes more: past that, Qt stops
        // reading the socket until someone reads, so a sender at full speed fills no
        // more memory than this however late the check below runs. The margin is
        // wide enough that the reply always gets past the limit (Qt stops somewhat
        // short of its buffer size), so the check sees it at once rather than the
        // picture stalling until its idle limit.
        reply->setReadBufferSize(ImageCache::kMaxPictureBytes + kSlackBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, &PictureGuard::check);
        connect(reply, &QNetworkReply::readyRead, this, &PictureGuard::check);
        // What it held when it ended, aborted (then nothing is left to read) or not.
        connect(reply, &QNetworkReply::finished, this,
                [this] { m_received = std::max(m_received, m_reply->bytesAvailable()); });
    }
    ~PictureGuard() override { MemoryTrim::released(m_received); }

private:
    static constexpr qint64 kSlackBytes = 512 * 1024;

    void check()
    {
        if (m_reply->isFinished())
            return;
        if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > ImageCache::kMaxPictureBytes)
            return m_reply->abort();
        // Nobody reads a picture before it is complete: what is available is all
        // that has come.
        const qint64 available = m_reply->bytesAvailable();
        m_received = available;
        if (available > ImageCache::kMaxPictureBytes)
            return m_reply->abort();
        // A copy from the disk cache passed this check when it was downloaded (an
        // aborted picture is never stored); and peeking into a reply read from the
        // cache would stall it.
        if (m_headerRead || available == 0 || m_reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
            return;
        const QByteArray head = m_reply->peek(std::min<qint64>(available, PictureHeader::kMaxHeaderBytes));
        const PictureHeader::Result header = PictureHeader::inspect(head);
        if (PictureHeader::refuses(header, head.size(), false))
            return m_reply->abort();
        m_headerRead = header.verdict != PictureHeader::Verdict::NeedMore;
    }

    QNetworkReply *m_reply;
    qint64 m_received = 0;
    bool m_headerRead = false;
};

// A cached copy is taken without asking the server again. Only http and https are
// fetched, each picture under a PictureGuard.
class CacheFirstNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override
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
        // Counted from the request's start, so the time it waits in Qt's queue for a
        // free connection counts too; each byte that comes starts it again.
        cacheFirst.setTransferTimeout(ImageCache::idleLimitMs());
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, cacheFirst, outgoingData);
        new PictureGuard(reply);
        return reply;
    }
};

// Addresses an Image is given that are not loadable become an address that loads
// nothing, so the Image ends in its error state and the placeholder shows.
class PictureUrlFilter : public QQmlAbstractUrlInterceptor {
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

int ImageCache::idleLimitMs()
{
    return idleLimit;
}

void ImageCache::setIdleLimitMs(int ms)
{
    idleLimit = ms > 0 ? ms : kIdleLimitMs;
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
