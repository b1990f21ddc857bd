import QtQuick
import Solvanto

// An episode of the side panel; the playing one is marked red with a play
// arrow. Long names wrap.
Item {
    id: row

    // Role of the side panel's model.
    required property string name
    property bool current: false
    readonly property alias tile: tile

    signal tapped()

    height: tile.height + 4

    TVFocusable {
        id: tile
        y: 2
        width: row.width
        height: nameText.height + 30 + 6
        focusScale: 1.02
        borderRadius: 8
        clipContent: false
        onTapped: row.tapped()
        Accessible.name: row.name

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: row.current ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2) : "transparent"
            border.width: row.current ? 1 : 0
            border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.5)

            IconText {
                id: arrow
                x: 15
                // Level with the name's first line.
                y: nameText.y + (nameText.height / Math.max(1, nameText.lineCount) - height) / 2
                visible: row.current
                name: "play_arrow"
                size: 16
                color: Theme.primary
            }
            Text {
                id: nameText
                objectName: "name"
                x: row.current ? arrow.x + arrow.size + 10 : 15
                y: 15
                width: parent.width - x - 15
                text: row.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: row.current ? Theme.primary : Qt.rgba(1, 1, 1, 0.7)
                font.bold: row.current
                font.pixelSize: 14
            }
        }
    }
}
