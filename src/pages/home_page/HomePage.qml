import QtQuick
import QtQuick.Controls
import Solvanto.Update
import Solvanto.Home

// The home screen, at the bottom of the navigation stack for the whole run:
// the sidebar of sections on the left, the selected section on the right.
Item {
    id: page
    objectName: "homePage"

    readonly property alias state: homeState
    // The stack this screen lives on; the other screens are pushed onto it.
    readonly property var navigation: StackView.view

    HomePageState {
        id: homeState
        // Every successful initial load asks whether a newer version exists; not waited for.
        onInitSucceeded: UpdateUtil.checkUpdate(page)
    }

    // Search, history and favourites are screens of their own; the other
    // sections show here.
    function activateSection(index, sectionId) {
        if (sectionId === HomePageState.SearchSection)
            page.navigation?.openSearch()
        else if (sectionId === HomePageState.HistorySection)
            page.navigation?.openHistory()
        else if (sectionId === HomePageState.FavouritesSection)
            page.navigation?.openFavourites()
        else
            homeState.selectSection(index)
    }

    Component.onCompleted: homeState.initData()

    MainArea {
        id: mainArea
        x: sidebar.width
        width: page.width - sidebar.width
        height: page.height
        homeState: homeState
        navigation: page.navigation
        frontmost: page.StackView.status === StackView.Active
    }

    // Above the main area: cards scrolled sideways slide under it.
    Sidebar {
        id: sidebar
        width: 130
        height: page.height
        homeState: homeState
        onSectionActivated: (index, sectionId) => page.activateSection(index, sectionId)
    }
}
