pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.History

// The watch-history screen: the titles watched, newest first, as a grid of
// poster tiles; a tile reopens its title's detail screen, and the history is
// read again when that screen closes.
Rectangle {
    id: page
    objectName: "historyPage"

    readonly property alias historyState: pageState
    // The stack this screen lives on.
    readonly property var navigation: StackView.view

    color: Theme.background

    HistoryPageState {
        id: pageState
    }

    Component.onCompleted: pageState.loadHistory()

    // Called by the navigation stack when the screen above this one closed:
    // titles watched meanwhile move to the front with their new progress.
    function screenRevealed() {
        pageState.loadHistory()
    }

    Row {
        anchors.fill: parent

        Rectangle {
            id: sidePanel
            width: 200
            height: parent.height
            color: Theme.screenFill

            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: Theme.borderFaint
            }

            Item {
                anchors.fill: parent
                anchors.margins: Theme.spaceXL

                Column {
                    width: parent.width

                    PillButton {
                        objectName: "backButton"
                        look: "flat"
                        icon: "arrow_back"
                        horizontalPadding: Theme.iconGap
                        verticalPadding: Theme.iconGap
                        onTapped: if (page.navigation) page.navigation.close()
                    }
                    Item { width: 1; height: Theme.spaceXXL }
                    Text {
                        text: qsTr("观看历史")
                        color: Theme.primaryText
                        font.pixelSize: Theme.headingSize
                        font.bold: true
                    }
                    Item { width: 1; height: Theme.spaceS }
                    Text {
                        objectName: "countText"
                        text: pageState.countText
                        color: Theme.mutedText
                        font.pixelSize: Theme.bodySize
                    }
                }

                PillButton {
                    objectName: "clearButton"
                    anchors.bottom: parent.bottom
                    visible: pageState.count > 0
                    look: "flat"
                    fillColor: Theme.fillSubtle
                    textColor: Theme.mutedText
                    radius: Theme.radiusM
                    horizontalPadding: Theme.tileGap
                    verticalPadding: Theme.iconGap
                    spacing: 6
                    icon: "delete"
                    iconSize: 20
                    text: qsTr("清空历史")
                    onTapped: pageState.clearHistory()
                }
            }
        }

        Item {
            id: content
            width: parent.width - sidePanel.width
            height: parent.height

            CircularIndicator {
                anchors.centerIn: parent
                visible: pageState.isLoading
            }

            Text {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: !pageState.isLoading && pageState.count === 0
                text: qsTr("暂无观看历史")
                color: Theme.faintText
                font.pixelSize: Theme.titleSize
            }

            // 40 px around the grid; each cell carries the 20 px column gap on
            // its right and the 30 px row gap below, so those margins are smaller.
            GridView {
                id: grid
                objectName: "historyGrid"
                anchors.fill: parent
                visible: !pageState.isLoading && pageState.count > 0
                leftMargin: Theme.spaceXXL
                rightMargin: Theme.spaceL
                topMargin: Theme.spaceXXL
                bottomMargin: Theme.spaceS
                cellWidth: Math.floor((width - leftMargin - rightMargin) / 5)
                cellHeight: (cellWidth - 20) / 0.55 + 30
                clip: true
                cacheBuffer: cellHeight
                keyNavigationEnabled: false
                // No current item: it would take the focus from the tile that has it.
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                model: pageState.tiles

                delegate: Item {
                    id: cell

                    required property string titleId
                    required property string name
                    required property string pic
                    required property string episodeName
                    required property string timeText
                    required property real progress

                    width: grid.cellWidth
                    height: grid.cellHeight

                    TitleCard {
                        objectName: "historyTile"
                        width: cell.width - 20
                        height: cell.height - 30
                        look: "history"
                        titleId: cell.titleId
                        name: cell.name
                        pic: cell.pic
                        caption: cell.episodeName
                        subtitle: cell.timeText
                        progress: cell.progress
                        onOpened: titleId => page.navigation?.openDetail(titleId)
                    }
                }
            }
        }
    }
}
