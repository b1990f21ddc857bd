#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QVariantList>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <string_view>

// A list for a view whose rows keep their identity across updates. Each row
// has a key (a title id, a section id, a position) and one value per role.
// Updates turn the old list into the new one with moves, inserts, removes
// and dataChanged, never a reset: a row whose key survives keeps its
// delegate, and with it the focus and the scroll position. A row whose key is
// gone is overwritten in place by a new row at the same position, so a page
// of entirely new titles updates the existing cards instead of rebuilding them.
//
// The rows themselves are typed: RowListModel<Row> below holds a struct per
// row whose roles() table names each role once, with its number and the member
// it reads. This class keeps what the views see and does the in-place update.
//
// A row can own a child list (the titles of a home row, the choices of a
// filter row): childFor(key) gives the same child for as long as a row with
// that key exists.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    int count() const { return int(m_rows.size()); }
    // The row with this key, or -1.
    Q_INVOKABLE int indexOfKey(const QString &key) const;

    // The child list of the row with `key`, made by `make` the first time.
    // Children whose key is no longer in the list are deleted by the next update.
    QObject *childFor(const QString &key, const std::function<QObject *()> &make);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    struct Role {
        int number;
        QByteArray name;
    };
    // What the views see of a row: its values in the order of the roles.
    struct StoredRow {
        QString key;
        QVariantList values;
    };

    KeyedListModel(const QVector<Role> &roles, QObject *parent);
    void setStoredRows(const QVector<StoredRow> &rows);

private:
    void replaceRow(int row, const StoredRow &with);

    QVector<Role> m_roles;
    QVector<StoredRow> m_rows;
    QHash<QString, QObject *> m_children;
};

// One role of a row type: the number views ask for, the name QML reads and
// the member it comes from. Made with rowRole<&Row::member>(Row::Number, "name").
template<typename Row> struct RowRole {
    int number;
    const char *name;
    QVariant (*read)(const Row &row);
};

namespace RowRoleDetail {
template<typename M> struct MemberOf;
template<typename Class, typename Type> struct MemberOf<Type Class::*> {
    using Row = Class;
};
} // namespace RowRoleDetail

template<auto member>
constexpr RowRole<typename RowRoleDetail::MemberOf<decltype(member)>::Row> rowRole(int number, const char *name)
{
    using Row = typename RowRoleDetail::MemberOf<decltype(member)>::Row;
    return {number, name, [](const Row &row) { return QVariant::fromValue(row.*member); }};
}

// Roles with one number and one name each, so a view can tell them apart.
template<typename Row, std::size_t n> constexpr bool rolesAreDistinct(const std::array<RowRole<Row>, n> &roles)
{
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (roles[i].number == roles[j].number || std::string_view(roles[i].name) == roles[j].name)
                return false;
        }
    }
    return true;
}

// A keyed list of `Row`s. A row type has a `key` (QString) and a static
// constexpr roles() that returns its std::array of RowRole, for example:
//
//   struct Episode {
//       enum Role { Name = Qt::UserRole, Url };
//       QString key;
//       QString name;
//       QString url;
//       static constexpr auto roles()
//       { return std::array{rowRole<&Episode::name>(Name, "name"), rowRole<&Episode::url>(Url, "url")}; }
//   };
//
// Members that are not in roles() stay in C++ (rows()).
template<typename Row> class RowListModel : public KeyedListModel {
    static_assert(rolesAreDistinct(Row::roles()), "two roles share a number or a name");

public:
    explicit RowListModel(QObject *parent = nullptr)
        : KeyedListModel(roleList(), parent)
    {
    }

    void setRows(const QVector<Row> &rows)
    {
        QVector<StoredRow> stored;
        stored.reserve(rows.size());
        for (const Row &row : rows) {
            QVariantList values;
            values.reserve(qsizetype(Row::roles().size()));
            for (const RowRole<Row> &role : Row::roles())
                values.append(role.read(row));
            stored.append({row.key, std::move(values)});
        }
        m_rows = rows;
        setStoredRows(stored);
    }
    // The rows in the views' order.
    const QVector<Row> &rows() const { return m_rows; }
    const Row &at(int row) const { return m_rows.at(row); }

    static QHash<int, QByteArray> names()
    {
        QHash<int, QByteArray> result;
        for (const Role &role : roleList())
            result.insert(role.number, role.name);
        return result;
    }

private:
    static QVector<Role> roleList()
    {
        QVector<Role> roles;
        for (const RowRole<Row> &role : Row::roles())
            roles.append({role.number, QByteArray(role.name)});
        return roles;
    }

    QVector<Row> m_rows;
};
