/*
 * Turns title records into card rows: fromRecords parses JSON objects into titles, and setTitles
 * maps titles to keyed rows for the in-place update.
 */
#include "title_list_model.h"

#include <QJsonArray>

TitleListModel::TitleListModel(QObject *parent)
    : RowListModel(parent)
{
}

void TitleListModel::setTitles(const QVector<Title> &titles)
{
    QVector<Rows::TitleEntry> rows;
    rows.reserve(titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        const Title &title = titles.at(i);
        using F = Title::Field;
        Rows::TitleEntry &row = rows.emplace_back();
        // A title without an id is keyed by its position, the third one as "#2", so such titles do
        // not share one key.
        row.key = title.hasId() ? title.titleId() : QStringLiteral("#%1").arg(i);
        row.titleId = title.titleId();
        row.name = title.textOr(F::Name);
        row.pic = title.textOr(F::Pic);
        row.remarks = title.textOr(F::Remarks);
        row.actors = title.textOr(F::Actors);
    }
    setRows(rows);
}

QVector<Title> TitleListModel::fromRecords(const QJsonArray &records, int limit)
{
    QVector<Title> titles;
    for (const QJsonValue &value : records) {
        // Counts titles taken, so skipped elements do not use up the limit.
        if (titles.size() >= limit)
            break;
        if (value.isObject())
            titles.append(Title::fromRecord(value.toObject()));
    }
    return titles;
}
