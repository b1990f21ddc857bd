import QtQuick
import Solvanto

// A red pill with a soft red shadow under it.
TVFocusable {
    id: button
    objectName: "retryButton"

    focusScale: 1.1
    // The shadow reaches past the tile.
    clipContent: false

    Item {
        width: pill.width
        height: pill.height

        // Red at 30 %, 5 px down, blur 10: painted once.
        Canvas {
            x: -20
            y: -20
            width: pill.width + 40
            height: pill.height + 40
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.shadowColor = Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3)
                ctx.shadowBlur = 10
                ctx.shadowOffsetY = 5
                ctx.fillStyle = Theme.primary
                ctx.beginPath()
                ctx.roundedRect(20, 20, pill.width, pill.height, 30, 30)
                ctx.fill()
            }
        }

        Rectangle {
            id: pill
            width: row.width + 80
            height: row.height + 30
            radius: 30
            color: Theme.primary

            Row {
                id: row
                anchors.centerIn: parent
                spacing: 10

                IconText {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    size: 24
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("立即重试")
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                }
            }
        }
    }
}
