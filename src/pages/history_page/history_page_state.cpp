/*
 * Turns the stored watch history into tiles with title texts, a local time and a progress
 * fraction. Loading, clearing and a later change of the limit all go through setHistory, which
 * keeps the full list and builds rows for the part the limit allows. The count and its text come
 * from the full list, so they can be higher than the number of tiles.
 */
#include "history_page_state.h"

#include "common/json_text.h"
#include "common/text_limits.h"
#include "common/title.h"
#include "common/watch_history.h"

#include <QDateTime>
#include <QVariantMap>
#include <limits>

namespace {

double numberOf(const QJsonObject &entry, const QString &key)
{
    // Missing keys and values of another type both read as 0, so callers need no type check.
    const QJsonValue value = entry.value(key);
    return value.isDouble() ? value.toDouble() : 0;
}

// A source or episode index as stored; 0 (the first) when missing or not one.
int indexOf(const QJsonObject &entry, const QString &key)
{
    const double value = numberOf(entry, key);
    // The range is checked first because casting a double that does not fit an int is undefined. A
    // stored 2.7 becomes 2, and -1 becomes 0.
    return value >= 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

QString twoDigits(int number)
{
    // Pads with zeros to a width of two in base 10: 5 gives "05".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

HistoryPageState::HistoryPageState(QObject *parent)
    : QObject(parent)
    , m_tileModel(new RowListModel<Rows::HistoryTile>(this))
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
    // Within the bound above the value fits a qint64; the cast drops any fraction of a
    // millisecond.
    return formatTime(qint64(milliseconds));
}

double HistoryPageState::watchedFraction(const QJsonObject &entry)
{
    const double duration = numberOf(entry, QStringLiteral("duration"));
    if (!(duration > 0))
        return 0;
    // A position of 30 in a duration of 120 gives 0.25; a position of 150 gives 1, and a negative
    // one gives 0.
    return qBound(0.0, numberOf(entry, QStringLiteral("position")) / duration, 1.0);
}

// Tiles keyed by title: a reload after a title was watched again moves its
// tile to the front instead of rebuilding the grid, so the focus stays on it.
void HistoryPageState::setHistory(const QJsonArray &entries)
{
    // The whole list is kept, including entries beyond the limit, so setLimit can make more tiles
    // later without reading the store.
    m_historyList = entries;
    QVector<Rows::HistoryTile> rows;
    // With 50 entries, a limit of 10 makes 10 tiles and a limit of 0 or below makes 50.
    const qsizetype shown = m_limit > 0 ? qMin(entries.size(), qsizetype(m_limit)) : entries.size();
    rows.reserve(shown);
    for (int i = 0; i < shown; ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const Title title = Title::fromRecord(entry);
        // Entries without an id are keyed by position, so they do not all share one key.
        const QString key = title.hasId() ? WatchHistory::idText(entry.value(QStringLiteral("vod_id")))
                                          : QStringLiteral("#%1").arg(i);
        rows.append({.key = key,
                     .titleId = title.titleId(),
                     .name = title.textOr(Title::Field::Name),
                     .pic = title.textOr(Title::Field::Pic),
                     .episodeName
                     = TextLimits::cut(JsonText::field(entry, QStringLiteral("episode_name")), TextLimits::kShortText),
                     .timeText = timeText(entry),
                     .progress = watchedFraction(entry),
                     .sourceIndex = indexOf(entry, QStringLiteral("source_index")),
                     .episodeIndex = indexOf(entry, QStringLiteral("episode_index"))});
    }
    m_tileModel->setRows(rows);
    emit historyListChanged();
}

void HistoryPageState::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    emit limitChanged();
    // Before the first load there is no list to rebuild from; loadHistory will apply the new
    // limit.
    if (!m_isLoading)
        setHistory(m_historyList);
}

QString HistoryPageState::countText() const
{
    return tr("共 %1 条记录").arg(m_historyList.size());
}

void HistoryPageState::loadHistory()
{
    // A reload replaces the grid in place; the indicator only covers the first load.
    setHistory(WatchHistory::read());
    if (m_isLoading) {
        m_isLoading = false;
        emit isLoadingChanged();
    }
}

void HistoryPageState::clearHistory()
{
    WatchHistory::clear();
    setHistory({});
}
