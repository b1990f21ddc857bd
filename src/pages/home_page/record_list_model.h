#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list of records for a view, updated in place: a new list changes the
// rows it shares with the old one and adds or removes only the rest, so the
// view keeps its delegates and its scroll position (a page change of the
// category grid does not jump back to the top).
//
//     GridView { model: RecordListModel { records: state.videoList }
//                delegate: Card { required property var record } }
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(int count READ count NOTIFY recordsChanged)

public:
    enum Role { RecordRole = Qt::UserRole + 1 };

    explicit RecordListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    QVariantList records() const { return m_records; }
    void setRecords(const QVariantList &records);
    int count() const { return int(m_records.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void recordsChanged();

private:
    QVariantList m_records;
};
