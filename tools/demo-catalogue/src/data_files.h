#pragma once

#include <QByteArray>
#include <QString>

// Maps request paths onto files in the server's data folder, and nothing else.

enum class FileLookup { Found, Missing, Refused };

struct ResolvedFile {
    FileLookup result = FileLookup::Missing;
    QString filePath; // canonical, set when Found
};

// `rawPath` is the request path as sent (percent-encoded). Only the folders
// posters/, media/ and web/ are served. Anything containing ".." after
// percent-decoding, or resolving (through symlinks) outside `dataDir`, is Refused.
ResolvedFile resolveDataFile(const QString &dataDir, const QByteArray &rawPath);

// Relative path inside the data folder as it would be looked up, e.g.
// "posters/1001.png"; empty when the path is refused outright.
QString dataRelativePath(const QByteArray &rawPath);

QByteArray mimeTypeForFile(const QString &path);
