#include "preferences.h"

#include "common/debug_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>

namespace {

// QSettings reads its INI files as UTF-8: a key or value holding bytes that are not
// UTF-8 would come back with U+FFFD in their place after the store is rewritten.
// A file with such bytes is therefore read and written through a format that keeps
// them: each byte of an invalid sequence is carried as a private-use character
// (U+10FF80..U+10FFFF, one per byte value 0x80..0xFF) while Qt's own INI code reads
// and writes the text, and turned back into that byte when the file is written.
constexpr char32_t kByteMarkBase = 0x10FF00;

// The length of the valid UTF-8 sequence at text[i], 0 when there is none.
qsizetype utf8SequenceLength(QByteArrayView text, qsizetype i)
{
    const uchar lead = uchar(text[i]);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t minimum = 0;
    char32_t point = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, point = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const uchar next = uchar(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

bool isUtf8(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QByteArray markedBytes(QByteArrayView raw)
{
    QByteArray text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype length = utf8SequenceLength(raw, i);
        if (length > 0) {
            text.append(raw.sliced(i, length));
            i += length;
            continue;
        }
        const char32_t mark = kByteMarkBase + uchar(raw[i++]);
        text.append(QString::fromUcs4(&mark, 1).toUtf8());
    }
    return text;
}

// The marks as Qt writes them: in keys (and group names) as escaped UTF-16
// ("%UDBFF%UDFxx"; a '%' of the key itself is written "%25", so this cannot be key
// text), in values as UTF-8 (F4 8F BE|BF xx). A value is left alone otherwise: text
// such as "%UDBFF%UDF80" in a value is just text.
QByteArray unmarkedBytes(QByteArrayView text)
{
    QByteArray raw;
    raw.reserve(text.size());
    bool inKey = true; // a line holds a key (or "[group]") up to its first '='
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i];
        const QByteArrayView rest = text.sliced(i);
        if (c == '\n') {
            inKey = true;
        } else if (inKey && c == '=') {
            inKey = false;
        } else if (!inKey && rest.size() >= 4 && uchar(rest[0]) == 0xF4 && uchar(rest[1]) == 0x8F
                   && (uchar(rest[2]) == 0xBE || uchar(rest[2]) == 0xBF) && (uchar(rest[3]) & 0xC0) == 0x80) {
            raw.append(char(0x80 | ((uchar(rest[2]) & 0x01) << 6) | (uchar(rest[3]) & 0x3F)));
            i += 4;
            continue;
        } else if (inKey && rest.size() >= 12 && rest.startsWith("%UDBFF%UDF")) {
            bool ok = false;
            const uint low = rest.sliced(10, 2).toByteArray().toUInt(&ok, 16);
            if (ok && low >= 0x80) {
                raw.append(char(low));
                i += 12;
                continue;
            }
        }
        raw.append(c);
        ++i;
    }
    return raw;
}

bool readKeepingBytes(QIODevice &device, QSettings::SettingsMap &map)
{
    QTemporaryFile text;
    if (!text.open())
        return false;
    text.write(markedBytes(device.readAll()));
    text.close();
    QSettings ini(text.fileName(), QSettings::IniFormat);
    for (const QString &key : ini.allKeys())
        map.insert(key, ini.value(key));
    return ini.status() == QSettings::NoError;
}

bool writeKeepingBytes(QIODevice &device, const QSettings::SettingsMap &map)
{
    QTemporaryFile text;
    if (!text.open())
        return false;
    text.close();
    {
        QSettings ini(text.fileName(), QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    QFile written(text.fileName()); // QSettings replaced the file: open it anew by name
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = unmarkedBytes(written.readAll());
    return device.write(bytes) == bytes.size();
}

QSettings::Format byteKeepingFormat()
{
    static const QSettings::Format format
        = QSettings::registerFormat(QStringLiteral("ini"), readKeepingBytes, writeKeepingBytes);
    return format;
}

// The format for the file at `path`: Qt's INI, unless the file holds bytes that are not UTF-8.
QSettings::Format formatFor(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || isUtf8(file.readAll()))
        return QSettings::IniFormat;
    return byteKeepingFormat();
}

// QSettings tells that another process changed the file by its size and its
// modification time, to the millisecond. A write of the same size within the
// same millisecond would go unseen: the other instance would go on from what it
// holds and, at its next write, put that back over the new entry. So every
// update leaves the file a later time than the one it found.
void leaveLaterTimeThan(const QString &path, const QDateTime &found)
{
    if (!found.isValid() || QFileInfo(path).lastModified() > found)
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(found.addMSecs(1), QFileDevice::FileModificationTime);
}

} // namespace

Preferences::Preferences() = default;

Preferences::~Preferences()
{
    stopWriter();
}

bool Preferences::onWriter() const
{
    return m_writer && QThread::currentThread() == m_writer;
}

void Preferences::settle()
{
    if (m_queued.load() == 0 || onWriter())
        return;
    QMutexLocker lock(&m_queueMutex);
    while (m_queued.load() > 0)
        m_queueEmpty.wait(&m_queueMutex);
}

void Preferences::startWriter()
{
    if (m_writer)
        return;
    m_writer = new QThread;
    m_writer->setObjectName(QStringLiteral("preferences writer"));
    m_writerContext = new QObject;
    m_writerContext->moveToThread(m_writer);
    m_writer->start(QThread::LowPriority);
    // Everything queued is written before the application object goes.
    qAddPostRoutine([] { Preferences::instance().stopWriter(); });
}

void Preferences::dropWriterSettings()
{
    if (!m_writer)
        return;
    QMetaObject::invokeMethod(
        m_writerContext,
        [this] {
        delete m_writerSettings; // writes what it still holds
        m_writerSettings = nullptr;
        },
        Qt::BlockingQueuedConnection);
}

void Preferences::stopWriter()
{
    if (!m_writer)
        return;
    settle();
    dropWriterSettings();
    m_writer->quit();
    m_writer->wait();
    delete m_writerContext;
    delete m_writer;
    m_writerContext = nullptr;
    m_writer = nullptr;
}

void Preferences::inBackground(std::function<void()> work)
{
    if (!QCoreApplication::instance() || onWriter() || !handle())
        return work();
    startWriter();
    ++m_queued;
    QMetaObject::invokeMethod(
        m_writerContext,
        [this, work = std::move(work)] {
        work();
        QMutexLocker lock(&m_queueMutex);
        if (--m_queued == 0)
            m_queueEmpty.wakeAll();
        },
        Qt::QueuedConnection);
}

Preferences &Preferences::instance()
{
    static Preferences preferences;
    return preferences;
}

QString Preferences::filePath() const
{
    if (!m_path.isEmpty())
        return m_path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/preferences.ini");
}

void Preferences::setFilePath(const QString &path)
{
    settle();
    dropWriterSettings();
    if (m_settings)
        m_settings->sync();
    m_settings.reset();
    m_path = path;
}

QSettings *Preferences::settings()
{
    if (onWriter()) {
        // The writer's own handle to the file the interface thread opened (queued
        // work only comes after that), in the same format.
        if (!m_writerSettings && m_settings)
            m_writerSettings = new QSettings(m_settings->fileName(), m_settings->format());
        return m_writerSettings;
    }
    settle();
    return handle();
}

QSettings *Preferences::handle()
{
    if (!m_settings) {
        const QString path = filePath();
        if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
            return nullptr;
        if (QFileInfo(path).size() > kMaxFileBytes) {
            const QString aside = path + QStringLiteral(".too-large");
            QFile::remove(aside);
            const bool moved = QFile::rename(path, aside);
            qCWarning(lcStore).nospace().noquote()
                << QStringLiteral("Preferences Error: the preferences file is larger than %1 KiB; ")
                           .arg(kMaxFileBytes / 1024)
                       + (moved ? QStringLiteral("kept as ") + QFileInfo(aside).fileName()
                                      + QStringLiteral(", a new one started")
                                : QStringLiteral("it could not be moved aside, so nothing is stored"));
            if (!moved)
                return nullptr;
        }
        m_settings = std::make_unique<QSettings>(path, formatFor(path));
    }
    return m_settings.get();
}

bool Preferences::open()
{
    return isAvailable();
}

bool Preferences::isAvailable()
{
    QSettings *store = settings();
    return store && store->status() != QSettings::AccessError;
}

QByteArray Preferences::markForeignBytes(QByteArrayView raw)
{
    return markedBytes(raw);
}

QByteArray Preferences::unmarkForeignBytes(QByteArrayView text)
{
    return unmarkedBytes(text);
}

QString Preferences::storageKey(const QString &key)
{
    QString escaped = key;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
}

QString Preferences::keyOf(const QString &stored)
{
    // One pass left to right: "%252F" is the key "%2F".
    QString key;
    key.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'%' && i + 2 < stored.size()) {
            const QStringView code = QStringView(stored).sliced(i + 1, 2);
            if (code == u"25" || code == u"2F" || code == u"5C") {
                key += code == u"25" ? u'%' : code == u"2F" ? u'/' : u'\\';
                i += 2;
                continue;
            }
        }
        key += stored[i];
    }
    return key;
}

QStringList Preferences::keys()
{
    QStringList keys;
    if (QSettings *store = settings()) {
        for (const QString &stored : store->allKeys())
            keys.append(keyOf(stored));
    }
    return keys;
}

std::optional<QString> Preferences::text(const QString &key)
{
    QSettings *store = settings();
    if (!store)
        return std::nullopt;
    const QVariant value = store->value(storageKey(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool Preferences::setText(const QString &key, const QString &value)
{
    QSettings *store = settings();
    if (!store)
        return false;
    store->setValue(storageKey(key), value);
    return true;
}

QStringList Preferences::textList(const QString &key)
{
    QSettings *store = settings();
    return store ? store->value(storageKey(key)).toStringList() : QStringList();
}

bool Preferences::setTextList(const QString &key, const QStringList &value)
{
    QSettings *store = settings();
    if (!store)
        return false;
    store->setValue(storageKey(key), value);
    return true;
}

std::optional<qint64> Preferences::integer(const QString &key)
{
    QSettings *store = settings();
    if (!store)
        return std::nullopt;
    const QVariant value = store->value(storageKey(key));
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

bool Preferences::setInteger(const QString &key, qint64 value)
{
    QSettings *store = settings();
    if (!store)
        return false;
    store->setValue(storageKey(key), value);
    return true;
}

bool Preferences::contains(const QString &key)
{
    QSettings *store = settings();
    return store && store->contains(storageKey(key));
}

void Preferences::remove(const QString &key)
{
    if (key.isEmpty())
        return; // QSettings would read an empty key as "everything"
    if (QSettings *store = settings())
        store->remove(storageKey(key));
}

void Preferences::sync()
{
    settle();
    if (QSettings *store = settings())
        store->sync();
}

QVariant Preferences::value(const QString &key)
{
    QSettings *store = settings();
    return store ? store->value(storageKey(key)) : QVariant();
}

bool Preferences::setValue(const QString &key, const QVariant &value)
{
    QSettings *store = settings();
    if (!store)
        return false;
    store->setValue(storageKey(key), value);
    return true;
}

bool Preferences::update(const std::function<void()> &change)
{
    QSettings *store = settings();
    if (!store)
        return false;
    // Not QSettings' own lock file: QSettings takes that one inside sync().
    QLockFile lock(filePath() + QStringLiteral(".update-lock"));
    lock.setStaleLockTime(10000);
    // Without the lock (a read-only folder, a holder that hangs) the change is still
    // made: losing another instance's entry is better than losing this one's.
    const bool locked = lock.tryLock(5000);
    const QDateTime found = QFileInfo(filePath()).lastModified();
    store->sync();
    change();
    store->sync();
    leaveLaterTimeThan(filePath(), found);
    if (locked)
        lock.unlock();
    return true;
}
