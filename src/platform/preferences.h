#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QMutex>
#include <QVariant>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QSettings;
class QThread;

// The persistent key-value store of the app (INI file in the user's config
// location, rewritten atomically in the background). Keys are free text: a key
// built from a title id stays one key, whatever characters the id holds.
//
// The file is rewritten whole on every change, so it is kept small: one larger
// than kMaxFileBytes when the store opens (written by an older build, or by
// hand) is moved aside to filePath() + ".too-large" (logged once) and a new
// one started, so no write ever costs more than that size. Writes made often
// (the player's, every second) go through inBackground(), so neither the
// rewrite nor its flush to the disk holds up the interface thread.
class Preferences {
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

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

    // Runs `work` on the store's own writer thread, in the order given, and returns
    // at once. There the store's methods act on a handle of their own to the same
    // file (what one handle changes, the other sees at once), and its writes to the
    // disk happen there. Any call of the store from another thread first waits for
    // the work queued before it, so a read always sees what was written before.
    // Without an application object (no event loop to run it) `work` runs now.
    void inBackground(std::function<void()> work);

    bool contains(const QString &key);
    void remove(const QString &key);
    // Every key of the store, as given to setText() and the others.
    QStringList keys();

    // Writes pending changes to disk now (otherwise done in the background).
    void sync();

    QString filePath() const;
    // Points the store at another file (tests; a fresh instance reads it anew).
    void setFilePath(const QString &path);

    // The storage form of a key: '%', '/' and '\' escaped, so QSettings never
    // reads a key as a group path.
    static QString storageKey(const QString &key);
    // The key whose storage form is `stored`.
    static QString keyOf(const QString &stored);

    // How a file holding bytes that are not UTF-8 is carried through Qt's INI code:
    // each byte of an invalid sequence becomes a private-use character
    // (U+10FF80..U+10FFFF) in the text Qt reads, and those characters (as UTF-8 in
    // values, as "%UDBFF%UDFxx" in keys) become the bytes again when written.
    static QByteArray markForeignBytes(QByteArrayView raw);
    static QByteArray unmarkForeignBytes(QByteArrayView text);

    ~Preferences();

private:
    Preferences();
    // The handle for the calling thread, after the work queued before.
    QSettings *settings();
    // The interface thread's handle, opened (and the file checked) on first use.
    QSettings *handle();
    bool onWriter() const;
    // Waits until the background work queued so far has run (not on the writer).
    void settle();
    void startWriter();
    void stopWriter();
    void dropWriterSettings();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    // The writer thread and the handle it uses; the handle lives on that thread.
    QThread *m_writer = nullptr;
    QObject *m_writerContext = nullptr;
    QSettings *m_writerSettings = nullptr;
    std::atomic<int> m_queued{0};
    QMutex m_queueMutex;
    QWaitCondition m_queueEmpty;
};
