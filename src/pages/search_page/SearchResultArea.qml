pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Search

// The search screen's result area: the indicator while the current keyword is
// searched, a message when there is nothing to show, else the result grid.
Item {
    id: area

    required property SearchPageState searchState
    // The navigation stack the results open their titles on.
    required property var navigation

    readonly property bool hasResults: searchState.results.count > 0
    // The large magnifier behind the message: barely there, a watermark.
    readonly property color emptyIcon: Qt.rgba(1, 1, 1, 0.05)

    FadingCubeIndicator {
        objectName: "searchIndicator"
        anchors.centerIn: parent
        visible: area.searchState.searching
        size: 40
    }

    Column {
        anchors.centerIn: parent
        spacing: Theme.spaceL
        visible: !area.searchState.searching && !area.hasResults

        IconText {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "search"
            size: 100
            color: area.emptyIcon
        }
        Text {
            objectName: "emptyMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: area.searchState.emptyMessage
            color: Theme.faintText
            font.pixelSize: Theme.titleSize
        }
    }

    // 40 px around the grid, 25 px between tiles: each cell carries the gap on
    // its right and bottom, so the margins on those sides are 25 px smaller.
    GridView {
        id: grid
        objectName: "resultGrid"
        anchors.fill: parent
        visible: !area.searchState.searching && area.hasResults
        leftMargin: Theme.spaceXXL
        rightMargin: Theme.spaceXXL - 25
        topMargin: Theme.spaceXXL
        bottomMargin: Theme.spaceXXL - 25
        cellWidth: Math.floor((width - leftMargin - rightMargin) / 3)
        cellHeight: (cellWidth - 25) / 1.6 + 25
        clip: true
        cacheBuffer: cellHeight
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        model: area.searchState.results

        delegate: Item {
            id: cell

            required property string titleId
            required property string name
            required property string pic
            required property string remarks

            width: grid.cellWidth
            height: grid.cellHeight

            TitleCard {
                objectName: "resultTile"
                width: cell.width - 25
                height: cell.height - 25
                look: "result"
                titleId: cell.titleId
                name: cell.name
                pic: cell.pic
                remarks: cell.remarks
                // The keyword that led to a title opened goes to the front of the history.
                onOpened: titleId => {
                    area.searchState.saveHistory(area.searchState.keyword)
                    area.navigation?.openDetail(titleId)
                }
            }
        }
    }
}
