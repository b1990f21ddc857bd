#include "history_page_state.h"

#include "common/json_text.h"
#include "common/watch_history.h"

#include <QDateTime>
#include <QVariantMap>

namespace {

double numberOf(const QJsonObject &entry, const QString &key)
{
    const QJsonValue value = entry.value(key);
    return value.isDouble() ? value.toDouble() : 0;
}

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

HistoryPageState::HistoryPageState(QObject *parent)
    : QObject(parent)
{
}

QString HistoryPageState::formatTime(qint64 milliseconds)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
    if (!local.isValid())
        return {};
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::number(date.month()) + QLatin1Char('-') + QString::number(date.day()) + QLatin1Char(' ')
        + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

QString HistoryPageState::timeText(const QJsonObject &entry)
{
    const QJsonValue time = entry.value(QStringLiteral("time"));
    if (!time.isDouble())
        return {};
    const double milliseconds = time.toDouble();
    // Beyond this QDateTime cannot place the instant anyway.
    if (!(qAbs(milliseconds) < 9.0e15))
        return {};
    return formatTime(qint64(milliseconds));
}

double HistoryPageState::watchedFraction(const QJsonObject &entry)
{
    const double duration = numberOf(entry, QStringLiteral("duration"));
    if (!(duration > 0))
        return 0;
    return qBound(0.0, numberOf(entry, QStringLiteral("position")) / duration, 1.0);
}

QVariantList HistoryPageState::tiles() const
{
    QVariantList tiles;
    tiles.reserve(m_historyList.size());
    for (const QJsonValue &value : m_historyList) {
        const QJsonObject entry = value.toObject();
        tiles.append(QVariantMap{
            {QStringLiteral("name"), JsonText::field(entry, QStringLiteral("vod_name"))},
            {QStringLiteral("pic"), JsonText::field(entry, QStringLiteral("vod_pic"))},
            {QStringLiteral("episodeName"), JsonText::field(entry, QStringLiteral("episode_name"))},
            {QStringLiteral("timeText"), timeText(entry)},
            {QStringLiteral("progress"), watchedFraction(entry)},
        });
    }
    return tiles;
}

QString HistoryPageState::countText() const
{
    return QStringLiteral("共 ") + QString::number(m_historyList.size()) + QStringLiteral(" 条记录");
}

void HistoryPageState::loadHistory()
{
    // A reload replaces the grid in place; the indicator only covers the first load.
    m_historyList = WatchHistory::read();
    emit historyListChanged();
    if (m_isLoading) {
        m_isLoading = false;
        emit isLoadingChanged();
    }
}

void HistoryPageState::clearHistory()
{
    WatchHistory::clear();
    m_historyList = QJsonArray();
    emit historyListChanged();
}

void HistoryPageState::openEntry(int index)
{
    if (index < 0 || index >= m_historyList.size())
        return;
    const QJsonValue id = m_historyList.at(index).toObject().value(QStringLiteral("vod_id"));
    if (JsonText::isPresent(id))
        emit detailRequested(WatchHistory::idText(id));
}
