/*
 * Loads one title's record and keeps the source tabs, the episode grid, the resume point and the
 * favourite mark in step with it. The fetch uses the title id held when start() is called, so the
 * id has to be set before that. The answer fills m_sources, from which both row models are built,
 * and the watch history then decides which source is selected first. Later, selectSource rebuilds
 * just the episode rows, while play and playEpisode change nothing here and emit playRequested
 * with the indices to open.
 */
#include "detail_page_state.h"

#include "common/api.h"
#include "common/debug_log.h"
#include "common/favourites.h"
#include "common/text_limits.h"
#include "common/watch_history.h"

#include <QDateTime>

DetailPageState::DetailPageState(QObject *parent)
    : QObject(parent)
    , m_sourceModel(new RowListModel<Rows::Source>(this))
    , m_episodeModel(new RowListModel<Rows::Episode>(this))
{
}

// Episodes by position: another source's list updates the buttons in place.
void DetailPageState::updateEpisodeModel()
{
    // The rows stay empty when the selected index is outside the sources, so a title without
    // sources gets an empty grid.
    QVector<Rows::Episode> rows;
    if (m_sourceIndex >= 0 && m_sourceIndex < m_sources.size()) {
        const QVector<PlaySources::Episode> &episodes = m_sources[m_sourceIndex].episodes;
        rows.reserve(episodes.size());
        for (int i = 0; i < episodes.size(); ++i)
            rows.append({.key = QString::number(i),
                         .name = TextLimits::cut(episodes[i].name, TextLimits::kName),
                         .url = episodes[i].url});
    }
    m_episodeModel->setRows(rows);
}

void DetailPageState::setTitleId(const QString &titleId)
{
    if (m_titleId == titleId)
        return;
    m_titleId = titleId;
    emit titleIdChanged();
}

QVariantList DetailPageState::sources() const
{
    // Names are given here as parsed, while the rows of m_sourceModel get them through
    // TextLimits::cut.
    QVariantList list;
    for (int i = 0; i < m_sources.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("label"), PlaySources::detailLabel(i)},
                                {QStringLiteral("name"), m_sources[i].name}});
    return list;
}

QVariantList DetailPageState::episodes() const
{
    if (m_sourceIndex < 0 || m_sourceIndex >= m_sources.size())
        return {};
    return PlaySources::toVariant(m_sources[m_sourceIndex].episodes);
}

void DetailPageState::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void DetailPageState::start()
{
    if (m_started)
        return;
    // Set before the request goes out, so a second call while the answer is pending does not fetch
    // again.
    m_started = true;
    fetchDetail();
}

void DetailPageState::fetchDetail()
{
    // m_isLoading starts as true, so on the first fetch this emits nothing; the signal comes when
    // the answer turns it to false.
    setLoading(true);
    // The state is the context: an answer after the screen closed is dropped.
    Api::getDetail(m_titleId, this, [this](const QJsonObject &record, const QString &typeError) {
        // An error is logged and an empty record is passed over; either way the members keep their
        // values and just the loading state ends.
        if (!typeError.isEmpty()) {
            qCWarning(lcDetail).nospace().noquote() << QStringLiteral("Fetch Detail Error: ") + typeError;
        } else if (!record.isEmpty()) {
            m_videoDetail = record;
            m_title = Title::fromRecord(record);
            m_hasDetail = true;
            // Parsed into a local list, so a record whose sources cannot be read leaves m_sources
            // as it was. The title still counts as loaded.
            QVector<PlaySources::Source> parsed;
            if (PlaySources::parseDetail(record, &parsed))
                m_sources = std::move(parsed);
            else
                qCWarning(lcDetail).nospace().noquote()
                    << QStringLiteral("Fetch Detail Error: TypeError: the play sources are not texts");
            QVector<Rows::Source> sourceRows;
            for (int i = 0; i < m_sources.size(); ++i)
                sourceRows.append({.key = QString::number(i),
                                   .label = PlaySources::detailLabel(i),
                                   .name = TextLimits::cut(m_sources[i].name, TextLimits::kName)});
            m_sourceModel->setRows(sourceRows);
            // Has to run after m_sources is filled, because the stored indices are checked against
            // it, and before canContinue() and the episode rows, which depend on the result.
            loadLastWatched();
            setFavourite(Favourites::contains(m_titleId));
            // The grid opens on the source last watched, where its episode is marked.
            if (canContinue())
                m_sourceIndex = m_lastSourceIndex;
            // The episode rows follow the final source index, and they are in place before the
            // four signals below, so a handler sees the list that belongs to the new index.
            updateEpisodeModel();
            emit sourceIndexChanged();
            emit videoDetailChanged();
            emit sourcesChanged();
            emit episodesChanged();
        }
        setLoading(false);
    });
}

void DetailPageState::selectSource(int index)
{
    // Choosing the source already selected also ends here, without rebuilding rows or emitting
    // signals.
    if (index < 0 || index >= m_sources.size() || index == m_sourceIndex)
        return;
    m_sourceIndex = index;
    updateEpisodeModel();
    emit sourceIndexChanged();
    emit episodesChanged();
}

void DetailPageState::play()
{
    // The player resumes the episode from its stored position itself.
    if (canContinue())
        emit playRequested(m_titleId, m_lastSourceIndex, m_lastEpisodeIndex);
    else
        emit playRequested(m_titleId, m_sourceIndex, 0);
}

QString DetailPageState::playText() const
{
    if (!canContinue())
        return tr("立即播放");
    // Both indices were checked against m_sources when loadLastWatched stored them, so they are
    // used directly.
    return tr("继续播放 · %1").arg(m_sources[m_lastSourceIndex].episodes[m_lastEpisodeIndex].name);
}

void DetailPageState::loadLastWatched()
{
    // The two are set as a pair, so -1 in the source index alone is enough for canContinue() to
    // say no.
    int source = -1;
    int episode = -1;
    // Stored ids were cut like every stored text; compare with this id cut the same way.
    const QString id = TextLimits::cut(m_titleId, TextLimits::kShortText);
    const QJsonArray entries = WatchHistory::read();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (TextLimits::cut(WatchHistory::idText(entry.value(QStringLiteral("vod_id"))), TextLimits::kShortText) != id)
            continue;
        // A value that is not a number, or not a whole one such as 1.5, becomes -1 and fails the
        // range check below.
        const QJsonValue sourceValue = entry.value(QStringLiteral("source_index"));
        const QJsonValue episodeValue = entry.value(QStringLiteral("episode_index"));
        // An entry whose source or episode this record no longer has starts as without one.
        const int s = sourceValue.isDouble() ? sourceValue.toInt(-1) : -1;
        const int e = episodeValue.isDouble() ? episodeValue.toInt(-1) : -1;
        if (s >= 0 && s < m_sources.size() && e >= 0 && e < m_sources[s].episodes.size()) {
            source = s;
            episode = e;
        }
        // The first entry with this id decides, even when its indices no longer fit; later ones
        // are not tried.
        break;
    }
    if (source == m_lastSourceIndex && episode == m_lastEpisodeIndex)
        return;
    m_lastSourceIndex = source;
    m_lastEpisodeIndex = episode;
    emit lastWatchedChanged();
}

void DetailPageState::playEpisode(int episodeIndex)
{
    // The episode index counts within the selected source, which may differ from the one last
    // watched.
    emit playRequested(m_titleId, m_sourceIndex, episodeIndex);
}

void DetailPageState::setFavourite(bool favourite)
{
    if (m_isFavourite == favourite)
        return;
    m_isFavourite = favourite;
    emit isFavouriteChanged();
}

void DetailPageState::toggleFavourite()
{
    // Until a record has arrived there is nothing for Favourites::add to store.
    if (!m_hasDetail)
        return;
    if (m_isFavourite)
        Favourites::remove(m_titleId);
    else
        Favourites::add(m_videoDetail, m_titleId, QDateTime::currentMSecsSinceEpoch());
    setFavourite(Favourites::contains(m_titleId));
}
