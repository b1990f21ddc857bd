#pragma once

#include <QQmlAbstractUrlInterceptor>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QUrl>

class QQmlEngine;

// Network images (posters, backdrops) go through a disk cache in the user's cache
// folder, so a page seen before is drawn without downloading its pictures again.
//
// Pictures come only from http and https: the managers made here refuse any other
// scheme (data:, ftp:, ...). A picture is aborted while it downloads, so it is
// never decoded, when it is larger than kMaxPictureBytes (with or without a
// length: the reply's buffer holds at most that and 512 KiB more), when its
// header announces more than PictureHeader::kMaxPixels, or when no byte of it
// comes for idleLimitMs(). Qt Quick reads file: and qrc: URLs
// itself, without a network manager; install() also puts a URL filter on the
// engine so an Image given such an address from a server loads nothing (and never
// touches the file system: a FIFO cannot block the loader).
class ImageCache : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 kMaxPictureBytes = 10ll * 1024 * 1024;
    static constexpr int kIdleLimitMs = 30000;

    // How long a picture may wait without a byte (queued, connecting or
    // downloading) before it is aborted; set*: 0 restores kIdleLimitMs (tests).
    static int idleLimitMs();
    static void setIdleLimitMs(int ms);

    // Makes `engine` load network images through this factory and filters the
    // addresses its Images are given (see isLoadable).
    void install(QQmlEngine *engine);

    // Whether an Image may load `url`: http and https, and the app's own compiled-in
    // and Qt's compiled-in resources (qrc:/Solvanto/..., qrc:/qt-project.org/...).
    // Everything else is refused.
    static bool isLoadable(const QUrl &url);
    // Whether a network manager of this cache fetches `url`: http and https only.
    static bool isFetchable(const QUrl &url);

    static QString directory();
    // Creates the cache folder; returns an error text, "" on success.
    static QString prepareStorage();
    static constexpr qint64 kMaximumBytes = 256ll * 1024 * 1024;

    QNetworkAccessManager *create(QObject *parent) override;
};
