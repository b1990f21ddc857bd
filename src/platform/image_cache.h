#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// Network images (posters, backdrops) go through a disk cache in the user's cache
// folder, so a page seen before is drawn without downloading its pictures again.
class ImageCache : public QQmlNetworkAccessManagerFactory
{
public:
    static QString directory();
    // Creates the cache folder; returns an error text, "" on success.
    static QString prepareStorage();
    static constexpr qint64 kMaximumBytes = 256ll * 1024 * 1024;

    QNetworkAccessManager *create(QObject *parent) override;
};
