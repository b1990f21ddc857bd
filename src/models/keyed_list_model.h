#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QVariantList>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <functional>

// A list for a view whose rows keep their identity across updates. Each row
// has a key (a title id, a section id, a position) and one value per role.
// setRows() turns the old list into the new one with moves, inserts, removes
// and dataChanged, never a reset: a row whose key survives keeps its
// delegate, and with it the focus and the scroll position. A row whose key is
// gone is overwritten in place by a new row at the same position, so a page
// of entirely new titles updates the existing cards instead of rebuilding them.
//
// A row can own a child list (the titles of a home row, the options of a
// filter row): childFor(key) gives the same child for as long as a row with
// that key exists.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row
    {
        QString key;
        QVariantList values; // in the order of the role names
    };

    explicit KeyedListModel(const QList<QByteArray> &roleNames, QObject *parent = nullptr);

    void setRows(const QVector<Row> &rows);
    const QVector<Row> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // The value of `role` in `row`; invalid when either is out of range.
    Q_INVOKABLE QVariant value(int row, const QString &role) const;
    // The row with this key, or -1.
    Q_INVOKABLE int indexOfKey(const QString &key) const;

    // The child list of the row with `key`, made by `make` the first time.
    // Children whose key is no longer in the list are deleted by setRows().
    QObject *childFor(const QString &key, const std::function<QObject *()> &make);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void replaceRow(int row, const Row &with);

    QList<QByteArray> m_roleNames;
    QVector<Row> m_rows;
    QHash<QString, QObject *> m_children;
};
