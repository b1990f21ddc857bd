#include "title_list_model.h"

#include <QJsonArray>

TitleListModel::TitleListModel(QObject *parent)
    : KeyedListModel({"titleId", "name", "pic", "remarks", "actors", "title"}, parent)
{
}

void TitleListModel::setTitles(const QVector<Title> &titles)
{
    m_titles = titles;
    QVector<Row> rows;
    rows.reserve(titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        const Title &title = titles.at(i);
        using F = Title::Field;
        rows.append({title.hasId() ? title.titleId() : QStringLiteral("#%1").arg(i),
                     {title.titleId(), title.textOr(F::Name), title.textOr(F::Pic), title.textOr(F::Remarks),
                      title.textOr(F::Actors), QVariant::fromValue(title)}});
    }
    setRows(rows);
}

QVector<Title> TitleListModel::fromRecords(const QJsonArray &records, int limit)
{
    QVector<Title> titles;
    for (const QJsonValue &value : records) {
        if (titles.size() >= limit)
            break;
        if (value.isObject())
            titles.append(Title::fromRecord(value.toObject()));
    }
    return titles;
}
