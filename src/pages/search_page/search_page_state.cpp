#include "search_page_state.h"

#include "common/api.h"
#include "common/debug_log.h"
#include "common/json_text.h"
#include "common/search_history.h"
#include "common/text_limits.h"

SearchPageState::SearchPageState(QObject *parent)
    : QObject(parent)
    , m_resultModel(new TitleListModel(this))
    , m_historyModel(new RowListModel<Rows::Keyword>(this))
{
}

void SearchPageState::setHistory(const QStringList &history)
{
    m_history = history;
    QVector<Rows::Keyword> rows;
    for (const QString &entry : history)
        rows.append({.key = entry, .keyword = TextLimits::cut(entry, TextLimits::kName)});
    m_historyModel->setRows(rows);
    emit historyChanged();
}

QString SearchPageState::emptyMessage() const
{
    return m_keyword.isEmpty() ? tr("想看点什么呢？") : tr("未找到相关视频");
}

void SearchPageState::setKeyword(const QString &keyword)
{
    if (keyword == m_keyword)
        return;
    m_keyword = keyword;
    emit keywordChanged();
    onSearch(keyword);
}

void SearchPageState::useHistoryEntry(const QString &entry)
{
    if (entry != m_keyword) {
        m_keyword = entry;
        emit keywordChanged();
    }
    onSearch(entry);
}

void SearchPageState::onSearch(const QString &keyword)
{
    // A newer keyword makes every answer still on its way stale: its request
    // is aborted with the scope it was asked in.
    const int generation = ++m_searchGeneration;
    delete m_searchScope;
    m_searchScope = nullptr;
    if (keyword.isEmpty()) {
        setResults({});
        setSearching(false);
        return;
    }
    setSearching(true);
    VideoListQuery query;
    query.page = 1;
    query.order = QStringLiteral("time");
    query.wd = keyword;
    // A child of the state: an answer after the screen closed is dropped too.
    m_searchScope = new QObject(this);
    Api::getVideoList(query, m_searchScope, [this, generation](const QJsonObject &envelope) {
        if (generation != m_searchGeneration)
            return;
        const QJsonValue list = envelope.value(QStringLiteral("list"));
        if (list.isArray()) {
            QJsonArray records;
            // Elements that are not records could not be shown as tiles.
            for (const QJsonValue &record : list.toArray()) {
                if (record.isObject())
                    records.append(record);
            }
            setResults(records);
        } else if (!list.isUndefined() && !list.isNull()) {
            qCWarning(lcSearch).nospace().noquote() << QStringLiteral("Search Error: TypeError: list is not an array");
        }
        // No `list` (a failed request): the previous results stay.
        setSearching(false);
    });
}

void SearchPageState::loadHistory()
{
    m_historyLoaded = true;
    setHistory(SearchHistory::read());
}

void SearchPageState::saveHistory(const QString &keyword)
{
    if (keyword.isEmpty())
        return;
    // A save before the screen's own read would start from the empty list and
    // overwrite the stored entries: read first.
    if (!m_historyLoaded) {
        m_history = SearchHistory::read();
        m_historyLoaded = true;
    }
    const QStringList history = SearchHistory::withKeyword(m_history, keyword);
    SearchHistory::write(history);
    setHistory(history);
}

void SearchPageState::clearHistory()
{
    SearchHistory::clear();
    m_historyLoaded = true;
    setHistory({});
}

void SearchPageState::setResults(const QJsonArray &results)
{
    if (results == m_results)
        return;
    m_results = results;
    m_resultModel->setTitles(TitleListModel::fromRecords(results, TextLimits::kRecordsPerPage));
    emit resultsChanged();
}

void SearchPageState::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    emit searchingChanged();
}
