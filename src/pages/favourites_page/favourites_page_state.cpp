/*
 * Reads the stored favourites into title cards, announces the new count and ends the loading state
 * after the first load; a reload goes through the same keyed model.
 */
#include "favourites_page_state.h"

#include "common/favourites.h"

FavouritesPageState::FavouritesPageState(QObject *parent)
    : QObject(parent)
    , m_tileModel(new TitleListModel(this))
{
}

QString FavouritesPageState::countText() const
{
    return tr("共 %1 部影片").arg(count());
}

void FavouritesPageState::loadFavourites()
{
    m_tileModel->setTitles(TitleListModel::fromRecords(Favourites::read(), Favourites::kMaxEntries));
    emit favouritesChanged();
    // The indicator only covers the first load.
    if (m_isLoading) {
        m_isLoading = false;
        emit isLoadingChanged();
    }
}
