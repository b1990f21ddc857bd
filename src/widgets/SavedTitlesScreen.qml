import QtQuick
import QtQuick.Controls
import Solvanto.Core

// A screen of titles the viewer kept (the watch history, the favourites): a
// side panel with the back button, the heading, the count and an optional
// action at its foot (`sideFooter`), beside a grid of five cards a row. The
// screen gives the cards (`delegate`, each the size of a cell) and
// the texts; while `loading` an indicator shows, and an empty list says
// `emptyText`.
Rectangle {
    id: screen

    property string heading
    property string countText
    property string emptyText
    property bool loading: false
    property int count: 0
    property alias model: grid.model
    property alias delegate: grid.delegate
    property alias gridName: grid.objectName
    // A cell: the card with the gaps to its right and below.
    readonly property alias cellWidth: grid.cellWidth
    readonly property alias cellHeight: grid.cellHeight
    // Items at the foot of the side panel.
    property alias sideFooter: footer.data
    // The stack this screen lives on.
    readonly property var navigation: StackView.view

    color: Theme.background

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
                        onTapped: if (screen.navigation) screen.navigation.close()
                    }
                    Item { width: 1; height: Theme.spaceXXL }
                    Text {
                        objectName: "headingText"
                        text: screen.heading
                        color: Theme.primaryText
                        font.pixelSize: Theme.headingSize
                        font.bold: true
                    }
                    Item { width: 1; height: Theme.spaceS }
                    Text {
                        objectName: "countText"
                        text: screen.countText
                        color: Theme.mutedText
                        font.pixelSize: Theme.bodySize
                    }
                }

                Item {
                    id: footer
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: childrenRect.height
                }
            }
        }

        Item {
            id: content
            width: parent.width - sidePanel.width
            height: parent.height

            CircularIndicator {
                anchors.centerIn: parent
                visible: screen.loading
            }

            Text {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: !screen.loading && screen.count === 0
                text: screen.emptyText
                color: Theme.faintText
                font.pixelSize: Theme.titleSize
            }

            // 40 px around the grid; each cell carries the 20 px column gap on
            // its right and the 30 px row gap below, so those margins are smaller.
            GridView {
                id: grid
                anchors.fill: parent
                visible: !screen.loading && screen.count > 0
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
            }
        }
    }
}
