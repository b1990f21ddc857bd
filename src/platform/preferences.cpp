#include "preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

Preferences::Preferences() = default;
Preferences::~Preferences() = default;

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
    if (m_settings)
        m_settings->sync();
    m_settings.reset();
    m_path = path;
}

QSettings *Preferences::settings()
{
    if (!m_settings) {
        const QString path = filePath();
        if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
            return nullptr;
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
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

QString Preferences::storageKey(const QString &key)
{
    QString escaped = key;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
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
    if (QSettings *store = settings())
        store->sync();
}
