pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Widgets
import Solvanto.Favourites

// The favourites screen: the titles kept for later, newest first, as a grid of
// cards; a card opens its title's detail screen, and the list is read again
// when that screen closes (a title taken out there leaves the grid).
SavedTitlesScreen {
    id: page
    objectName: "favouritesPage"

    readonly property alias favouritesState: pageState

    heading: qsTr("收藏")
    countText: pageState.countText
    emptyText: qsTr("还没有收藏的影片")
    loading: pageState.isLoading
    count: pageState.count
    gridName: "favouritesGrid"
    model: pageState.tiles

    FavouritesPageState {
        id: pageState
    }

    Component.onCompleted: pageState.loadFavourites()

    // Called by the navigation stack when the screen above this one closed.
    function screenRevealed() {
        pageState.loadFavourites()
    }

    delegate: Item {
        id: cell

        required property string titleId
        required property string name
        required property string pic
        required property string remarks

        width: page.cellWidth
        height: page.cellHeight

        TitleCard {
            objectName: "favouriteTile"
            width: cell.width - 20
            height: cell.height - 30
            look: "grid"
            titleId: cell.titleId
            name: cell.name
            pic: cell.pic
            remarks: cell.remarks
            onOpened: titleId => page.navigation?.openDetail(titleId)
        }
    }
}
