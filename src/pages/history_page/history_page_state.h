#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "list_rows.h"

// What the watch-history screen shows: the stored history, newest first, and
// for each entry the texts and the progress its tile shows. It only reads and
// clears the store; the player writes it.
class HistoryPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // One row per entry, keyed by title (Rows::HistoryTile).
    Q_PROPERTY(KeyedListModel *tiles READ tileModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY historyListChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY historyListChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The most tiles made, newest first; 0 for all (the screen). A shorter
    // list of the same history (the home screen's row) sets it.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)

public:
    explicit HistoryPageState(QObject *parent = nullptr);

    const QJsonArray &entries() const { return m_historyList; }
    KeyedListModel *tileModel() const { return m_tileModel; }
    // The tiles in the grid's order (tests).
    const QVector<Rows::HistoryTile> &tiles() const { return m_tileModel->rows(); }
    int count() const { return int(m_historyList.size()); }
    QString countText() const;
    bool isLoading() const { return m_isLoading; }
    int limit() const { return m_limit; }
    void setLimit(int limit);

    // Reads the stored history. A stored value that is not a JSON list reads as
    // an empty history; elements that are not objects are left out.
    Q_INVOKABLE void loadHistory();
    // Removes the stored history (progress keys stay) and empties the grid.
    Q_INVOKABLE void clearHistory();

    // 'M-D HH:MM' in local time, e.g. '3-7 09:05'; "" when out of range.
    static QString formatTime(qint64 milliseconds);
    // An entry's `time` formatted; "" when it is missing or not a number.
    static QString timeText(const QJsonObject &entry);
    // position ÷ duration, 0 when the duration is not above 0, at most 1.
    static double watchedFraction(const QJsonObject &entry);

signals:
    void historyListChanged();
    void isLoadingChanged();
    void limitChanged();

private:
    void setHistory(const QJsonArray &entries);

    QJsonArray m_historyList;
    RowListModel<Rows::HistoryTile> *m_tileModel;
    bool m_isLoading = true;
    int m_limit = 0;
};
