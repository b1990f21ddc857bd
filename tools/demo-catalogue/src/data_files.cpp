/*
 * Turns the percent-encoded path of a request into a file inside the data folder and picks the
 * content type to send with it. The decoded text is tested first, without touching the disk; after
 * that the path is resolved through its links and compared with the resolved root. The functions
 * keep no state, so each call sees the folder as it is at that moment.
 */
#include "data_files.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString dataRelativePath(const QByteArray &rawPath)
{
    const QString decoded = QUrl::fromPercentEncoding(rawPath);
    if (decoded.contains(u"..") || decoded.contains(QChar(0)) || decoded.contains(u'\\'))
        return {};
    const QString relative = decoded.mid(1); // drop the leading '/'
    const QString folder = relative.section(u'/', 0, 0);
    if (folder != u"posters" && folder != u"media" && folder != u"web")
        return {};
    return relative;
}

ResolvedFile resolveDataFile(const QString &dataDir, const QByteArray &rawPath)
{
    // Decoded here as well because dataRelativePath() gives the same empty string for every
    // rejection; this test tells ".." (Refused) from an unknown folder (Missing).
    const QString decoded = QUrl::fromPercentEncoding(rawPath);
    if (decoded.contains(u".."))
        return {FileLookup::Refused, {}};
    const QString relative = dataRelativePath(rawPath);
    if (relative.isEmpty())
        return {FileLookup::Missing, {}};

    const QString root = QFileInfo(dataDir).canonicalFilePath();
    const QFileInfo info(QDir(dataDir).filePath(relative));
    const QString canonical = info.canonicalFilePath(); // empty when missing or a dangling link
    if (root.isEmpty() || canonical.isEmpty())
        return {FileLookup::Missing, {}};
    // The added slash keeps siblings out: with root /tmp/data, /tmp/data2/a.png does not match.
    if (!canonical.startsWith(root + u'/'))
        return {FileLookup::Refused, {}};
    if (!QFileInfo(canonical).isFile())
        return {FileLookup::Missing, {}};
    return {FileLookup::Found, canonical};
}

QByteArray mimeTypeForFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"m3u8")
        return "application/vnd.apple.mpegurl";
    if (suffix == u"ts")
        return "video/mp2t";
    if (suffix == u"mp4")
        return "video/mp4";
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"html")
        return "text/html; charset=utf-8";
    return "application/octet-stream";
}
