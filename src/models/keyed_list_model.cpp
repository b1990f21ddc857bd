/*
 * Serves keyed rows to a Qt view and turns each new list into moves, inserts, removals and data
 * changes instead of a reset, so delegates survive an update. setStoredRows does that work, then
 * drops the per-key child objects that childFor made for keys now gone. A row's values are stored
 * by column, in the order of m_roles, which replaceRow and data both depend on.
 */
#include "keyed_list_model.h"

#include <QSet>

KeyedListModel::KeyedListModel(const QVector<Role> &roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(roles)
{
}

// The row is stored before the signal, so a view reading back sees the new values. The key is
// replaced too, which lets one delegate pass to another key.
void KeyedListModel::replaceRow(int row, const StoredRow &with)
{
    QVector<int> changedRoles;
    for (int column = 0; column < m_roles.size(); ++column) {
        if (m_rows[row].values.value(column) != with.values.value(column))
            changedRoles.append(m_roles.at(column).number);
    }
    m_rows[row] = with;
    if (!changedRoles.isEmpty())
        emit dataChanged(index(row), index(row), changedRoles);
}

void KeyedListModel::setStoredRows(const QVector<StoredRow> &rows)
{
    const int countBefore = count();

    // How many rows of each key the new list still needs from position i on.
    QHash<QString, int> needed;
    for (const StoredRow &row : rows)
        ++needed[row.key];

    // Before step i, rows 0 to i - 1 already match the new list. Old A, B, C and new C, A, B take
    // one move: C goes to 0, then A and B match in place.
    for (int i = 0; i < rows.size(); ++i) {
        const StoredRow &wanted = rows.at(i);
        if (i < m_rows.size() && m_rows.at(i).key == wanted.key) {
            replaceRow(i, wanted);
        } else {
            int found = -1;
            for (int j = i + 1; j < m_rows.size(); ++j) {
                if (m_rows.at(j).key == wanted.key) {
                    found = j;
                    break;
                }
            }
            if (found >= 0) {
                // found is always greater than i, so the row moves up and i is a valid
                // destination.
                beginMoveRows({}, found, found, {}, i);
                m_rows.move(found, i);
                endMoveRows();
                replaceRow(i, wanted);
            } else if (i < m_rows.size() && needed.value(m_rows.at(i).key) == 0) {
                // The row here is not wanted anywhere: reuse its delegate.
                replaceRow(i, wanted);
            } else {
                // Reached at the end of the list, or when the row here is still needed later: new
                // X, A over old A inserts X and keeps A.
                beginInsertRows({}, i, i);
                m_rows.insert(i, wanted);
                endInsertRows();
            }
        }
        --needed[wanted.key];
    }
    // Whatever is left past the new length is surplus.
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }

    if (!m_children.isEmpty()) {
        QSet<QString> keys;
        for (const StoredRow &row : std::as_const(m_rows))
            keys.insert(row.key);
        for (auto it = m_children.begin(); it != m_children.end();) {
            if (keys.contains(it.key())) {
                ++it;
            } else {
                // Deferred, as delegates may still be using the object.
                it.value()->deleteLater();
                it = m_children.erase(it);
            }
        }
    }
    if (count() != countBefore)
        emit countChanged();
}

QObject *KeyedListModel::childFor(const QString &key, const std::function<QObject *()> &make)
{
    // This reference points into the container, so make must not add another child to this model;
    // it must also return an object, not null.
    QObject *&child = m_children[key];
    if (!child) {
        child = make();
        child->setParent(this);
    }
    return child;
}

// With repeated keys the first row wins.
int KeyedListModel::indexOfKey(const QString &key) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).key == key)
            return i;
    }
    return -1;
}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children of their own.
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    for (int column = 0; column < m_roles.size(); ++column) {
        if (m_roles.at(column).number == role)
            return m_rows.at(index.row()).values.value(column);
    }
    return {};
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (const Role &role : m_roles)
        names.insert(role.number, role.name);
    return names;
}
