#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

// The persistent key-value store of the app (INI file in the user's config
// location, rewritten atomically in the background). Keys are free text: a key
// built from a title id stays one key, whatever characters the id holds.
class Preferences
{
public:
    static Preferences &instance();

    // Opens the store now; false when no writable location exists.
    bool open();
    bool isAvailable();

    std::optional<QString> text(const QString &key);
    bool setText(const QString &key, const QString &value);

    QStringList textList(const QString &key);
    bool setTextList(const QString &key, const QStringList &value);

    // A value that is absent or does not read as an integer gives std::nullopt.
    std::optional<qint64> integer(const QString &key);
    bool setInteger(const QString &key, qint64 value);

    // The value as the store holds it (invalid when absent), for moving it unchanged.
    QVariant value(const QString &key);
    bool setValue(const QString &key, const QVariant &value);

    // Read-modify-write across processes: takes the store's update lock (a lock file
    // next to the store's file), reloads what other processes wrote, runs `change`,
    // and writes the file before the lock is released. Two app instances updating
    // the same key this way never lose each other's changes. Returns false (and runs
    // nothing) when the store is unavailable.
    bool update(const std::function<void()> &change);

    bool contains(const QString &key);
    void remove(const QString &key);

    // Writes pending changes to disk now (otherwise done in the background).
    void sync();

    QString filePath() const;
    // Points the store at another file (tests; a fresh instance reads it anew).
    void setFilePath(const QString &path);

    // The storage form of a key: '%', '/' and '\' escaped, so QSettings never
    // reads a key as a group path.
    static QString storageKey(const QString &key);

    // How a file holding bytes that are not UTF-8 is carried through Qt's INI code:
    // each byte of an invalid sequence becomes a private-use character
    // (U+10FF80..U+10FFFF) in the text Qt reads, and those characters (as UTF-8 in
    // values, as "%UDBFF%UDFxx" in keys) become the bytes again when written.
    static QByteArray markForeignBytes(QByteArrayView raw);
    static QByteArray unmarkForeignBytes(QByteArrayView text);

    ~Preferences();

private:
    Preferences();
    QSettings *settings();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};
