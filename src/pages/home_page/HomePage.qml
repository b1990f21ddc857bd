import QtQuick
import QtQuick.Controls
import Solvanto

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
        onDetailRequested: titleId => page.open("../detail_page/DetailPage.qml", { titleId: titleId })
        // Every successful initial load asks whether a newer version exists; not waited for.
        onInitSucceeded: UpdateUtil.checkUpdate(page)
    }

    function open(path, properties) {
        if (page.navigation)
            page.navigation.open(Qt.resolvedUrl(path), properties)
    }

    function activateSection(index, typeId) {
        if (typeId === -2)
            open("../search_page/SearchPage.qml", {})
        else if (typeId === -3)
            open("../history_page/HistoryPage.qml", {})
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
    }

    // Above the main area: cards scrolled sideways slide under it.
    Sidebar {
        id: sidebar
        width: 130
        height: page.height
        homeState: homeState
        onSectionActivated: (index, typeId) => page.activateSection(index, typeId)
    }
}
