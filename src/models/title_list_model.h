#pragma once

#include "common/title.h"
#include "keyed_list_model.h"

// Titles for cards: the roles a card shows, plus the whole title. Keyed by the
// title id, so a reload with the same titles keeps every card.
class TitleListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's state")

public:
    explicit TitleListModel(QObject *parent = nullptr);

    void setTitles(const QVector<Title> &titles);
    const QVector<Title> &titles() const { return m_titles; }

    // Titles read from a list of records; elements that are not objects are left out,
    // and at most `limit` are taken.
    static QVector<Title> fromRecords(const QJsonArray &records, int limit);

private:
    QVector<Title> m_titles;
};
