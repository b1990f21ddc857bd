import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// An episode of the side panel; the playing one is marked red with a play
// arrow. Long names wrap.
Item {
    id: row

    // Role of the side panel's model.
    required property string name
    property bool current: false
    readonly property alias tile: tile
    // The playing episode's outline, half the accent: this list's own mark.
    readonly property color currentOutline: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)

    signal tapped()

    height: tile.height + 4

    TVFocusable {
        id: tile
        y: 2
        width: row.width
        height: nameText.height + 2 * Theme.spaceM + 6
        focusScale: 1.02
        clipContent: false
        onTapped: row.tapped()
        Accessible.name: row.name

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusInner
            color: row.current ? Theme.accentTintStrong : "transparent"
            border.width: row.current ? 1 : 0
            border.color: row.currentOutline

            IconText {
                id: arrow
                x: Theme.spaceM
                // Level with the name's first line.
                y: nameText.y + (nameText.height / Math.max(1, nameText.lineCount) - height) / 2
                visible: row.current
                name: "play_arrow"
                size: 16
                color: Theme.accent
            }
            Text {
                id: nameText
                objectName: "name"
                x: row.current ? arrow.x + arrow.size + Theme.spaceS : Theme.spaceM
                y: Theme.spaceM
                width: parent.width - x - Theme.spaceM
                text: row.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: row.current ? Theme.accent : Theme.bodyText
                font.bold: row.current
                font.pixelSize: Theme.bodySize
            }
        }
    }
}
