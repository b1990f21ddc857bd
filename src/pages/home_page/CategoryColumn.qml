import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Home

// A category section's scroll: the filter bar, the grid of the current page's
// cards and the pagination row. Cards are built as they come into reach.
GridView {
    id: grid
    objectName: "categoryGrid"

    required property HomePageState homeState
    // The navigation stack the cards open their titles on.
    required property var navigation

    // The grid's width inside its 30 px side margins.
    readonly property real innerWidth: width - 2 * Theme.spaceXL
    readonly property int columns: HomeLayout.gridColumns(innerWidth)
    readonly property real tileWidth: HomeLayout.gridTileWidth(innerWidth)
    readonly property real tileHeight: tileWidth / 0.58

    // The view fits a column only where its cell, trailing gap included,
    // fits whole: the last gap reaches into the right margin.
    leftMargin: Theme.spaceXL
    rightMargin: 0
    cellWidth: tileWidth + Theme.spaceL
    cellHeight: tileHeight + 25

    // Scrollable even when the content is shorter than the view.
    flickableDirection: Flickable.VerticalFlick
    // Focused cards grow past the edges.
    clip: false
    keyNavigationEnabled: false
    // No current item: it would take the focus from the tile that has it.
    currentIndex: -1
    // The next row exists before the focus moves down to it.
    cacheBuffer: Math.ceil(cellHeight) + 100

    // The linter cannot see this file's ids inside the inline components
    // below unless the file is `pragma ComponentBehavior: Bound`, which on
    // Qt 6.4 stops the view from creating its header and footer: the id
    // check is off in there.
    // qmllint disable unqualified
    header: Item {
        width: grid.width - Theme.spaceXL
        height: headerColumn.height

        // The view puts its header inside the left margin; the bar spans the
        // whole area but its own 10 px.
        Column {
            id: headerColumn
            x: -Theme.spaceXL
            width: grid.width

            Item { width: 1; height: Theme.spaceXXL }
            FilterBar {
                width: parent.width
                homeState: grid.homeState
            }
            Item { width: 1; height: Theme.spaceL }
        }
    }

    // Updated in place: a page change keeps the cards and the scroll position.
    model: homeState.videos

    delegate: Item {
        id: cell

        required property string titleId
        required property string name
        required property string pic
        required property string remarks
        required property string actors
        required property int index

        width: grid.cellWidth
        height: grid.cellHeight

        TitleCard {
            objectName: "gridCard_" + cell.index
            width: grid.tileWidth
            height: grid.tileHeight
            look: "grid"
            name: cell.name
            pic: cell.pic
            titleId: cell.titleId
            remarks: cell.remarks
            subtitle: cell.actors
            onOpened: titleId => grid.navigation?.openDetail(titleId)
        }
    }

    // 20 px under the grid; its last row already brings 25. A page without
    // titles says so where the cards would be.
    footer: Item {
        width: grid.width - Theme.spaceXL
        height: pagination.y + pagination.height + 45 + Theme.spaceXS

        Item {
            id: emptyNotice
            x: -Theme.spaceXL
            width: grid.width
            height: visible ? 300 : 0
            visible: grid.count === 0 && !grid.homeState.isLoading && !grid.homeState.contentFailed

            Text {
                objectName: "emptyNotice"
                anchors.centerIn: parent
                text: qsTr("这里还没有内容")
                color: Theme.dimText
                font.pixelSize: Theme.largeSize
            }
        }

        // A later page that failed: the titles of the page before stay, this
        // line says why and tries again, and the pages stay to go back.
        Row {
            id: pageError
            objectName: "pageError"
            x: (grid.width - width) / 2 - Theme.spaceXL
            y: emptyNotice.height + Theme.spaceL
            height: visible ? implicitHeight : 0
            visible: grid.homeState.contentFailed && grid.homeState.currentPage > 1
            spacing: Theme.spaceL

            ErrorReason {
                objectName: "pageErrorReason"
                anchors.verticalCenter: parent.verticalCenter
                cause: grid.homeState.errorCause
                status: grid.homeState.errorStatus
            }
            PillButton {
                objectName: "pageRetryButton"
                anchors.verticalCenter: parent.verticalCenter
                look: "filled"
                icon: "refresh"
                iconSize: Theme.largeSize
                text: qsTr("立即重试")
                fontSize: Theme.mediumSize
                onActivated: grid.homeState.retryContent()
            }
        }

        Pagination {
            id: pagination
            x: -Theme.spaceXL
            y: emptyNotice.height + (pageError.visible ? pageError.height + Theme.spaceL : 0) - Theme.spaceXS
            width: grid.width
            homeState: grid.homeState
        }
    }
    // qmllint enable unqualified
}
