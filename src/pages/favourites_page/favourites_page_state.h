#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "title_list_model.h"

// What the favourites screen shows: the stored favourites, newest first, as
// title cards. It only reads the store; the detail screen adds and removes.
class FavouritesPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // One card per favourite, keyed by title (Rows::TitleEntry).
    Q_PROPERTY(KeyedListModel *tiles READ tileModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY favouritesChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY favouritesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    explicit FavouritesPageState(QObject *parent = nullptr);

    KeyedListModel *tileModel() const { return m_tileModel; }
    // The cards in the grid's order (tests).
    const QVector<Rows::TitleEntry> &tiles() const { return m_tileModel->rows(); }
    int count() const { return int(m_tileModel->rows().size()); }
    QString countText() const;
    bool isLoading() const { return m_isLoading; }

    // Reads the stored favourites. A reload updates the cards in place, so the
    // focused card lives on; a stored value that is not a JSON list reads as none.
    Q_INVOKABLE void loadFavourites();

signals:
    void favouritesChanged();
    void isLoadingChanged();

private:
    TitleListModel *m_tileModel;
    bool m_isLoading = true;
};
