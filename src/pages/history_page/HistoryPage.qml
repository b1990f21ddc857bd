pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Solvanto

// The watch-history screen: the titles watched, newest first, as a grid of
// poster tiles; a tile reopens its title's detail screen, and the history is
// read again when that screen closes.
Rectangle {
    id: page
    objectName: "historyPage"

    readonly property alias historyState: pageState
    // The stack this screen lives on.
    readonly property var navigation: StackView.view

    color: "black"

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
            color: Qt.rgba(15 / 255, 15 / 255, 15 / 255, 1)

            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: Qt.rgba(1, 1, 1, 0.1)
            }

            Item {
                anchors.fill: parent
                anchors.margins: 30

                Column {
                    width: parent.width

                    TVFocusable {
                        objectName: "backButton"
                        focusScale: 1.1
                        onTapped: if (page.navigation) page.navigation.close()

                        Item {
                            width: backIcon.width + 16
                            height: backIcon.height + 16
                            IconText {
                                id: backIcon
                                anchors.centerIn: parent
                                name: "arrow_back"
                            }
                        }
                    }
                    Item { width: 1; height: 40 }
                    Text {
                        text: qsTr("观看历史")
                        color: "white"
                        font.pixelSize: 24
                        font.bold: true
                    }
                    Item { width: 1; height: 10 }
                    Text {
                        objectName: "countText"
                        text: pageState.countText
                        color: Theme.grey
                        font.pixelSize: 14
                    }
                }

                TVFocusable {
                    objectName: "clearButton"
                    anchors.bottom: parent.bottom
                    visible: pageState.count > 0
                    focusScale: 1.1
                    onTapped: pageState.clearHistory()

                    Rectangle {
                        width: clearRow.width + 24
                        height: clearRow.height + 16
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.05)

                        Row {
                            id: clearRow
                            anchors.centerIn: parent
                            spacing: 6

                            IconText {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "delete"
                                size: 20
                                color: Theme.grey
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("清空历史")
                                color: Theme.grey
                                font.pixelSize: 14
                            }
                        }
                    }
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
                color: Qt.rgba(1, 1, 1, 0.24)
                font.pixelSize: 20
            }

            // 40 px around the grid; each cell carries the 20 px column gap on
            // its right and the 30 px row gap below, so those margins are smaller.
            GridView {
                id: grid
                objectName: "historyGrid"
                anchors.fill: parent
                visible: !pageState.isLoading && pageState.count > 0
                leftMargin: 40
                rightMargin: 20
                topMargin: 40
                bottomMargin: 10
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
