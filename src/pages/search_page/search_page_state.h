#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "keyed_list_model.h"
#include "title_list_model.h"

// Everything the search screen shows: the keyword, the results of the last
// search, the stored search history and whether a search is under way.
// Every change of the keyword searches at once; searches overlap, and only the
// answer to the current keyword counts (earlier ones are dropped), so the
// results and the indicator always follow what the field holds.
class SearchPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Writing it is a change by the user: a different text starts a search.
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    // Title cards (Rows::TitleEntry).
    Q_PROPERTY(KeyedListModel *results READ resultModel CONSTANT)
    // The stored keywords, newest first: role `keyword`.
    Q_PROPERTY(KeyedListModel *history READ historyModel CONSTANT)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // The message of the empty result area for the present keyword.
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY keywordChanged)

public:
    explicit SearchPageState(QObject *parent = nullptr);

    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword);
    TitleListModel *resultModel() const { return m_resultModel; }
    RowListModel<Rows::Keyword> *historyModel() const { return m_historyModel; }
    const QJsonArray &resultRecords() const { return m_results; }
    QStringList history() const { return m_history; }
    bool searching() const { return m_searching; }
    QString emptyMessage() const;

    // Reads the stored history (the screen starts it when first shown).
    Q_INVOKABLE void loadHistory();
    // Records a keyword in the history and stores it (submit, opening a result).
    Q_INVOKABLE void saveHistory(const QString &keyword);
    Q_INVOKABLE void clearHistory();
    // A history entry was activated: it becomes the keyword and is searched
    // once; the history keeps its order.
    Q_INVOKABLE void useHistoryEntry(const QString &entry);

signals:
    void keywordChanged();
    void resultsChanged();
    void historyChanged();
    void searchingChanged();

private:
    void onSearch(const QString &keyword);
    void setResults(const QJsonArray &results);
    void setSearching(bool searching);
    void setHistory(const QStringList &history);

    QString m_keyword;
    QJsonArray m_results;
    TitleListModel *m_resultModel;
    RowListModel<Rows::Keyword> *m_historyModel;
    QStringList m_history;
    bool m_historyLoaded = false;
    bool m_searching = false;
    int m_searchGeneration = 0;
    // Parent of the request of the present keyword.
    QObject *m_searchScope = nullptr;
};
