import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// One sidebar entry: icon over name. The selected section's entry is marked
// red whether or not it has the focus.
Item {
    id: entry

    // Roles of the sections' model.
    required property string name
    required property string icon
    property bool selected: false
    // The tile itself, for whoever needs to focus or inspect it.
    readonly property alias tile: tile

    signal activated()

    height: tile.height + Theme.spaceS

    TVFocusable {
        id: tile
        x: Theme.spaceS
        y: Theme.spaceXS
        width: entry.width - 2 * Theme.spaceS
        height: content.height + 6
        focusScale: Theme.focusScale
        // The rounded box holds all the content: no clipping layer needed.
        clipContent: false
        onTapped: entry.activated()
        Accessible.name: entry.name

        Rectangle {
            id: content
            width: tile.width - 6
            height: column.height + 2 * Theme.tileGap
            radius: Theme.radiusM
            color: entry.selected ? Theme.accentTint : "transparent"

            Column {
                id: column
                y: Theme.tileGap
                width: parent.width
                spacing: Theme.spaceXS

                IconText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: entry.icon || "movie"
                    size: 24
                    color: entry.selected ? Theme.accent : Theme.mutedText
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.bodySize
                    font.bold: entry.selected
                    color: entry.selected ? Theme.primaryText : Theme.mutedText
                }
            }
        }
    }
}
