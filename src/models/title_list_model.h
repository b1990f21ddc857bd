#pragma once

#include "common/title.h"
#include "list_rows.h"

// Titles for cards: the roles a card shows. Keyed by the title id, so a reload
// with the same titles keeps every card.
class TitleListModel : public RowListModel<Rows::TitleEntry> {
public:
    explicit TitleListModel(QObject *parent = nullptr);

    void setTitles(const QVector<Title> &titles);

    // Titles read from a list of records; elements that are not objects are left out,
    // and at most `limit` are taken.
    static QVector<Title> fromRecords(const QJsonArray &records, int limit);
};
