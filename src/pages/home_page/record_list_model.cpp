/*
 * Serves a list of records to a view through a single role. A new list is compared with the stored
 * one row by row before it replaces it. The difference in size is then announced as rows removed
 * or inserted at the end, and the changed rows both lists share as one range.
 */
#include "record_list_model.h"

void RecordListModel::setRecords(const QVariantList &records)
{
    if (records == m_records)
        return;
    const int before = int(m_records.size());
    const int after = int(records.size());
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < qMin(before, after); ++row) {
        if (records.at(row) != m_records.at(row)) {
            if (firstChanged < 0)
                firstChanged = row;
            lastChanged = row;
        }
    }
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_records = records;
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_records = records;
        endInsertRows();
    } else {
        m_records = records;
    }
    // Sent after the replacement, because views answer it by calling data(). If rows 1 and 4
    // differ, the range is 1 to 4, with the unchanged rows between them included.
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged), index(lastChanged), {RecordRole});
    emit recordsChanged();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (role != RecordRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_records.at(index.row());
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    return {{RecordRole, QByteArrayLiteral("record")}};
}
